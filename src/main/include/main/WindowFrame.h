#pragma once

#include "main/DesktopFit.h"

#include <SFML/Window/WindowHandle.hpp>
#include <optional>

// The frame that the window manager, or Windows, draws around the game's window: its title bar
// and borders, which must fit on the screen together with the client area.
class WindowFrame {
public:
    // Before the window exists. On X11 a window that is never shown, with the game window's
    // hints, asks the manager through _NET_REQUEST_FRAME_EXTENTS; on Windows AdjustWindowRectEx
    // answers for the game window's style. No frame without a manager that answers in time.
    [[nodiscard]] static DesktopFit::Extents expected(const char* displayName = nullptr);

    // Of the game's window once it is shown: _NET_FRAME_EXTENTS, waited for a moment while the
    // manager frames it; on Windows its window and client rectangles. Nothing where no manager
    // frames windows.
    [[nodiscard]] static std::optional<DesktopFit::Extents> of(sf::WindowHandle window,
                                                               const char* displayName = nullptr);

    // How long the manager has to answer.
    static constexpr int AnswerMilliseconds = 250;
};
