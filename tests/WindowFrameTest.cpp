#include "main/WindowFrame.h"

#include <gtest/gtest.h>

namespace {

#if !defined(_WIN32)
// Without a display, or a manager that answers, there is no frame to leave room for, and the
// question costs no wait.
TEST(WindowFrameTest, IsNoFrameForADisplayThatCannotBeOpened) {
    EXPECT_EQ(WindowFrame::expected(":65000"), DesktopFit::Extents{});
    EXPECT_FALSE(WindowFrame::of(0, ":65000").has_value());
}
#endif

} // namespace
