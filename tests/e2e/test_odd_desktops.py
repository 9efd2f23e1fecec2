"""Desktops that lie, with no window manager but what the test sets: work areas under the
smallest window or off the screen, published as _NET_WORKAREA and as GNOME's
_GTK_WORKAREAS_D0; a garbage per-monitor work area over a good one; a primary monitor partly or
wholly off the screen, alone or beside a monitor on it, where the window goes; frame extents of minus a thousand and of 2^31 from a manager that only
answers the frame request; 32-bit extremes; and screens so wide that SFML 2.5 would create the
window below them and wait for ever for it to show. On each the whole client area stands on the
screen, or in the work area where one is believable, the game draws its rows and closes with
status 0. The sanitized build runs these too, where any overflow ends the game.

Also the game started without its standard output and error streams, which then must not take
the X connection's place: it draws and closes all the same.
"""

import os

from quorvane_harness import facts
from quorvane_harness.build import game_command
from quorvane_harness.desktops import ODD_DESKTOPS, publish, server_for, within
from quorvane_harness.game import FixtureTestCase, start_game
from quorvane_harness.waits import wait_until


class OddDesktopTest(FixtureTestCase):
    def test_the_window_stands_on_the_screen_and_plays_whatever_the_desktop_says(self):
        for desktop in ODD_DESKTOPS:
            with self.subTest(desktop=desktop.name), self.row():
                server = self.start_server(server_for(desktop))
                manager = publish(server, desktop)
                if manager is not None:
                    self.addCleanup(manager.stop)
                game = self.start_game(server=server)
                # Without a manager the window stands where the game put it, once it moved it;
                # on a screen too wide for SFML 2.5 it is made taller first and square next.
                seen = []

                def placed():
                    left, top = game.client_position()
                    width, height = game.client_size()
                    seen[:] = [(left, top, width, height)]
                    return width == height and within(seen[0], desktop.area)
                try:
                    wait_until(placed, 5, "the whole square client area in %s" % (desktop.area,))
                except AssertionError as error:
                    raise AssertionError("%s; it stands at %s" % (error, seen[0])) from None
                game.wait_for_frame(lambda frame: frame.filled_rows() >= 1, 5, "a row of bubbles")
                game.request_close()
                self.assertEqual(game.wait_for_exit(), 0, game.stderr())
                self.assertEqual(facts.game_lines(game.stderr()), [], game.stderr())


class ClosedStreamsTest(FixtureTestCase):
    def test_started_without_stdout_and_stderr_the_game_draws_and_closes(self):
        # A missing picture makes the game write at start-up: into the X connection's socket,
        # if that had taken the number of the closed standard error stream.
        os.remove(os.path.join(self.folder, facts.BACKGROUND))
        command = ["/bin/sh", "-c", 'exec "$@" >&- 2>&-', "sh"] + game_command()
        game = start_game(self.folder, self.server, command=command,
                          started=lambda run: self.addCleanup(run.stop))
        game.wait_for_frame(lambda frame: frame.filled_rows() >= 2, 5, "two rows of bubbles")
        # Which socket would have taken a closed stream's number is the machine's affair: the
        # game holds the null device there, whatever it is.
        for descriptor in (1, 2):
            self.assertEqual(os.readlink("/proc/%d/fd/%d" % (game.process.pid, descriptor)),
                             os.devnull)
        game.request_close()
        self.assertEqual(game.wait_for_exit(), 0)
