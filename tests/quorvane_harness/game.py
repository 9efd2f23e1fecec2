"""One run of the real game in its own working folder on a given X server, and the test case
that gives each test its own server and folder, so that tests run side by side."""

import contextlib
import os
import shutil
import subprocess
import tempfile
import unittest

from Xlib import XK, X, error as xerror, protocol

from quorvane_harness import facts
from quorvane_harness.build import game_command
from quorvane_harness.fixtures import make_assets
from quorvane_harness.displays import SCREEN, WindowManager, XServer, connect, request_close
from quorvane_harness.frames import Frame
from quorvane_harness import processes
from quorvane_harness.waits import wait_until, watched


# The class of the client that draws the frames of newer mutters.
MUTTER_FRAMES_CLASS = "mutter-x11-frames"


class GameRun:
    """One run of the game. It runs in the environment the test was given, on its own server,
    with the extra variables of env."""

    def __init__(self, folder, server, env=None, command=None):
        self.folder = folder
        self.server = server
        self.extra_env = env or {}
        self.command = command
        self.process = None
        self.window = None
        self.window_id = None
        self.connection = None
        self.stderr_path = os.path.join(folder, "stderr.txt")
        self.exit_code_path = os.path.join(folder, "exit-code.txt")

    def environment(self):
        env = dict(os.environ)
        env.update(self.server.environment())
        env.update(self.extra_env)
        return env

    def start(self):
        if os.path.exists(self.exit_code_path):
            os.remove(self.exit_code_path)
        with open(self.stderr_path, "wb") as stderr:
            command = self.command or game_command(self.exit_code_path)
            self.process = subprocess.Popen(command, cwd=self.folder,
                                            env=self.environment(), stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=stderr)
        watched.append(self.report)
        return self

    def report(self):
        """The game's threads as they are now: its own and the graphics driver's."""
        return processes.report("the game", processes.with_descendants(self.process.pid))

    def stderr(self):
        with open(self.stderr_path, "r", errors="replace") as stderr:
            return stderr.read()

    def stderr_lines(self):
        return self.stderr().splitlines()

    def _find_window(self):
        if self.process.poll() is not None:
            return "exited"
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                 "^%s$" % facts.WINDOW_TITLE], env=self.environment(),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ids = self._without_frames([int(found) for found in result.stdout.split()])
        return ids[0] if ids else None

    def _without_frames(self, ids):
        """The windows that are no frame around another. Newer mutters draw the frame in a
        window of their frames client, which carries the game's title too, and map it a moment
        before the game's window inside it: until then it holds none of the others, and only
        its class tells it apart."""
        connection = connect(self.server.name)
        try:
            frames = set()
            for window_id in ids:
                window = connection.create_resource_object("window", window_id)
                try:
                    if (window.get_wm_class() or ("", ""))[1] == MUTTER_FRAMES_CLASS:
                        frames.add(window_id)
                    root = window.query_tree().root
                    while window != root:
                        window = window.query_tree().parent
                        frames.add(window.id)
                except xerror.BadWindow:
                    frames.add(window_id)
            return [window_id for window_id in ids if window_id not in frames]
        finally:
            connection.close()

    def wait_for_window(self, timeout=10):
        found = wait_until(self._find_window, timeout, "the game's window")
        if found == "exited":
            raise AssertionError("the game exited with status %s before showing its window:\n%s"
                                 % (self.exit_status(), self.stderr()))
        self.window_id = found
        self.connection = connect(self.server.name)
        self.window = self.connection.create_resource_object("window", self.window_id)
        return self.window_id

    def window_and_frames(self):
        """The game's window and the frames that a window manager put around it."""
        found = []
        window = self.window
        root = window.query_tree().root
        while window != root:
            found.append(window.id)
            window = window.query_tree().parent
        return found

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.environment(),
                              check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True).stdout

    def focus(self):
        self.xdotool("windowfocus", "--sync", self.window_id)

    def key(self, *names):
        if self.server.keys_by_window:
            for name in names:
                self.send_key(name)
        else:
            self.xdotool("key", *names)

    def send_key(self, name):
        """Sends a key's press and release to the window itself, as events that no device
        made. xdotool's own --window keys touch XTEST too, for which KWin asks the user."""
        keycode = self.connection.keysym_to_keycode(XK.string_to_keysym(name))
        root = self.connection.screen().root
        for kind, mask in ((protocol.event.KeyPress, X.KeyPressMask),
                           (protocol.event.KeyRelease, X.KeyReleaseMask)):
            event = kind(time=X.CurrentTime, root=root, window=self.window, child=X.NONE,
                         root_x=0, root_y=0, event_x=0, event_y=0, state=0, same_screen=1,
                         detail=keycode)
            self.window.send_event(event, event_mask=mask, propagate=True)
        self.connection.sync()

    def title(self):
        return self.xdotool("getwindowname", self.window_id).strip()

    def client_position(self):
        """The absolute position of the window's client area, without the manager's frame."""
        fields = {}
        output = subprocess.run(["xwininfo", "-id", str(self.window_id)], env=self.environment(),
                                check=True, stdout=subprocess.PIPE, text=True).stdout
        for line in output.splitlines():
            name, _, value = line.strip().partition(":")
            fields[name] = value.strip()
        return int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])

    def frame_extents(self):
        """The manager's frame around the client area, as it publishes it in
        _NET_FRAME_EXTENTS: (left, right, top, bottom), or None before it has framed it."""
        extents = self.connection.intern_atom("_NET_FRAME_EXTENTS")
        found = self.window.get_full_property(extents, X.AnyPropertyType)
        return tuple(found.value) if found is not None and len(found.value) == 4 else None

    def framed(self):
        """Whether a window manager has framed the window yet."""
        extents = self.connection.intern_atom("_NET_FRAME_EXTENTS")
        return self.window.get_full_property(extents, X.AnyPropertyType) is not None

    def icons(self):
        """The icons in the window's _NET_WM_ICON: a list of (width, height, ARGB pixels)."""
        atom = self.connection.intern_atom("_NET_WM_ICON")
        found = self.window.get_full_property(atom, X.AnyPropertyType)
        values = list(found.value) if found is not None else []
        icons = []
        while len(values) >= 2:
            width, height = values[0], values[1]
            icons.append((width, height, values[2:2 + width * height]))
            values = values[2 + width * height:]
        return icons

    def geometry(self):
        fields = {}
        for line in self.xdotool("getwindowgeometry", "--shell", self.window_id).split():
            name, _, value = line.partition("=")
            fields[name] = value
        return int(fields["WIDTH"]), int(fields["HEIGHT"])

    def client_size(self):
        """The client area's width and height as the X server has them."""
        geometry = self.window.get_geometry()
        return geometry.width, geometry.height

    def frame(self):
        """What the window shows now. On a screen too small for the game's size the window is
        smaller, and the frame reads it in the scene's coordinates all the same."""
        width, height = self.client_size()
        image = self.window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Frame(image.data, width, height)

    def wait_for_frame(self, condition, timeout, what):
        """Polls frames until condition(frame) holds, and returns that frame."""
        def check():
            self.assert_running()
            frame = self.frame()
            return frame if condition(frame) else None
        return wait_until(check, timeout, what)

    def running(self):
        return self.process.poll() is None

    def exit_status(self):
        """The game's status once it has ended, None before: the exit code that Windows keeps,
        where the program behind QUORVANE_EXIT_CODE_PROGRAM ran it and wrote it down, else the
        process's own status."""
        if self.process.poll() is None:
            return None
        try:
            with open(self.exit_code_path) as written:
                return int(written.read())
        except (OSError, ValueError):
            return self.process.returncode

    def peak_memory(self):
        """The most resident memory the running game has held so far, in bytes."""
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
        raise AssertionError("the game's status names no peak memory")

    def assert_running(self):
        if not self.running():
            raise AssertionError("the game ended with status %s:\n%s"
                                 % (self.exit_status(), self.stderr()))

    def request_close(self):
        request_close(self.connection, self.window)

    def wait_for_exit(self, timeout=10):
        wait_until(lambda: self.process.poll() is not None, timeout, "the game to exit")
        return self.exit_status()

    def stop(self):
        if self.report in watched:
            watched.remove(self.report)
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.connection is not None:
            self.connection.close()
            self.connection = None


