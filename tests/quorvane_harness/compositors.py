"""Wayland compositors with their Xwayland, for the game to run in as an X client, as it does on
Debian's GNOME and KDE desktops. Each runs headless in a private runtime folder, in a process
group of its own, and stands in for an X server: name and environment() are its Xwayland's.

KWin gives its main thread the lowest round-robin realtime priority, reset on fork so that what
it starts runs as usual, and the harness starts mutter and weston at that priority too, wherever
this user may set it. Without it, on two cores that the game's unlimited frame loop and the
software rasteriser's threads keep busy, a compositor's main thread waited for a core for
seconds at a time, in a session of its own or in the harness's: the window manager's close then
sat unread on its socket while the game drew on.
"""

import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from quorvane_harness.displays import monitors, x_answers
from quorvane_harness import processes
from quorvane_harness.waits import TimedOut, wait_until, watched

# What the session script that a compositor starts writes for the tests: the Xwayland display
# and its authority file, which clients need to connect.
SESSION_SCRIPT = """#!/bin/sh
printf 'DISPLAY=%s\\nXAUTHORITY=%s\\n' "$DISPLAY" "$XAUTHORITY" >"$1.part" && mv "$1.part" "$1"
exec sleep 3600
"""
START_SECONDS = 20

_realtime = None


