// The window's fit to whatever a desktop says, every value 32 bits as X11 and Windows report
// them: the screen, the primary monitor, the frame, up to four work areas of each kind, the
// scale and up to four more monitors, in that order, each rectangle four 32-bit numbers; then a
// move to another DPI with its suggested rectangle, work area and frame. No answer may overflow,
// the window never stands off a screen that could hold the smallest window, and after a DPI
// change its whole frame stands in a work area that holds it.
#include "platform/DesktopFit.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
class Numbers {
public:
    Numbers(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    int next() {
        std::int32_t value = 0;
        if (at + sizeof value <= size) {
            std::memcpy(&value, data + at, sizeof value);
            at += sizeof value;
        }
        return value;
    }
    ScreenRect rect() {
        ScreenRect found;
        found.left = next();
        found.top = next();
        found.width = next();
        found.height = next();
        return found;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Numbers numbers(data, size);
    DesktopFacts facts;
    facts.screen = numbers.rect();
    facts.monitor = numbers.rect();
    facts.frame = {numbers.next(), numbers.next(), numbers.next(), numbers.next()};
    const int areas = numbers.next() & 3;
    for (int index = 0; index < areas; ++index) {
        facts.workAreas.push_back(numbers.rect());
    }
    const int monitorAreas = numbers.next() & 3;
    for (int index = 0; index < monitorAreas; ++index) {
        facts.monitorWorkAreas.push_back(numbers.rect());
    }
    const int said = numbers.next();
    float scale = 0.f;
    std::memcpy(&scale, &said, sizeof scale);
    facts.scale = scale;
    const int monitors = numbers.next() & 3;
    for (int index = 0; index < monitors; ++index) {
        facts.monitors.push_back(numbers.rect());
    }
    const WindowPlan planned = DesktopFit::plan(facts, 768);
    // The frame's top-left corner, where the title bar is, stays on any screen that a window
    // fits on.
    const ScreenRect& screen = facts.screen;
    const bool roomy = screen.left == 0 && screen.top == 0 &&
                       screen.width >= DesktopFit::SmallestClientSize &&
                       screen.height >= DesktopFit::SmallestClientSize;
    if (roomy && (planned.left < 0 || planned.top < 0 || planned.left >= screen.width ||
                  planned.top >= screen.height)) {
        __builtin_trap();
    }
    const FrameExtents shown{numbers.next(), numbers.next(), numbers.next(), numbers.next()};
    static_cast<void>(DesktopFit::replan(planned, shown, 768));
    static_cast<void>(DesktopFit::windowDepth(static_cast<unsigned int>(numbers.next())));

    const auto dpi = static_cast<unsigned int>(numbers.next());
    const ScreenRect suggested = numbers.rect();
    const ScreenRect area = numbers.rect();
    const FrameExtents frame{numbers.next(), numbers.next(), numbers.next(), numbers.next()};
    const WindowPlan moved = DesktopFit::dpiChanged(dpi, suggested, area, frame, 768);
    const long long right = static_cast<long long>(moved.left) + moved.frame.left +
                            moved.clientSize + moved.frame.right;
    const long long bottom =
        static_cast<long long>(moved.top) + moved.frame.top + moved.clientSize + moved.frame.bottom;
    const bool holds = right - moved.left <= area.width && bottom - moved.top <= area.height;
    if (holds && (moved.left < area.left || moved.top < area.top || right > area.right() ||
                  bottom > area.bottom())) {
        __builtin_trap();
    }
    return 0;
}
