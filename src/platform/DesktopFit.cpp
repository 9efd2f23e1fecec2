#include "platform/DesktopFit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {
int toInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool holdsSmallestWindow(const ScreenRect& rect) {
    return rect.width >= DesktopFit::SmallestClientSize &&
           rect.height >= DesktopFit::SmallestClientSize;
}

long long areaOf(const ScreenRect& rect) {
    if (rect.width <= 0 || rect.height <= 0) {
        return 0;
    }
    return static_cast<long long>(rect.width) * rect.height;
}

// Integer halving, as SFML 2.6 centres a window, so the two agree to the pixel.
long long centred(long long start, long long length, long long window) {
    return start + std::max((length - window) / 2, 0LL);
}

// The published area that covers most of the monitor, cut to it; none where no area holds the
// smallest window there.
std::optional<ScreenRect> largestOn(const ScreenRect& monitor,
                                    const std::vector<ScreenRect>& published) {
    std::optional<ScreenRect> best;
    for (const ScreenRect& candidate : published) {
        const ScreenRect shared = DesktopFit::overlap(monitor, candidate);
        if (holdsSmallestWindow(shared) && (!best || areaOf(shared) > areaOf(*best))) {
            best = shared;
        }
    }
    return best;
}

void place(WindowPlan& plan, int wanted) {
    const auto scaled = std::lround(static_cast<double>(wanted) * plan.scale);
    plan.clientSize = DesktopFit::clientSize(plan.workArea, plan.frame, toInt(scaled));
    const ScreenRect frame = DesktopFit::frameRect(plan.workArea, plan.frame, plan.clientSize);
    plan.left = frame.left;
    plan.top = frame.top;
}
} // namespace

ScreenRect DesktopFit::overlap(const ScreenRect& a, const ScreenRect& b) {
    const long long left = std::max(a.left, b.left);
    const long long top = std::max(a.top, b.top);
    const long long right = std::min(a.right(), b.right());
    const long long bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top) {
        return {};
    }
    return {toInt(left), toInt(top), toInt(right - left), toInt(bottom - top)};
}

ScreenRect DesktopFit::monitorOnScreen(const ScreenRect& monitor, const ScreenRect& screen) {
    const ScreenRect shown = overlap(monitor, screen);
    return holdsSmallestWindow(shown) ? shown : screen;
}

ScreenRect DesktopFit::workArea(const ScreenRect& monitor,
                                const std::vector<ScreenRect>& published) {
    return largestOn(monitor, published).value_or(monitor);
}

FrameExtents DesktopFit::believableFrame(const FrameExtents& frame, const ScreenRect& monitor) {
    const long long across = static_cast<long long>(frame.left) + frame.right;
    const long long down = static_cast<long long>(frame.top) + frame.bottom;
    if (frame.left < 0 || frame.right < 0 || frame.top < 0 || frame.bottom < 0 ||
        across >= monitor.width || down >= monitor.height) {
        return {};
    }
    return frame;
}

int DesktopFit::clientSize(const ScreenRect& area, const FrameExtents& frame, int wanted) {
    const long long across =
        static_cast<long long>(area.width) - frame.left - static_cast<long long>(frame.right);
    const long long down =
        static_cast<long long>(area.height) - frame.top - static_cast<long long>(frame.bottom);
    const long long largest = std::max(wanted, SmallestClientSize);
    return toInt(std::clamp<long long>(std::min(across, down), SmallestClientSize, largest));
}

ScreenRect DesktopFit::frameRect(const ScreenRect& area, const FrameExtents& frame,
                                 int clientSize) {
    const long long width = static_cast<long long>(clientSize) + frame.left + frame.right;
    const long long height = static_cast<long long>(clientSize) + frame.top + frame.bottom;
    return {toInt(centred(area.left, area.width, width)),
            toInt(centred(area.top, area.height, height)), toInt(width), toInt(height)};
}

float DesktopFit::snappedScale(float said) {
    constexpr float Nearness = 0.1f;
    constexpr float Step = 0.25f;
    constexpr float Largest = 4.f;
    // A NaN fails every comparison, and is no scale either.
    if (!(std::fabs(said - 1.f) > Nearness)) {
        return 1.f;
    }
    return std::clamp(std::round(said / Step) * Step, 1.f, Largest);
}

WindowPlan DesktopFit::plan(const DesktopFacts& facts, int wanted) {
    WindowPlan plan;
    plan.scale = snappedScale(facts.scale);
    plan.monitor = monitorOnScreen(facts.monitor, facts.screen);
    plan.workArea = largestOn(plan.monitor, facts.monitorWorkAreas)
                        .value_or(workArea(plan.monitor, facts.workAreas));
    plan.frame = believableFrame(facts.frame, plan.monitor);
    place(plan, wanted);
    return plan;
}

WindowPlan DesktopFit::replan(const WindowPlan& planned, const FrameExtents& shown, int wanted) {
    WindowPlan plan = planned;
    plan.frame = believableFrame(shown, plan.monitor);
    place(plan, wanted);
    return plan;
}

unsigned int DesktopFit::windowDepth(unsigned int desktopBitsPerPixel) {
    return desktopBitsPerPixel >= TrueColourDepth ? PreferredDepth : desktopBitsPerPixel;
}
