"""Displays the game cannot draw on: none at all, one that cannot be opened, one without
OpenGL (GLX), an 8-bit and a 15-bit screen, and with SFML 2.5 the second screen of a server of
two. On each the game writes the one line that says what is missing, before anything else, and
ends with status 1, not with a crash, a core file or Xlib's BadMatch. With SFML 2.6 and newer
the game opens on the second screen and plays. The unit tests also list themselves without a
display, so that ctest can list and filter them anywhere."""

import os
import resource
import shutil
import subprocess
import tempfile
import unittest

from quorvane_harness import facts
from quorvane_harness.build import game_command, sfml_version
from quorvane_harness.displays import XServer
from quorvane_harness.fixtures import make_assets, no_sound_device
from quorvane_harness.game import start_game

TIMEOUT = 10
SOCKETS = "/tmp/.X11-unix"


def unused_display():
    """A display name that no X server here answers to."""
    number = 900
    while (os.path.exists(os.path.join(SOCKETS, "X%d" % number))
           or os.path.exists("/tmp/.X%d-lock" % number)):
        number += 1
    return ":%d" % number


def cores_allowed():
    """A crash would leave its core file in the working folder, where the test looks."""
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


class DisplaysTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="quorvane-displays-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        make_assets(self.folder)

    def server(self, screen="1280x1024x24", arguments=()):
        server = XServer(screen, arguments)
        self.addCleanup(server.stop)
        return server.start()

    def run_game(self, display):
        """Runs the game with DISPLAY set to display (unset for None) on a machine without a
        sound device, whose audio library would write lines of its own if it were asked."""
        env = dict(os.environ, **no_sound_device(self.folder))
        env.pop("DISPLAY", None)
        if display is not None:
            env["DISPLAY"] = display
        return subprocess.run(game_command(), cwd=self.folder, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                              errors="replace", timeout=TIMEOUT, preexec_fn=cores_allowed)

    def assert_one_line_and_status_1(self, display, line):
        result = self.run_game(display)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr.splitlines(), [line])
        self.assertEqual([name for name in os.listdir(self.folder) if name.startswith("core")],
                         [])

    def test_no_display_variable(self):
        self.assert_one_line_and_status_1(None, facts.NO_DISPLAY)

    def test_display_that_cannot_be_opened(self):
        name = unused_display()
        self.assert_one_line_and_status_1(name, facts.display_problem("unreachable", name))

    def test_display_without_glx(self):
        server = self.server(arguments=["-extension", "GLX"])
        self.assert_one_line_and_status_1(server.name,
                                          facts.display_problem("without_glx", server.name))

    def test_eight_bit_screen(self):
        server = self.server("1280x1024x8")
        self.assert_one_line_and_status_1(server.name,
                                          facts.display_problem("too_few_colours", server.name))

    def test_fifteen_bit_screen(self):
        # Its only OpenGL formats have 32 bits, and X refuses SFML's window in one of them.
        server = self.server("1280x1024x15")
        self.assert_one_line_and_status_1(server.name,
                                          facts.display_problem("too_few_colours", server.name))

    def test_second_screen_of_two(self):
        server = self.server(arguments=["-screen", "1", "1280x1024x24"])
        second = server.name + ".1"
        if sfml_version() < (2, 6):
            # SFML 2.5 picks the first screen's OpenGL format for a window on the second.
            self.assert_one_line_and_status_1(second,
                                              facts.display_problem("not_first_screen", second))
            return
        game = start_game(self.folder, server, {"DISPLAY": second})
        self.addCleanup(game.stop)
        game.wait_for_frame(lambda frame: frame.filled_rows() >= 1, 5, "a row of bubbles")
        game.request_close()
        self.assertEqual(game.wait_for_exit(), 0, game.stderr())
        self.assertEqual(facts.game_lines(game.stderr()), [])

    def test_unit_tests_list_themselves_without_a_display(self):
        tests = os.environ.get("QUORVANE_UNIT_TESTS")
        if not tests:
            raise unittest.SkipTest("QUORVANE_UNIT_TESTS names no unit tests' binary")
        env = dict(os.environ, **no_sound_device(self.folder))
        env.pop("DISPLAY", None)
        result = subprocess.run([tests, "--gtest_list_tests"], env=env, cwd=self.folder,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, timeout=TIMEOUT,
                                preexec_fn=cores_allowed)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("BurstSoundTest.", result.stdout.splitlines())
        self.assertEqual(result.stderr, "")
