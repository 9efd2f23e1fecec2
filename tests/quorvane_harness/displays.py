"""X servers for the tests: a private Xvfb on a display number that the server picks itself, so
tests run side by side; openbox on it, as on a player's desktop; the close request that a window
manager sends; and one more try for a program that could not open its display."""

import os
import shutil
import subprocess
import tempfile
import threading

from Xlib import X, display, protocol

from quorvane_harness.waits import wait_until

SCREEN = "1280x1024x24"
# What SFML writes when it cannot reach the X server.
X_DISPLAY_FAILURE = "Failed to open X11 display"


class XServer:
    """A private Xvfb of the given "WIDTHxHEIGHTxDEPTH" screen."""

    def __init__(self, screen=SCREEN):
        self.process = None
        self.folder = tempfile.mkdtemp(prefix="quorvane-xvfb-")
        self.name = None
        self.screen = screen
        width, height, _ = screen.split("x")
        self.size = int(width), int(height)

    def start(self):
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(self.folder, "xvfb.log"), "wb")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten",
             "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(write_end)
        number = self._read_display_number(read_end)
        self.name = ":" + number
        wait_until(self._answers, 10, "Xvfb on %s to answer" % self.name)
        return self

    def _read_display_number(self, read_end):
        chunks = []
        with os.fdopen(read_end, "rb") as pipe:
            # Xvfb writes the number and a newline once it listens; a reader thread keeps the
            # wait bounded even if the server hangs before that.
            reader = threading.Thread(target=lambda: chunks.append(pipe.readline()), daemon=True)
            reader.start()
            reader.join(10)
        number = chunks[0].strip().decode() if chunks else ""
        if not number:
            self.stop()
            raise AssertionError("Xvfb gave no display number")
        return number

    def _answers(self):
        result = subprocess.run(["xdpyinfo", "-display", self.name], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        return result.returncode == 0

    def stop(self):
        if self.process is not None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None
            self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class WindowManager:
    """Openbox on a server: it frames, places and closes windows."""

    def __init__(self, server):
        self.server = server
        self.process = None

    def start(self):
        env = dict(os.environ, DISPLAY=self.server.name)
        self.process = subprocess.Popen(["openbox"], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        connection = display.Display(self.server.name)
        try:
            check = connection.intern_atom("_NET_SUPPORTING_WM_CHECK")
            root = connection.screen().root
            # A manager announces itself on the root window once it manages the screen.
            wait_until(lambda: self.process.poll() is not None
                       or root.get_full_property(check, X.AnyPropertyType) is not None,
                       10, "openbox to manage the screen")
        finally:
            connection.close()
        if self.process.poll() is not None:
            raise AssertionError("openbox ended with status %s" % self.process.returncode)
        return self

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(5)


def request_close(connection, window):
    """Sends the close request the way a window manager does: WM_DELETE_WINDOW."""
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    # Only a sync makes sure the request left before the connection may close.
    connection.sync()


def failed_on_display(status, output):
    """Whether a program that ended with this status and wrote this could not open its display."""
    return status not in (None, 0) and X_DISPLAY_FAILURE in output


def with_one_retry(attempt):
    """Runs attempt(last) once more when its program could not open the display: one connection
    in many fails right after the server is ready. attempt answers its outcome and whether it
    failed on the display; on the last try it raises its own failure instead."""
    outcome, display_failed = attempt(False)
    if display_failed:
        outcome, _ = attempt(True)
    return outcome
