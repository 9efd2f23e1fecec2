#pragma once

#include "platform/DesktopFacts.h"
#include "platform/WindowPlan.h"

#include <SFML/Window/WindowHandle.hpp>
#include <string>

// The desktop that the game's window opens on. Start-up asks it everything over one connection,
// opened here and kept as long as the window: whether it can show the game at all, then where
// and how large the window opens, then, once the window shows, what frame it really got.
class Desktop {
public:
    // Opens the named display ($DISPLAY where null) and checks that it can show the game, with a
    // graphics library that opens windows on a server's first screen only where
    // firstScreenOnly (SfmlCompat says which).
    explicit Desktop(const char* displayName = nullptr, bool firstScreenOnly = false);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Once, before the window exists: where and how large it opens, for a client area of the
    // wanted side, with the frame that the desktop says it will draw. Fills in facts. On
    // Windows it also watches for the window that is made next on this thread, so that the
    // platform sees that window's messages from the first on.
    [[nodiscard]] WindowPlan plan(int wanted);
    // Once more, when the window shows: the plan again with the frame that the desktop really
    // drew around it, which is where the window then belongs. From then on the platform follows
    // the window for as long as both live: on Windows, a window moved onto a monitor of another
    // DPI takes the wanted side at that DPI, fitted to that monitor like any plan, and SFML
    // reports its new size as a resize.
    [[nodiscard]] WindowPlan shown(const WindowPlan& planned, sf::WindowHandle window, int wanted);

    // Empty where the desktop can show the game, else the one line that says what it lacks.
    std::string problem;
    // What the desktop said, as the last plan read it.
    DesktopFacts facts;

    // The platform's own state: the X connection, or the followed window on Windows.
    struct Connection;
    Connection* connection = nullptr;
};
