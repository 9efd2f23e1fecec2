#include "main/WorkArea.h"

#include <gtest/gtest.h>

namespace {

#if !defined(_WIN32)
// Where the display cannot be opened, the window still opens on the monitor as PrimaryMonitor
// found it: the work area never fails.
TEST(WorkAreaTest, IsTheMonitorForADisplayThatCannotBeOpened) {
    const sf::IntRect monitor({1920, 0}, {1366, 768});
    EXPECT_EQ(WorkArea::find(monitor, ":65000"), monitor);
    EXPECT_EQ(WorkArea::find(monitor, "not a display name"), monitor);
}
#endif

} // namespace