def realtime(command):
    """The command with its first program at the lowest round-robin priority, reset on fork, as
    KWin runs itself on a desktop; the command as it is where this user may not set that."""
    global _realtime
    if _realtime is None:
        probe = subprocess.run(["chrt", "--rr", "--reset-on-fork", "1", "true"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        _realtime = probe.returncode == 0
        if not _realtime:
            sys.stderr.write("the compositors run at a normal priority, not the realtime one "
                             "that KWin takes on a desktop: %s\n" % probe.stderr.strip())
    return (["chrt", "--rr", "--reset-on-fork", "1"] if _realtime else []) + command


class Unavailable(Exception):
    """The compositor cannot run on this machine; the message says why."""


class WaylandDesktop:
    keys_by_window = False

    def __init__(self, monitor_sizes):
        self.monitor_sizes = monitor_sizes
        self.folder = tempfile.mkdtemp(prefix="quorvane-wayland-")
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.socket = "quorvane-%d" % os.getpid()
        self.process = None
        self.log = None
        self.name = None
        self.xauthority = None

    def environment(self):
        env = {"DISPLAY": self.name}
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def base_environment(self):
        """The test's environment without its own X server, in the compositor's runtime."""
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY")}
        home = os.path.join(self.folder, "home")
        os.makedirs(home, exist_ok=True)
        env.update(XDG_RUNTIME_DIR=self.runtime, HOME=home)
        return env

    def launch(self, command):
        self.log = open(os.path.join(self.folder, "compositor.log"), "wb")
        try:
            self.process = subprocess.Popen(command, env=self.base_environment(),
                                            stdin=subprocess.DEVNULL, stdout=self.log,
                                            stderr=subprocess.STDOUT, start_new_session=True)
        except PermissionError as error:
            raise Unavailable("%s cannot be started here: %s" % (command[0], error))
        watched.append(self.report)

    def report(self):
        """The compositor's processes, its Xwayland among them, as they are now."""
        return processes.report("the compositor's processes",
                                processes.group_members(self.process.pid))

    def session_command(self):
        """A script for the compositor to start as its session, and the file it writes."""
        script = os.path.join(self.folder, "session.sh")
        with open(script, "w") as out:
            out.write(SESSION_SCRIPT)
        os.chmod(script, 0o755)
        return [script, os.path.join(self.folder, "session.env")]

    def read_session(self):
        path = os.path.join(self.folder, "session.env")

        def written():
            self.assert_running()
            return os.path.exists(path)
        wait_until(written, START_SECONDS, "the compositor's session to start")
        with open(path) as session:
            values = dict(line.rstrip("\n").split("=", 1) for line in session if "=" in line)
        self.name = values["DISPLAY"]
        self.xauthority = values.get("XAUTHORITY") or None

    def wait_for_xwayland(self):
        wait_until(lambda: self.assert_running() or x_answers(self.environment()),
                   START_SECONDS, "Xwayland on %s to answer" % self.name)
        # The tests' own connections carry no authority: let the same local user in.
        user = pwd.getpwuid(os.getuid()).pw_name
        subprocess.run(["xhost", "+si:localuser:" + user],
                       env=dict(os.environ, **self.environment()), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if len(self.monitor_sizes) > 1:
            # Xwayland learns the compositor's outputs after it answers; a game started before
            # then sees one screen-wide monitor and centres on the seam.
            wanted = sorted(self.monitor_sizes)
            wait_until(lambda: sorted((width, height) for _, _, width, height, _
                                      in self.monitors()) == wanted,
                       START_SECONDS, "Xwayland on %s to show the monitors %s"
                       % (self.name, wanted))

    def assert_running(self):
        if self.process.poll() is not None:
            raise AssertionError("the compositor ended with status %s:\n%s"
                                 % (self.process.returncode, self.log_text()))

    def log_text(self):
        with open(os.path.join(self.folder, "compositor.log"), errors="replace") as log:
            return log.read()[-3000:]

    def monitors(self):
        """The monitors as Xwayland shows them to X clients: (left, top, width, height, primary)."""
        return monitors(self.environment())

    def activate(self, game):
        """Gives the game's window the keyboard, as a click on it would. Newer mutters may name
        the frame they draw around it as the active window, which holds the keyboard for it."""
        game.xdotool("windowactivate", "--sync", game.window_id)
        ours = {str(window) for window in game.window_and_frames()}
        active = []

        def game_active():
            active[:] = [game.xdotool("getactivewindow").strip()]
            return active[0] in ours
        try:
            wait_until(game_active, 5, "the game's window to be the active one")
        except TimedOut as error:
            raise error.add("window %s is active, not the game's %s"
                            % (active[0], game.window_id)) from None

    def close(self, game):
        """The window manager's close, as the title bar's close button asks for it."""
        subprocess.run(["wmctrl", "-i", "-c", str(game.window_id)], env=game.environment(),
                       check=True)

    def stop(self):
        if self.report in watched:
            watched.remove(self.report)
        if self.process is not None:
            if self.process.poll() is None:
                os.killpg(self.process.pid, signal.SIGTERM)
                try:
                    self.process.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(self.process.pid, signal.SIGKILL)
                    self.process.wait()
            # What the compositor started, Xwayland and its helpers, is in the same group.
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process = None
        if self.log is not None:
            self.log.close()
            self.log = None
        shutil.rmtree(self.folder, ignore_errors=True)


class Mutter(WaylandDesktop):
    """GNOME's compositor, with one virtual monitor of each size given, side by side."""

    def start(self):
        if shutil.which("mutter") is None:
            raise Unavailable("mutter is not installed")
        command = ["dbus-run-session", "--"] + realtime(["mutter", "--wayland", "--headless",
                                                        "--wayland-display=" + self.socket])
        for width, height in self.monitor_sizes:
            command += ["--virtual-monitor", "%dx%d" % (width, height)]
        self.launch(command + ["--"] + self.session_command())
        self.read_session()
        self.wait_for_xwayland()
        return self


class KWin(WaylandDesktop):
    """KDE's compositor, with as many virtual outputs of one size as monitor sizes are given.
    KWin 6.7 asks the user in a dialog whether to allow remote control before it lets XTEST
    input through, so keys go to the window itself once it is active."""

    keys_by_window = True

    def start(self):
        if shutil.which("kwin_wayland") is None:
            raise Unavailable("kwin_wayland is not installed: the test command installs "
                              "Debian's kwin-wayland only where it can start (QUORVANE_KDE_TESTS)")
        width, height = self.monitor_sizes[0]
        self.launch(["dbus-run-session", "--", "kwin_wayland", "--virtual", "--xwayland",
                     "--socket", self.socket, "--width", str(width), "--height", str(height),
                     "--output-count", str(len(self.monitor_sizes)), "--no-lockscreen",
                     "--no-global-shortcuts", "--exit-with-session",
                     " ".join(self.session_command())])
        try:
            self.read_session()
        except AssertionError:
            # /usr/bin/kwin_wayland carries the file capability cap_sys_resource; where the
            # process may not gain it, exec fails inside dbus-run-session.
            if "Operation not permitted" in self.log_text():
                raise Unavailable("kwin_wayland cannot be started here (Operation not permitted: "
                                  "its file capability cap_sys_resource is outside this "
                                  "machine's bounding set)")
            raise
        self.wait_for_xwayland()
        return self


class Weston(WaylandDesktop):
    """The reference compositor, headless, with one output. Its window manager keeps the
    position a window was created with; it has no seat for XTEST keys, and no
    _NET_CLOSE_WINDOW."""

    keys_by_window = True

    def start(self):
        if shutil.which("weston") is None:
            raise Unavailable("weston is not installed")
        width, height = self.monitor_sizes[0]
        log = os.path.join(self.folder, "weston.log")
        self.launch(realtime(["weston", "--backend=headless-backend.so", "--use-pixman",
                              "--width=%d" % width, "--height=%d" % height, "--xwayland",
                              "--socket=" + self.socket, "--no-config", "--idle-time=0",
                              "--debug", "--log=" + log]))

        def listening():
            self.assert_running()
            if not os.path.exists(log):
                return None
            with open(log, errors="replace") as text:
                return re.search(r"xserver listening on display (:\d+)", text.read())
        self.name = wait_until(listening, START_SECONDS, "weston's Xwayland").group(1)
        self.wait_for_xwayland()
        return self

    def activate(self, game):
        """Nothing to wait for: weston's window manager never gives the X input focus to the
        window (xdotool's `windowfocus --sync` gave up after its own 15.4 s every time), and the
        keys that go to the window itself arrive without it."""

    def close(self, game):
        game.request_close()
