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

// Where a window of that length starting there stands on a span, moved as little as it takes to
// stand whole on it; at the span's start where it is longer.
long long inside(long long start, long long length, long long spanStart, long long spanLength) {
    const long long last = spanStart + std::max(spanLength - length, 0LL);
    return std::clamp(start, spanStart, last);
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

ScreenRect DesktopFit::largerScreen(const ScreenRect& root, const ScreenRect& setup) {
    return {0, 0, std::max(root.width, setup.width), std::max(root.height, setup.height)};
}

ScreenRect DesktopFit::monitorOnScreen(const ScreenRect& primary,
                                       const std::vector<ScreenRect>& listed,
                                       const ScreenRect& screen) {
    const ScreenRect shown = overlap(primary, screen);
    if (holdsSmallestWindow(shown)) {
        return shown;
    }
    for (const ScreenRect& monitor : listed) {
        const ScreenRect other = overlap(monitor, screen);
        if (holdsSmallestWindow(other)) {
            return other;
        }
    }
    return screen;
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
    constexpr float Step = 0.25f;
    constexpr float Largest = 4.f;
    // A NaN would pass the clamp as it is, and is no scale.
    if (std::isnan(said)) {
        return 1.f;
    }
    return std::clamp(std::round(said / Step) * Step, 1.f, Largest);
}

WindowPlan DesktopFit::plan(const DesktopFacts& facts, int wanted) {
    WindowPlan plan;
    plan.scale = snappedScale(facts.scale);
    plan.monitor = monitorOnScreen(facts.monitor, facts.monitors, facts.screen);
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

WindowPlan DesktopFit::dpiChanged(unsigned int newDpi, const ScreenRect& suggested,
                                  const ScreenRect& workArea, const FrameExtents& frame,
                                  int wanted) {
    constexpr double UnscaledDpi = 96.;
    WindowPlan plan;
    plan.scale = snappedScale(static_cast<float>(newDpi / UnscaledDpi));
    plan.monitor = workArea;
    plan.workArea = workArea;
    plan.frame = believableFrame(frame, workArea);
    const auto scaled = std::lround(static_cast<double>(wanted) * plan.scale);
    plan.clientSize = clientSize(workArea, plan.frame, toInt(scaled));
    const long long width =
        static_cast<long long>(plan.clientSize) + plan.frame.left + plan.frame.right;
    const long long height =
        static_cast<long long>(plan.clientSize) + plan.frame.top + plan.frame.bottom;
    const long long middle = static_cast<long long>(suggested.left) + suggested.width / 2;
    plan.left = toInt(inside(middle - width / 2, width, workArea.left, workArea.width));
    plan.top = toInt(inside(suggested.top, height, workArea.top, workArea.height));
    return plan;
}

unsigned int DesktopFit::windowDepth(unsigned int desktopBitsPerPixel) {
    return desktopBitsPerPixel >= TrueColourDepth ? PreferredDepth : desktopBitsPerPixel;
}
