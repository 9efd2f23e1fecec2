"""The window on the screens players have: under a real window manager, where the whole window
must stand on the screen, carry the game's icon and close through the manager; and on a 16-bit
screen, where a 32-bit window would not open at all."""

import subprocess

from quorvane_harness import facts
from quorvane_harness.build import built_file
from quorvane_harness.frames import Picture
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.waits import wait_until

# The screens, and whether the whole window fits on them below the manager's title bar. Where
# it does not, the top edge and both sides must still be on the screen.
MANAGED_SCREENS = [
    ("1920x1080x24", True),
    ("2560x1440x24", True),
    ("1366x768x24", False),
]


class ManagedDesktopTest(FixtureTestCase):
    def test_window_stands_on_the_screen_shows_its_icon_and_closes_through_the_manager(self):
        icon = Picture(built_file(facts.WINDOW_ICON)).icon()
        size = facts.WINDOW_SIZE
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
                    sides = left >= 0 and left + size <= width
                    bottom = top + size <= height or not fits
                    # The manager's one-pixel border sits between the frame and the client area.
                    centred = (abs(left + size / 2 - width / 2) <= 2 and
                               (not fits or abs(top + size / 2 - height / 2) <= 30))
                    return sides and top >= 0 and bottom and centred
                try:
                    wait_until(placed, 5, "the window centred on the %s screen" % screen)
                except AssertionError as failure:
                    raise AssertionError("%s: the client area stood at %s" % (failure, seen[-1]))

                # Openbox gives a window without an icon a 48x48 one of its own. The game sets
                # its icon just after placing the window, so a busy machine can show the
                # placed window before its icon.
                wait_until(lambda: icon in game.icons(), 5,
                           "the game's icon among the window's icons")

                subprocess.run(["wmctrl", "-c", facts.WINDOW_TITLE], env=game.environment(),
                               check=True)
                self.assertEqual(game.wait_for_exit(), 0, game.stderr())


class ShallowScreenTest(FixtureTestCase):
    def test_window_opens_on_a_16_bit_screen_and_a_close_request_exits_zero(self):
        server = self.start_server("1280x1024x16")
        game = self.start_game(server=server)
        self.assert_window(game)
        self.assert_closes_cleanly(game)
