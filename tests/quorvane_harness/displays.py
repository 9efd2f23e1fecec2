"""X servers for the tests: a private Xvfb on a display number that the server picks itself, so
tests run side by side, with RandR monitors where a test declares them; a real Xorg with the
dummy video driver's outputs; openbox on either, as on a player's desktop; what a scaled desktop
publishes, in the root's resources and through a settings manager; and the close request that a
window manager sends."""

import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

from Xlib import X, Xutil, display, protocol
from Xlib.protocol import display as protocol_display

from quorvane_harness.waits import wait_until

SCREEN = "1280x1024x24"


class XServer:
    """A private Xvfb of the given "WIDTHxHEIGHTxDEPTH" screen. Extra arguments go to Xvfb;
    monitors are RandR 1.5 monitors declared once it answers, each as the arguments of
    `xrandr --setmonitor` in one string, a leading * marking the primary one."""

    # Keys arrive through XTEST; a server without a seat for them takes them sent to the window.
    keys_by_window = False

    def __init__(self, screen=SCREEN, arguments=(), monitors=()):
        self.process = None
        self.folder = tempfile.mkdtemp(prefix="quorvane-xvfb-")
        self.name = None
        self.screen = screen
        self.arguments = list(arguments)
        self.monitors = list(monitors)
        width, height, _ = screen.split("x")
        self.size = int(width), int(height)

    def command(self, display_fd):
        return (["Xvfb", "-displayfd", str(display_fd), "-screen", "0", self.screen, "-nolisten",
                 "tcp", "-noreset"] + self.arguments)

    def start(self):
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(self.folder, "server.log"), "wb")
        self.process = subprocess.Popen(self.command(write_end), pass_fds=(write_end,),
                                        stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(write_end)
        number = self._read_display_number(read_end)
        self.name = ":" + number
        wait_until(self._answers, 10, "the X server on %s to answer" % self.name)
        self.configure()
        return self

    def configure(self):
        for monitor in self.monitors:
            self.xrandr("--setmonitor", *monitor.split())

    def environment(self):
        """What a client needs to reach the server."""
        return {"DISPLAY": self.name}

    def xrandr(self, *arguments):
        result = subprocess.run(["xrandr"] + list(arguments),
                                env=dict(os.environ, **self.environment()),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            raise AssertionError("xrandr %s: %s" % (" ".join(arguments), result.stdout))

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
        return x_answers(self.environment())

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


def connect(name):
    """A python-xlib connection to the display. python-xlib files the event codes of every
    connection's extensions in one table that all its connections share, so after a server whose
    extensions differ (one without RandR) the next connection would fail to set up; each starts
    from the core events alone."""
    protocol_display.Display.event_classes = protocol.event.event_class.copy()
    return display.Display(name)


def x_answers(environment):
    """Whether the X server that the environment names takes a client."""
    result = subprocess.run(["xdpyinfo"], env=dict(os.environ, **environment),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return result.returncode == 0


# Modes for the dummy video driver's outputs, as an Xorg Modeline.
MODELINES = {
    "1920x1080": "148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync",
    "2560x1440": "241.50 2560 2608 2640 2720 1440 1443 1448 1481 +hsync -vsync",
}
MODE_SIZES = {mode: tuple(int(n) for n in mode.split("x")) for mode in MODELINES}
XORG_MONITOR = """Section "Monitor"
    Identifier "monitor%(index)d"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "%(mode)s" %(modeline)s
    Option "PreferredMode" "%(mode)s"
    Option "Position" "%(left)d %(top)d"
    Option "Primary" "%(primary)s"
    Option "Enable" "true"
EndSection
"""
XORG_DUMMY = """Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
%(outputs)sEndSection
%(monitors)sSection "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor0"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual %(width)d %(height)d
    EndSubSection
EndSection
"""


# An output that xrandr lays out once the server runs: every mode known, none chosen.
XORG_LATER_MONITOR = """Section "Monitor"
    Identifier "monitor%(index)d"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
%(modelines)sEndSection
"""


class XorgServer(XServer):
    """A real Xorg with the dummy video driver, whose outputs DUMMY0, DUMMY1 and so on stand as
    monitors do on a desk. outputs are (mode, left, top, primary) in that order. The layout is
    in the configuration, so the screen starts out spanning them all: this driver keeps the
    screen's first size whatever xrandr asks later. With laid_out_later, xrandr lays the outputs
    out once the server runs, as a desktop's display settings do: the root window then grows to
    the configuration's virtual size, while the size that each connection's setup reports stays
    the first output's first mode."""

    def __init__(self, outputs, laid_out_later=False):
        width = max(MODE_SIZES[mode][0] + left for mode, left, _, _ in outputs)
        height = max(MODE_SIZES[mode][1] + top for mode, _, top, _ in outputs)
        super().__init__("%dx%dx24" % (width, height))
        self.outputs = outputs
        self.laid_out_later = laid_out_later

    def configuration(self):
        monitors = ""
        outputs = ""
        modelines = "".join('    Modeline "%s" %s\n' % mode for mode in MODELINES.items())
        for index, (mode, left, top, primary) in enumerate(self.outputs):
            outputs += '    Option "Monitor-DUMMY%d" "monitor%d"\n' % (index, index)
            if self.laid_out_later:
                monitors += XORG_LATER_MONITOR % {"index": index, "modelines": modelines}
                continue
            monitors += XORG_MONITOR % {"index": index, "mode": mode, "modeline": MODELINES[mode],
                                        "left": left, "top": top,
                                        "primary": "true" if primary else "false"}
        return XORG_DUMMY % {"outputs": outputs, "monitors": monitors, "width": self.size[0],
                             "height": self.size[1]}

    def configure(self):
        super().configure()
        if not self.laid_out_later:
            return
        layout = []
        for index, (mode, left, top, primary) in enumerate(self.outputs):
            if index > 0:
                self.xrandr("--addmode", "DUMMY%d" % index, mode)
            layout += ["--output", "DUMMY%d" % index, "--mode", mode, "--pos",
                       "%dx%d" % (left, top)] + (["--primary"] if primary else [])
        self.xrandr(*layout)

    def command(self, display_fd):
        config = os.path.join(self.folder, "xorg.conf")
        with open(config, "w") as out:
            out.write(self.configuration())
        # An empty folder in place of the system's, so that nothing there adds devices.
        config_folder = os.path.join(self.folder, "xorg.conf.d")
        os.makedirs(config_folder, exist_ok=True)
        return ["Xorg", "-displayfd", str(display_fd), "-config", config, "-configdir",
                config_folder, "-noreset", "-nolisten", "tcp", "-novtswitch", "-sharevts",
                "-logfile", os.path.join(self.folder, "xorg.log")]


def monitors(environment):
    """The RandR monitors of the X server that the environment names, as xrandr lists them:
    (left, top, width, height, primary) each. KWin's Xwayland gives -1 for their size in mm."""
    listing = subprocess.run(["xrandr", "--listmonitors"], env=dict(os.environ, **environment),
                             check=True, stdout=subprocess.PIPE, text=True).stdout
    found = []
    for match in re.finditer(r"^\s*\d+: \+?(\*?)\S+ (\d+)/-?\d+x(\d+)/-?\d+\+(\d+)\+(\d+)",
                             listing, re.MULTILINE):
        primary, width, height, left, top = match.groups()
        found.append((int(left), int(top), int(width), int(height), primary == "*"))
    return found


class WindowManager:
    """Openbox on a server: it frames, places and closes windows."""

    def __init__(self, server):
        self.server = server
        self.process = None

    def start(self):
        env = dict(os.environ, DISPLAY=self.server.name)
        self.process = subprocess.Popen(["openbox"], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        connection = connect(self.server.name)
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


def merge_resources(server, resources):
    """Adds lines such as "Xft.dpi: 192" to the root window's X resources, as a desktop's
    session does with xrdb; no preprocessor is asked."""
    subprocess.run(["xrdb", "-nocpp", "-merge"], input=resources, text=True, check=True,
                   env=dict(os.environ, **server.environment()))


class SettingsManager:
    """Debian's xsettingsd on a server: it owns the screen's XSETTINGS selection and publishes
    the settings given, as lines such as "Gdk/WindowScalingFactor 2"."""

    def __init__(self, server, settings):
        self.server = server
        self.settings = settings
        self.process = None

    def start(self):
        config = os.path.join(self.server.folder, "xsettingsd.conf")
        with open(config, "w") as out:
            out.write(self.settings)
        self.process = subprocess.Popen(["xsettingsd", "-c", config],
                                        env=dict(os.environ, **self.server.environment()),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        connection = connect(self.server.name)
        try:
            selection = connection.intern_atom("_XSETTINGS_S0")
            wait_until(lambda: self.process.poll() is not None
                       or connection.get_selection_owner(selection) != X.NONE,
                       10, "xsettingsd to own the settings selection")
        finally:
            connection.close()
        if self.process.poll() is not None:
            raise AssertionError("xsettingsd ended with status %s" % self.process.returncode)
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


class Panel:
    """A desktop panel: a dock window along one edge of a monitor that keeps a strip of it for
    itself, as _NET_WM_STRUT_PARTIAL tells the window manager, which then leaves it out of the
    work area. edge is "top" or "bottom"; monitor is (left, top, width, height) in the screen,
    whose size is screen_size."""

    def __init__(self, server, edge, thickness, monitor, screen_size):
        self.server = server
        self.edge = edge
        self.thickness = thickness
        self.monitor = monitor
        self.screen_size = screen_size
        self.connection = None

    def geometry(self):
        left, top, width, height = self.monitor
        if self.edge == "top":
            return left, top, width, self.thickness
        return left, top + height - self.thickness, width, self.thickness

    def struts(self):
        """The twelve cardinals: left, right, top, bottom, then each strip's start and end. A
        strut counts from the screen's edge, so a panel at the bottom of a monitor that does not
        reach the screen's bottom keeps the rest of the screen below it too."""
        left, top, width, _ = self.geometry()
        values = [0] * 12
        if self.edge == "top":
            values[2] = top + self.thickness
            values[8:10] = [left, left + width - 1]
        else:
            values[3] = self.screen_size[1] - top
            values[10:12] = [left, left + width - 1]
        return values

    def start(self):
        self.connection = connect(self.server.name)
        screen = self.connection.screen()
        left, top, width, height = self.geometry()
        window = screen.root.create_window(left, top, width, height, 0, screen.root_depth,
                                           background_pixel=screen.black_pixel)
        atom = self.connection.intern_atom
        window.change_property(atom("_NET_WM_WINDOW_TYPE"), atom("ATOM"), 32,
                               [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        cardinal = atom("CARDINAL")
        struts = self.struts()
        window.change_property(atom("_NET_WM_STRUT_PARTIAL"), cardinal, 32, struts)
        window.change_property(atom("_NET_WM_STRUT"), cardinal, 32, struts[:4])
        window.set_wm_name("panel")
        # A position of its own, or the manager places the panel as it places any window.
        window.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.USSize | Xutil.PMinSize
                                   | Xutil.PMaxSize, x=left, y=top, width=width, height=height,
                                   min_width=width, min_height=height, max_width=width,
                                   max_height=height)
        self.window = window
        # Openbox drops a map request that comes while it is still starting, although it has
        # announced itself on the root window already; the request is sent again until the
        # manager has shown the panel.
        deadline = time.monotonic() + 10

        def shown():
            return window.get_attributes().map_state == X.IsViewable
        while not shown():
            if time.monotonic() > deadline:
                raise AssertionError("the window manager did not show the panel")
            window.map()
            self.connection.sync()
            try:
                wait_until(shown, 0.5, "the panel shown", report=False)
            except AssertionError:
                pass
        # The panel must stand where its strut says, or it would cover the middle of the screen.
        corner = window.translate_coords(screen.root, 0, 0)
        if (-corner.x, -corner.y) != (left, top):
            raise AssertionError("the panel stands at (%d, %d), not at (%d, %d)"
                                 % (-corner.x, -corner.y, left, top))
        return self

    def stop(self):
        if self.connection is not None:
            self.connection.close()
            self.connection = None


def work_area(environment):
    """The root window's _NET_WORKAREA for the first desktop as (left, top, width, height), or
    None while the window manager has published none."""
    result = subprocess.run(["xprop", "-root", "_NET_WORKAREA"],
                            env=dict(os.environ, **environment), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    numbers = [int(n) for n in re.findall(r"\d+", result.stdout.partition("=")[2])]
    return tuple(numbers[:4]) if len(numbers) >= 4 else None


def supported(environment):
    """The names in the root window's _NET_SUPPORTED: what the window manager says it does."""
    result = subprocess.run(["xprop", "-root", "_NET_SUPPORTED"],
                            env=dict(os.environ, **environment), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    return set(re.findall(r"[A-Z_0-9]+", result.stdout.partition("=")[2]))
