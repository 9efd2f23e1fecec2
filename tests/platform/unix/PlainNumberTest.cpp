#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PlainNumber.h"

namespace {

struct NumberCase : NamedCase {
    std::string text;
    std::optional<double> number;
    std::optional<double> whole;
};

class PlainNumberTest : public testing::TestWithParam<NumberCase> {};

// A setting is a number only where it is written as one: anything that a looser reader would
// take for one, or take part of, is no number here.
TEST_P(PlainNumberTest, TakesOnlyDigitsWithAtMostOneFraction) {
    const NumberCase& row = GetParam();
    EXPECT_EQ(PlainNumber::parse(row.text), row.number);
    EXPECT_EQ(PlainNumber::whole(row.text), row.whole);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, PlainNumberTest,
    testing::Values(NumberCase{"Whole", "2", 2., 2.}, NumberCase{"Fraction", "1.5", 1.5, {}},
                    NumberCase{"ADpi", "144.25", 144.25, {}},
                    NumberCase{"LeadingZeros", "0002", 2., 2.}, NumberCase{"Zero", "0", 0., 0.},
                    NumberCase{"Empty", "", {}, {}}, NumberCase{"NoWholePart", ".5", {}, {}},
                    NumberCase{"NoFraction", "2.", {}, {}},
                    NumberCase{"TwoPoints", "1.2.5", {}, {}}, NumberCase{"Plus", "+2", {}, {}},
                    NumberCase{"Minus", "-1", {}, {}}, NumberCase{"Exponent", "1e2", {}, {}},
                    NumberCase{"Hexadecimal", "0x10", {}, {}},
                    NumberCase{"LeadingSpace", " 2", {}, {}},
                    NumberCase{"TrailingSpace", "2 ", {}, {}},
                    NumberCase{"Percent", "150%", {}, {}}, NumberCase{"Comma", "1,5", {}, {}},
                    NumberCase{"NotANumber", "nan", {}, {}}, NumberCase{"Infinity", "inf", {}, {}},
                    NumberCase{"ThirtyTwoLetters", std::string(31, '0') + "2", 2., 2.},
                    NumberCase{"ThirtyThreeLetters", std::string(32, '0') + "2", {}, {}}),
    CaseName());

} // namespace
