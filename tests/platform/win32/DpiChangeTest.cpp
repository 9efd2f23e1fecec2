#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "layout/Layout.h"
#include "main/FrameTargets.h"
#include "main/Game.h"
#include "main/Hud.h"
#include "platform/Desktop.h"
#include "support/AssetFolder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <windows.h>

namespace {

const sf::Color Background(0, 0, 90);

// What Windows suggests as a window moves onto a monitor of another DPI: its rectangle, frame and
// all, scaled by the change about its top-left corner.
RECT suggestedFor(HWND window, UINT from, UINT to) {
    RECT now{};
    GetWindowRect(window, &now);
    const auto scaled = [from, to](LONG length) {
        return MulDiv(length, static_cast<int>(to), static_cast<int>(from));
    };
    return {now.left, now.top, now.left + scaled(now.right - now.left),
            now.top + scaled(now.bottom - now.top)};
}

struct Placed {
    RECT window;
    POINT client;
    int width;
    int height;
};

Placed placed(HWND window) {
    Placed found{};
    RECT client{};
    GetWindowRect(window, &found.window);
    GetClientRect(window, &client);
    ClientToScreen(window, &found.client);
    found.width = client.right;
    found.height = client.bottom;
    return found;
}

// The game's own pictures of the next frame, read back before they are shown: the background
// and the score text over it.
sf::Image drawnScene(Game& game) {
    game.frameTargets->clear();
    game.frameTargets->drawPicture(game.hud->backgroundSprite);
    game.hud->drawScore(*game.frameTargets);
    game.frameTargets->finish();
    sf::Texture shot;
    const sf::Vector2u size = game.window.getSize();
    EXPECT_TRUE(shot.loadFromImage(SfmlCompat::image(size, sf::Color::Black)));
    shot.update(game.window);
    return shot.copyToImage();
}

// The game's window, made by the game's own start-up, told by Windows that it moved onto
// monitors of 150%, 200% and 100%, one after the other in one run as a player drags it across.
TEST(WindowDpiChangeTest, TheWindowTakesEachMonitorsSizeAndTheSceneIsDrawnAnewAtIt) {
    const AssetFolder folder;
    AssetFolder::writeImage(AssetPaths::Background, 768, 768, Background);
    Desktop desktop;
    ASSERT_EQ(desktop.problem, "");
    Game game(desktop);
    ASSERT_TRUE(game.startUp());
    const auto window = static_cast<HWND>(SfmlCompat::nativeHandle(game.window));
    game.runPass();
    ASSERT_EQ(game.window.getSize().x, 768u);
    // A glide that lasts the whole run, which no change of size may stop or move.
    game.player->glideTo(512.f, 704.f, 60.f);

    UINT from = USER_DEFAULT_SCREEN_DPI;
    for (const UINT dpi : {144U, 192U, 96U}) {
        SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(dpi) + " DPI");
        RECT suggested = suggestedFor(window, from, dpi);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        // SFML reports the new size, which the game draws at from this pass on.
        game.runPass();
        from = dpi;

        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
        const RECT& work = monitor.rcWork;
        const Placed now = placed(window);
        const int across = (now.window.right - now.window.left) - now.width;
        const int down = (now.window.bottom - now.window.top) - now.height;
        const int fits =
            std::min((work.right - work.left) - across, (work.bottom - work.top) - down);
        const int side = std::min(MulDiv(Layout::WindowSize, static_cast<int>(dpi), 96), fits);
        RecordProperty(
            "dpi" + std::to_string(dpi),
            "client " + std::to_string(now.width) + "x" + std::to_string(now.height) + " at (" +
                std::to_string(now.client.x) + ", " + std::to_string(now.client.y) + "), frame (" +
                std::to_string(now.window.left) + ", " + std::to_string(now.window.top) + ")-(" +
                std::to_string(now.window.right) + ", " + std::to_string(now.window.bottom) + ")");
        EXPECT_EQ(now.width, side);
        EXPECT_EQ(now.height, side);
        EXPECT_GE(now.window.left, work.left);
        EXPECT_GE(now.window.top, work.top);
        EXPECT_LE(now.window.right, work.right);
        EXPECT_LE(now.window.bottom, work.bottom);

        const auto shown = static_cast<unsigned int>(side);
        ASSERT_EQ(game.window.getSize(), sf::Vector2u(shown, shown));
        const float pixels = static_cast<float>(side) / static_cast<float>(Layout::WindowSize);
        EXPECT_FLOAT_EQ(game.frameTargets->pixelsPerScenePixel(), pixels);
        EXPECT_FLOAT_EQ(game.hud->scoreShown.pixels, pixels);
        const FrameTargets::Plan fresh = FrameTargets::plan(
            shown, game.frameTargets->shadersAvailable, sf::Texture::getMaximumSize());
        EXPECT_EQ(game.frameTargets->planned.drawing, fresh.drawing);
        EXPECT_EQ(game.frameTargets->planned.scale, fresh.scale);
        const sf::Image scene = drawnScene(game);
        for (const unsigned int at : {0U, shown / 2, shown - 1}) {
            EXPECT_EQ(SfmlCompat::pixel(scene, at, shown - 1), Background) << "at x " << at;
            EXPECT_EQ(SfmlCompat::pixel(scene, shown - 1, at), Background) << "at y " << at;
        }
    }

    EXPECT_EQ(game.window.getView().getSize(), sf::Vector2f(768.f, 768.f));
    EXPECT_TRUE(game.player->gliding);
    EXPECT_EQ(game.player->glideTarget, sf::Vector2f(512.f, 704.f));
}

} // namespace
