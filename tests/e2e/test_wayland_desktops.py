"""The game as an X client of Xwayland under the Wayland compositors of Debian's desktops,
GNOME's mutter and KDE's KWin, with one monitor and with two, and under weston: the window
stands whole on one monitor, keys arrive once it is active, a grab and a throw score, the
window manager's close ends the game with status 0, and the standard error stream does not grow
on the way."""

import os
import time

from quorvane_harness import facts
from quorvane_harness.build import sfml_version
from quorvane_harness.compositors import KWin, Mutter, Unavailable, Weston
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.play import play_scoring_throw, score_area, text_mask
from quorvane_harness.waits import TimedOut, wait_until

WINDOW_SIZE = facts.WINDOW_SIZE

FULL_HD = (1920, 1080)
# How long the window must keep its place once it has taken it.
SETTLE_SECONDS = 0.3


def weston_skip():
    # Weston keeps the position a window was created with, and SFML 2.5 creates it centred by
    # the screen's width on both axes, which puts the bottom of it off a 1920x1080 output.
    if sfml_version() < (2, 6):
        return ("SFML %s creates the window where weston keeps it below the screen"
                % (os.environ.get("QUORVANE_SFML_VERSION") or "of unknown version"))
    return None


# A name, the compositor, why the case cannot run with this build (None when it can), and
# whether the window stands centred. SFML 3 creates the window without a position hint, and
# weston's shell then places it by itself, whole on the output but not centred.
DESKTOPS = [
    ("mutter, one monitor", lambda: Mutter([FULL_HD]), lambda: None, True),
    ("mutter, two monitors", lambda: Mutter([FULL_HD, FULL_HD]), lambda: None, True),
    ("KWin, one monitor", lambda: KWin([FULL_HD]), lambda: None, True),
    ("KWin, two monitors", lambda: KWin([FULL_HD, FULL_HD]), lambda: None, True),
    ("weston", lambda: Weston([FULL_HD]), weston_skip, False),
]


def chosen_monitor(monitors):
    """The monitor that the desktop calls primary, else the first one."""
    marked = [monitor for monitor in monitors if monitor[4]]
    return (marked or monitors)[0]


class WaylandDesktopTest(FixtureTestCase):
    def start_desktop(self, make, skip):
        reason = skip()
        if reason:
            self.skipTest(reason)
        desktop = make()
        self.addCleanup(desktop.stop)
        try:
            return desktop.start()
        except Unavailable as unavailable:
            self.skipTest(str(unavailable))

    def test_window_place_keys_throw_close_and_quiet_stderr(self):
        for name, make, skip, centred in DESKTOPS:
            with self.subTest(desktop=name), self.row():
                desktop = self.start_desktop(make, skip)
                game = self.start_game(server=desktop)
                monitor = chosen_monitor(desktop.monitors())
                monitor_left, monitor_top, width, height, _ = monitor
                seen = []

                def placed():
                    left, top = game.client_position()
                    seen[:] = [(left, top)]
                    on_monitor = (monitor_left <= left
                                  and left + WINDOW_SIZE <= monitor_left + width
                                  and monitor_top <= top
                                  and top + WINDOW_SIZE <= monitor_top + height)
                    # The frame's borders and title bar stand between the position the game
                    # asks for and the client area; newer mutters put the frame's corner off
                    # to the left.
                    across = abs(left + WINDOW_SIZE / 2 - (monitor_left + width / 2)) <= 20
                    down = abs(top + WINDOW_SIZE / 2 - (monitor_top + height / 2)) <= 40
                    return on_monitor and (not centred or (across and down))

                # The compositor first shows the window in its own place; the game's move
                # follows, later on a busy machine, and then the window must stay there.
                what = "the window %s the monitor %s" % ("centred on" if centred else "whole on",
                                                         monitor[:4])
                try:
                    wait_until(placed, 5, what)
                except TimedOut as error:
                    raise error.add("the client area stands at %s" % (seen[0],)) from None
                time.sleep(SETTLE_SECONDS)
                self.assertTrue(placed(), "%s moved away to %s" % (what, seen[0]))

                desktop.activate(game)
                lines = game.stderr_lines()
                score, cheered = play_scoring_throw(game)
                self.save_frame(cheered, "wayland-" + name.replace(" ", "-").replace(",", ""))
                self.assertNotEqual(text_mask(cheered, score_area()), score,
                                    "the score text did not change")
                self.assertEqual(game.stderr_lines(), lines, "stderr grew while playing")

                desktop.close(game)
                self.assertEqual(game.wait_for_exit(), 0, game.stderr())
