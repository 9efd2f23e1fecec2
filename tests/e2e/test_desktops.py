"""The window on the screens players have: under a real window manager, where the whole window
must stand on the screen, carry the game's icon and close through the manager; and on a 16-bit
screen, where a 32-bit window would not open at all."""

import subprocess
import unittest

from quorvane_e2e import (WINDOW_SIZE, GameTestCase, built_file, make_assets, picture_argb,
                          wait_until)

DESKTOP_ICON = "icons/hicolor/64x64/apps/quorvane.png"

# The screens, and whether the whole window fits on them below the manager's title bar. Where
# it does not, the top edge and both sides must still be on the screen.
MANAGED_SCREENS = [
    ("1920x1080x24", True),
    ("2560x1440x24", True),
    ("1366x768x24", False),
]


class ManagedDesktopTest(GameTestCase):
    def setUp(self):
        super().setUp()
        make_assets(self.folder)

    def test_window_stands_on_the_screen_shows_its_icon_and_closes_through_the_manager(self):
        icon_width, icon_height, icon_pixels = picture_argb(built_file(DESKTOP_ICON))
        for screen, fits in MANAGED_SCREENS:
            with self.subTest(screen=screen):
                server = self.start_server(screen, window_manager=True)
                width, height = server.size
                game = self.start_game(server=server)
                wait_until(game.framed, 5, "openbox to frame the window")

                # Where the manager does not keep the window's own position (SFML 3 gives it
                # no position hint), it places the window by its own rules first, and the
                # game's move follows a moment later.
                seen = []

                def placed():
                    left, top = game.client_position()
                    seen.append((left, top))
                    sides = left >= 0 and left + WINDOW_SIZE <= width
                    bottom = top + WINDOW_SIZE <= height or not fits
                    # The manager's one-pixel border sits between the frame and the client area.
                    centred = (abs(left + WINDOW_SIZE / 2 - width / 2) <= 2 and
                               (not fits or abs(top + WINDOW_SIZE / 2 - height / 2) <= 30))
                    return sides and top >= 0 and bottom and centred
                try:
                    wait_until(placed, 5, "the window centred on the %s screen" % screen)
                except AssertionError as failure:
                    raise AssertionError("%s: the client area stood at %s" % (failure, seen[-1]))

                # Openbox gives a window without an icon a 48x48 one of its own. The game sets
                # its icon just after placing the window, so a busy machine can show the
                # placed window before its icon.
                wait_until(lambda: (icon_width, icon_height, icon_pixels) in game.icons(), 5,
                           "the game's icon among the window's icons")

                subprocess.run(["wmctrl", "-c", "Quorvane"], env=game.environment(), check=True)
                self.assertEqual(game.wait_for_exit(), 0, game.stderr())


class ShallowScreenTest(GameTestCase):
    def test_window_opens_on_a_16_bit_screen_and_a_close_request_exits_zero(self):
        make_assets(self.folder)
        server = self.start_server("1280x1024x16")
        game = self.start_game(server=server)
        self.assertEqual(game.geometry(), (WINDOW_SIZE, WINDOW_SIZE))
        self.assert_closes_cleanly(game)


if __name__ == "__main__":
    unittest.main()
