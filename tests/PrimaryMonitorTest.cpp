#include "main/PrimaryMonitor.h"

#include "support/TableCases.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct ChoiceCase : NamedCase {
    std::vector<bool> primary;
    int chosen;
};

class ChosenMonitorTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChosenMonitorTest, TakesTheFirstMarkedPrimaryElseTheFirst) {
    const ChoiceCase& row = GetParam();
    EXPECT_EQ(PrimaryMonitor::chosenIndex(row.primary), row.chosen);
}

INSTANTIATE_TEST_SUITE_P(Monitors, ChosenMonitorTest,
                         testing::Values(ChoiceCase{"NoMonitors", {}, -1},
                                         ChoiceCase{"OneUnmarked", {false}, 0},
                                         ChoiceCase{"TwoUnmarked", {false, false}, 0},
                                         ChoiceCase{"FirstMarked", {true, false}, 0},
                                         ChoiceCase{"SecondMarked", {false, true}, 1},
                                         ChoiceCase{"ThirdOfThreeMarked", {false, false, true}, 2},
                                         ChoiceCase{"TwoMarked", {false, true, true}, 1}),
                         CaseName());

// Where SFML itself would abort, the monitor query only answers that it knows nothing.
TEST(PrimaryMonitorTest, AnswersNothingForADisplayThatCannotBeOpened) {
    EXPECT_FALSE(PrimaryMonitor::find(":65000").has_value());
    EXPECT_FALSE(PrimaryMonitor::find("not a display name").has_value());
}

} // namespace
