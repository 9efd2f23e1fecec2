#include "platform/Desktop.h"
#include "XvfbServer.h"
#include "compat/SfmlCompat.h"
#include "support/ScreenPrinters.h"
#include "support/TableCases.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Xlib last: its macros (None, Status, Bool) would break the headers above.
#include "Atoms.h"
#include "FrameProbe.h"
#include "XSettingsBlob.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

namespace {

// A root window property as a window manager would set it, of any type and format.
struct RootProperty {
    const char* name;
    Atom type;
    int format;
    std::vector<long> items;
};

// A RandR monitor as `xrandr --setmonitor` declares it.
struct Monitor {
    ScreenRect rect;
    bool primary;
};

struct DesktopCase : NamedCase {
    const char* screen;
    std::vector<RootProperty> properties;
    std::vector<Monitor> monitors;
    ScreenRect monitor;
    ScreenRect workArea;
    int clientSize;
    int left;
    int top;
    // What a settings manager publishes, where one runs.
    std::string xsettings = {};
};

void setProperty(Display* display, const RootProperty& property) {
    const Atom name = XInternAtom(display, property.name, False);
    const Window root = DefaultRootWindow(display);
    if (property.format == 32) {
        XChangeProperty(display, root, name, property.type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(property.items.data()),
                        static_cast<int>(property.items.size()));
        return;
    }
    std::string bytes;
    for (const long item : property.items) {
        bytes += static_cast<char>(item);
    }
    XChangeProperty(display, root, name, property.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
}

// A settings manager: a window of its own that owns the screen's selection and holds the blob.
void startSettingsManager(Display* display, const std::string& blob) {
    const Window root = DefaultRootWindow(display);
    const Window manager = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    XChangeProperty(display, manager, settings, settings, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(blob.data()),
                    static_cast<int>(blob.size()));
    XSetSelectionOwner(display, XInternAtom(display, "_XSETTINGS_S0", False), manager, CurrentTime);
}

void addMonitor(Display* display, const Monitor& monitor, int number) {
    XRRMonitorInfo* info = XRRAllocateMonitor(display, 0);
    const std::string name = "TEST" + std::to_string(number);
    info->name = XInternAtom(display, name.c_str(), False);
    info->x = monitor.rect.left;
    info->y = monitor.rect.top;
    info->width = monitor.rect.width;
    info->height = monitor.rect.height;
    info->mwidth = monitor.rect.width / 4;
    info->mheight = monitor.rect.height / 4;
    info->primary = monitor.primary ? True : False;
    XRRSetMonitor(display, DefaultRootWindow(display), info);
    XRRFreeMonitors(info);
}

class DesktopAnswersTest : public testing::TestWithParam<DesktopCase> {};

// Each case sets up a desktop of its own as a window manager and xrandr would, and reads it back
// through the platform, which then plans the window on it.
void expectDesktop(const DesktopCase& row) {
    const XvfbServer server(row.screen);
    ASSERT_FALSE(server.name.empty()) << "Xvfb did not start";
    Display* setter = XOpenDisplay(server.name.c_str());
    ASSERT_NE(setter, nullptr);
    for (const RootProperty& property : row.properties) {
        setProperty(setter, property);
    }
    for (std::size_t index = 0; index < row.monitors.size(); ++index) {
        addMonitor(setter, row.monitors[index], static_cast<int>(index));
    }
    if (!row.xsettings.empty()) {
        startSettingsManager(setter, row.xsettings);
    }
    XSync(setter, False);

    Desktop desktop(server.name.c_str());
    ASSERT_EQ(desktop.problem, "");
    const WindowPlan plan = desktop.plan(768);
    EXPECT_EQ(desktop.facts.monitor, row.monitor);
    EXPECT_EQ(plan.workArea, row.workArea);
    EXPECT_EQ(plan.clientSize, row.clientSize);
    EXPECT_EQ(plan.left, row.left);
    EXPECT_EQ(plan.top, row.top);
    XCloseDisplay(setter);
}

TEST_P(DesktopAnswersTest, ReadsWhatTheDesktopPublishesAndPlansTheWindowInIt) {
    expectDesktop(GetParam());
}

constexpr ScreenRect Screen1280x1024{0, 0, 1280, 1024};
const char* const Small = "1280x1024x24";
const char* const TwoWide = "3840x1080x24";

RootProperty currentDesktop(long desktop) {
    return {"_NET_CURRENT_DESKTOP", XA_CARDINAL, 32, {desktop}};
}

RootProperty netWorkarea(std::vector<long> items) {
    return {"_NET_WORKAREA", XA_CARDINAL, 32, std::move(items)};
}

// The X resources as xrdb leaves them on the root window.
RootProperty resources(const std::string& text) {
    return {"RESOURCE_MANAGER", XA_STRING, 8, std::vector<long>(text.begin(), text.end())};
}

constexpr ScreenRect Screen3840x2160{0, 0, 3840, 2160};
const char* const Large = "3840x2160x24";

// 2.6 MB of the line that a scaled desktop writes, in whose middle the game's read ends.
std::string longResourceList() {
    std::string text;
    for (int line = 0; line < 200000; ++line) {
        text += "Xft.dpi:\t192\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Published, DesktopAnswersTest,
    testing::Values(
        DesktopCase{
            "NothingPublished", Small, {}, {}, Screen1280x1024, Screen1280x1024, 768, 256, 128},
        DesktopCase{"TheCurrentDesktopsAreaOfThree",
                    Small,
                    {currentDesktop(2),
                     netWorkarea({0, 0, 1280, 1024, 0, 10, 1280, 1000, 0, 28, 1280, 996})},
                    {},
                    Screen1280x1024,
                    {0, 28, 1280, 996},
                    768,
                    256,
                    142},
        DesktopCase{"GnomesAreasOfTheSecondDesktop",
                    Small,
                    {currentDesktop(1),
                     {"_GTK_WORKAREAS_D1", XA_CARDINAL, 32, {0, 40, 1280, 984}},
                     netWorkarea({0, 0, 1280, 1024, 0, 0, 1280, 1024})},
                    {},
                    Screen1280x1024,
                    {0, 40, 1280, 984},
                    768,
                    256,
                    148},
        DesktopCase{"AnAreaPastTheMonitorIsCutToIt",
                    TwoWide,
                    {netWorkarea({0, 28, 3840, 1052})},
                    {{{0, 0, 1920, 1080}, true}, {{1920, 0, 1920, 1080}, false}},
                    {0, 0, 1920, 1080},
                    {0, 28, 1920, 1052},
                    768,
                    576,
                    170},
        DesktopCase{"APrimaryOffTheScreenGivesWayToAMonitorOnIt",
                    TwoWide,
                    {},
                    {{{5000, 0, 1920, 1080}, true}, {{1920, 0, 1920, 1080}, false}},
                    {5000, 0, 1920, 1080},
                    {1920, 0, 1920, 1080},
                    768,
                    2496,
                    156},
        DesktopCase{"TheSecondOfTwoMonitorsIsPrimary",
                    TwoWide,
                    {},
                    {{{0, 0, 1920, 1080}, false}, {{1920, 0, 1920, 1080}, true}},
                    {1920, 0, 1920, 1080},
                    {1920, 0, 1920, 1080},
                    768,
                    2496,
                    156}),
    CaseName());

// A scaled desktop gives the window the scene's size times its scale, wherever that fits.
INSTANTIATE_TEST_SUITE_P(
    Scaled, DesktopAnswersTest,
    testing::Values(DesktopCase{"TwiceByTheResources",
                                Large,
                                {resources("Xcursor.size:\t48\nXft.dpi:\t192\n")},
                                {},
                                Screen3840x2160,
                                Screen3840x2160,
                                1536,
                                1152,
                                312},
                    DesktopCase{"ByTheSettingsManager",
                                Large,
                                {},
                                {},
                                Screen3840x2160,
                                Screen3840x2160,
                                1152,
                                1344,
                                504,
                                XSettingsBlob().integer("Xft/DPI", 147456).bytes()},
                    DesktopCase{"TheResourcesOverTheSettingsManager",
                                Large,
                                {resources("Xft.dpi: 120\n")},
                                {},
                                Screen3840x2160,
                                Screen3840x2160,
                                960,
                                1440,
                                600,
                                XSettingsBlob().integer("Gdk/WindowScalingFactor", 2).bytes()},
                    DesktopCase{"ADamagedSettingsBlob",
                                Large,
                                {},
                                {},
                                Screen3840x2160,
                                Screen3840x2160,
                                768,
                                1536,
                                696,
                                XSettingsBlob().integer("Gdk/WindowScalingFactor", 2).bytes(5)},
                    DesktopCase{"TwiceOnAScreenTooSmall",
                                Small,
                                {resources("Xft.dpi: 192\n")},
                                {},
                                Screen1280x1024,
                                Screen1280x1024,
                                1024,
                                128,
                                0}),
    CaseName());

// What a desktop may say that no desktop means: every one of these is read without harm, and
// the window still opens whole on the screen.
// Made as the test runs rather than in the table, which every process of the test run would
// build while it lists the tests.
TEST(ResourceListTest, TwiceByAResourceListPastTheReadBound) {
    expectDesktop(DesktopCase{"TwiceByAResourceListPastTheReadBound",
                              Large,
                              {resources(longResourceList())},
                              {},
                              Screen3840x2160,
                              Screen3840x2160,
                              1536,
                              1152,
                              312});
}

INSTANTIATE_TEST_SUITE_P(
    Broken, DesktopAnswersTest,
    testing::Values(DesktopCase{"AShortArea",
                                Small,
                                {netWorkarea({0, 28, 1280})},
                                {},
                                Screen1280x1024,
                                Screen1280x1024,
                                768,
                                256,
                                128},
                    DesktopCase{"AnEmptyArea",
                                Small,
                                {netWorkarea({})},
                                {},
                                Screen1280x1024,
                                Screen1280x1024,
                                768,
                                256,
                                128},
                    DesktopCase{"AnAreaOfText",
                                Small,
                                {{"_NET_WORKAREA", XA_STRING, 8, {'0', ',', '2', '8'}}},
                                {},
                                Screen1280x1024,
                                Screen1280x1024,
                                768,
                                256,
                                128},
                    DesktopCase{"AnAreaOfTenPixels",
                                Small,
                                {netWorkarea({1270, 1014, 10, 10})},
                                {},
                                Screen1280x1024,
                                Screen1280x1024,
                                768,
                                256,
                                128},
                    DesktopCase{"GarbageGnomeAreasHideNothing",
                                Small,
                                {{"_GTK_WORKAREAS_D0", XA_CARDINAL, 32, {1, 2, 3}},
                                 netWorkarea({0, 28, 1280, 996})},
                                {},
                                Screen1280x1024,
                                {0, 28, 1280, 996},
                                768,
                                256,
                                142},
                    DesktopCase{"ACurrentDesktopOfMinusOne",
                                Small,
                                {currentDesktop(0xFFFFFFFFL), netWorkarea({0, 28, 1280, 996})},
                                {},
                                Screen1280x1024,
                                Screen1280x1024,
                                768,
                                256,
                                128},
                    DesktopCase{"AnAreaAtTheLargestInteger",
                                Small,
                                {netWorkarea({0x7FFFFFFF, 0, 100, 100})},
                                {},
                                Screen1280x1024,
                                Screen1280x1024,
                                768,
                                256,
                                128},
                    DesktopCase{"APrimaryMonitorOffTheScreen",
                                Small,
                                {},
                                {{{2000, 2000, 800, 600}, true}},
                                {2000, 2000, 800, 600},
                                Screen1280x1024,
                                768,
                                256,
                                128},
                    DesktopCase{"APrimaryMonitorPartlyOffTheScreen",
                                Small,
                                {},
                                {{{800, 100, 800, 600}, true}},
                                {800, 100, 800, 600},
                                {800, 100, 480, 600},
                                480,
                                800,
                                160}),
    CaseName());

// The window's properties that decide its frame, as a window manager reads them, from a
// connection of the test's own: Motif's functions and decorations, whether the size is fixed, and
// the class that a manager may keep rules for. Where SFML versions differ in other hints (SFML 3
// names no window type and no user-given position), the frame does not.
struct WindowHints {
    std::vector<long> motif;
    long sizeFlags = 0;
    std::string instance;
    std::string windowClass;
};

std::vector<long> property32(Display* display, Window window, const char* name) {
    const Atom atom = XInternAtom(display, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(display, window, atom, 0, 64, False, AnyPropertyType, &type, &format,
                           &count, &remaining, &data) == Success &&
        format == 32 && data != nullptr) {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

WindowHints hintsOf(Display* display, Window window) {
    WindowHints hints;
    hints.motif = property32(display, window, "_MOTIF_WM_HINTS");
    XSizeHints size{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &size, &supplied) != 0) {
        hints.sizeFlags = size.flags & (PMinSize | PMaxSize);
    }
    XClassHint classHint{};
    if (XGetClassHint(display, window, &classHint) != 0) {
        hints.instance = classHint.res_name;
        hints.windowClass = classHint.res_class;
        XFree(classHint.res_name);
        XFree(classHint.res_class);
    }
    return hints;
}

// The window manager is asked for the game window's frame through the probe, so the probe
// carries the hints that decide it, as the window that SFML makes for the game carries them.
TEST(FrameProbeTest, CarriesTheHintsOfTheWindowThatSfmlMakesForTheGame) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr) {
        GTEST_SKIP() << "SFML's window needs the tests' display";
    }
    Display* display = XOpenDisplay(name);
    ASSERT_NE(display, nullptr);
    const Window probe = FrameProbe::create(display, DefaultRootWindow(display),
                                            Atoms::intern(display, DefaultScreen(display)), 768);
    const WindowHints ours = hintsOf(display, probe);
    XDestroyWindow(display, probe);

    sf::RenderWindow sfmlWindow;
    SfmlCompat::createWindow(sfmlWindow, {768, 768}, 32, "Quorvane", sf::Style::Close, {});
    const WindowHints sfmls =
        hintsOf(display, static_cast<Window>(SfmlCompat::nativeHandle(sfmlWindow)));
    sfmlWindow.close();

    ASSERT_EQ(ours.motif.size(), 5U);
    EXPECT_EQ(ours.motif, sfmls.motif);
    EXPECT_EQ(ours.sizeFlags, sfmls.sizeFlags);
    EXPECT_EQ(ours.sizeFlags, PMinSize | PMaxSize);
    EXPECT_EQ(ours.windowClass, sfmls.windowClass);
    EXPECT_EQ(ours.instance, "quorvane");
    XCloseDisplay(display);
}

} // namespace
