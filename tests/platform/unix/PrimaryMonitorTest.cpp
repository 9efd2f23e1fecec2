#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <vector>

// Xlib last: its macros (None, Status, Bool) would break the headers above.
#include "PrimaryMonitor.h"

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

} // namespace