def start_game(folder, server, env=None, started=None, command=None):
    """Starts the game in folder and waits for its window. started(run) is called for every
    run begun, so the caller can stop it whatever happens. command, when given, starts the game
    in place of the binary under test."""
    return _run(folder, server, env, started, lambda run: run.wait_for_window(), command)


def run_to_exit(folder, server, env=None, timeout=10, started=None, command=None):
    """Starts the game in folder and waits for it to end by itself."""
    return _run(folder, server, env, started, lambda run: run.wait_for_exit(timeout), command)


def _run(folder, server, env, started, wait, command=None):
    run = GameRun(folder, server, env, command).start()
    if started is not None:
        started(run)
    try:
        wait(run)
    except AssertionError:
        run.stop()
        raise
    return run


class GameTestCase(unittest.TestCase):
    """Gives each test its own X server and working folder, and cleans both up."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="quorvane-e2e-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.server = self.start_server(SCREEN)

    @contextlib.contextmanager
    def row(self):
        """One row of a table test: what the row starts, its servers, desktops and games, stops
        when the row ends rather than with the test, so that the last row does not run beside
        the idle desktops of all the rows before it."""
        rows = self.__dict__.setdefault("_rows", [])
        with contextlib.ExitStack() as stops:
            rows.append(stops)
            try:
                yield
            finally:
                rows.pop()

    def addCleanup(self, function, *args, **kwargs):
        rows = self.__dict__.get("_rows")
        if rows:
            rows[-1].callback(function, *args, **kwargs)
        else:
            super().addCleanup(function, *args, **kwargs)

    def start_server(self, screen, window_manager=False):
        """Another X server, an Xvfb of the given "WIDTHxHEIGHTxDEPTH" or the given server not
        yet started, optionally with openbox on it."""
        server = XServer(screen) if isinstance(screen, str) else screen
        self.addCleanup(server.stop)
        server.start()
        if window_manager:
            manager = WindowManager(server)
            # Cleanups run last first: the manager goes before its server.
            self.addCleanup(manager.stop)
            manager.start()
        return server

    def start_game(self, env=None, server=None):
        """Starts the game in the test's folder, on the test's server unless one is given, and
        waits for its window."""
        return start_game(self.folder, server or self.server, env,
                          started=self._stop_at_cleanup)

    def run_to_exit(self, env=None, timeout=10):
        """Starts the game in the test's folder and waits for it to end by itself."""
        return run_to_exit(self.folder, self.server, env, timeout, started=self._stop_at_cleanup)

    def _stop_at_cleanup(self, run):
        self.addCleanup(run.stop)

    def assert_window(self, game):
        """Expects the game's window to have its title and size."""
        self.assertEqual(game.title(), facts.WINDOW_TITLE)
        self.assertEqual(game.geometry(), (facts.WINDOW_SIZE, facts.WINDOW_SIZE))

    def assert_closes_cleanly(self, game):
        """Sends the close request and expects the game to end with status 0."""
        game.request_close()
        self.assertEqual(game.wait_for_exit(), 0, game.stderr())

    def assert_wrote_once(self, game, line):
        """Expects the game to have written this line exactly once so far."""
        self.assertEqual(game.stderr_lines().count(line), 1, game.stderr())

    def assert_plays_on_having_written(self, game, lines, rows=1, timeout=5):
        """Expects the game to bring in rows of bubbles with each of the lines written exactly
        once, and then to close cleanly."""
        game.wait_for_frame(lambda f: f.filled_rows() >= rows, timeout,
                            "%d rows of bubbles" % rows)
        for line in lines:
            self.assert_wrote_once(game, line)
        self.assert_closes_cleanly(game)

    def assert_fails_without_a_font(self, game):
        """Expects a game run that found no font to have named the fixed path and ended with
        status 1."""
        self.assertEqual(game.exit_status(), 1, game.stderr())
        self.assertIn(facts.FONT_FAILURE, game.stderr_lines())

    def save_frame(self, frame, name):
        """Keeps a screenshot where QUORVANE_E2E_SHOTS points, for a person to look at."""
        folder = os.environ.get("QUORVANE_E2E_SHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            frame.save(os.path.join(folder, name + ".png"))


class FixtureTestCase(GameTestCase):
    """A game test whose folder holds the fixture's flat-coloured Assets."""

    def setUp(self):
        super().setUp()
        make_assets(self.folder)
