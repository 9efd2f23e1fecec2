"""The window on the screens players have: under a real window manager, where the whole window
must stand on the primary monitor, carry the game's icon and close through the manager; and on
a 16-bit screen, where a 32-bit window would not open at all."""

import subprocess

from quorvane_harness import facts
from quorvane_harness.build import built_file
from quorvane_harness.displays import XorgServer, XServer
from quorvane_harness.frames import Picture
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.waits import TimedOut, wait_until

# Two 1920x1080 monitors side by side on one 3840x1080 Xvfb, as `xrandr --setmonitor` declares
# them; the output "screen" belongs to the left one.
LEFT_MONITOR = "left 1920/508x1080/286+0+0 screen"
RIGHT_MONITOR = "right 1920/508x1080/286+1920+0 none"

# The screens: a name, the X server and its primary monitor (left, top, width, height), where the
# whole window must stand below the manager's title bar. On 1366x768 that takes a window smaller
# than 768; test_screens has the rest of the small screens, and panels.
MANAGED_SCREENS = [
    ("1920x1080", lambda: XServer("1920x1080x24"), (0, 0, 1920, 1080)),
    ("2560x1440", lambda: XServer("2560x1440x24"), (0, 0, 2560, 1440)),
    ("1366x768", lambda: XServer("1366x768x24"), (0, 0, 1366, 768)),
    ("1920x1080 without RandR", lambda: XServer("1920x1080x24", ["-extension", "RANDR"]),
     (0, 0, 1920, 1080)),
    ("two 1920x1080, the left one primary",
     lambda: XServer("3840x1080x24", monitors=["*" + LEFT_MONITOR, RIGHT_MONITOR]),
     (0, 0, 1920, 1080)),
    ("two 1920x1080, the right one primary",
     lambda: XServer("3840x1080x24", monitors=[LEFT_MONITOR, "*" + RIGHT_MONITOR]),
     (1920, 0, 1920, 1080)),
    ("Xorg: a 1920x1080 and a primary 2560x1440 on its right",
     lambda: XorgServer([("1920x1080", 0, 0, False), ("2560x1440", 1920, 0, True)]),
     (1920, 0, 2560, 1440)),
    # The root grows to 4480x1440, the setup's size stays 1920x1440.
    ("Xorg: the same laid out by xrandr, the root larger than the setup's size",
     lambda: XorgServer([("1920x1080", 0, 0, False), ("2560x1440", 1920, 0, True)],
                        laid_out_later=True),
     (1920, 0, 2560, 1440)),
]


class ManagedDesktopTest(FixtureTestCase):
    def test_window_stands_on_the_screen_shows_its_icon_and_closes_through_the_manager(self):
        icon = Picture(built_file(facts.WINDOW_ICON)).icon()
        for screen, make_server, primary in MANAGED_SCREENS:
            with self.subTest(screen=screen), self.row():
                server = self.start_server(make_server(), window_manager=True)
                monitor_left, monitor_top, width, height = primary
                game = self.start_game(server=server)
                wait_until(game.framed, 5, "openbox to frame the window")

                # Where the window does not fit, openbox may show it in its own place before
                # the game's move arrives, so the test waits for where it settles.
                seen = []

                def placed():
                    left, top = game.client_position()
                    size, _ = game.client_size()
                    seen[:] = [(left, top, size)]
                    sides = monitor_left <= left and left + size <= monitor_left + width
                    bottom = top + size <= monitor_top + height
                    # The manager's one-pixel border sits between the frame and the client area.
                    across = abs(left + size / 2 - (monitor_left + width / 2)) <= 2
                    down = abs(top + size / 2 - (monitor_top + height / 2)) <= 30
                    return sides and top >= monitor_top and bottom and across and down
                try:
                    wait_until(placed, 5, "the window centred on the primary monitor")
                except TimedOut as error:
                    raise error.add("on %s the client area stands at %s, its side %s"
                                    % (screen, seen[0][:2], seen[0][2])) from None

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
