"""Drives the real Quorvane binary under a private Xvfb: fixture assets, keys, pixels, closing.

Every wait polls about every 20 ms and has a timeout, so a whole cycle (server, game, keys,
screenshot, close) takes about a second. Each test owns its own X server, so tests run in
parallel.
"""

import atexit
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

from Xlib import XK, X, display, protocol
from Xlib.protocol import display as protocol_display

POLL_SECONDS = 0.02
CONVERT = "/usr/bin/convert"
SOX = "/usr/bin/sox"
SCREEN = "1280x1024x24"
WINDOW_TITLE = "Quorvane"
WINDOW_SIZE = 768
CELL = 64
COLUMNS = 9
ROWS = 12
BOARD_WIDTH = COLUMNS * CELL
X_DISPLAY_FAILURE = "Failed to open X11 display"

# The game's own messages on the standard error stream. The graphics and sound libraries add
# lines of their own, which the tests neither ask for nor forbid.
FONT_FAILURE = "Failed to load font from 'C:/Windows/Fonts/comic.ttf'"
BACKGROUND_FAILURE = "Error while loading background image"
NO_AUDIO_DEVICE = "No audio device could be opened: the game plays without sound"
GAME_LINE = re.compile(r"^(Error loading texture '.*' for DrawableEntity\."
                       r"|Error while loading background image"
                       r"|Error loading sound: .*"
                       r"|Failed to load font from '.*'"
                       r"|No audio device could be opened: the game plays without sound)$")


# No sound card is needed: SFML 2's OpenAL plays into its null driver, SFML 3 into ALSA's null
# device, and no sound server is asked.
SILENT_SOUND = {
    "ALSOFT_DRIVERS": "null",
    "ALSA_CONFIG_PATH": os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                     "support", "silent-alsa.conf"),
    "PULSE_SERVER": "unix:/dev/null",
}


def texture_failure(path):
    return "Error loading texture '%s' for DrawableEntity." % path


def sound_failure(path):
    return "Error loading sound: " + path


def game_lines(stderr):
    """The lines of the standard error stream that the game itself wrote."""
    return [line for line in stderr.splitlines() if GAME_LINE.match(line)]


RED = (255, 0, 0)
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)
YELLOW = (255, 255, 0)
BUBBLE_COLOURS = {"red": RED, "green": GREEN, "blue": BLUE, "yellow": YELLOW}

# Fixture colours, chosen apart from the four bubble tints, the yellow text and its black outline.
PLAYER_COLOUR = (255, 0, 255)
BACKGROUND_COLOUR = (16, 16, 16)
BANNER_COLOUR = (0, 160, 160)
# The mood character's own picture and its five faces, "-2.png" to "2.png"; "0.png" is both.
FACE_COLOURS = {-2: (200, 200, 200), -1: (60, 60, 160), 0: (96, 96, 96), 1: (255, 128, 0),
                2: (128, 0, 255)}
NPC_AREA = (608, 160, 735, 287)
# Where the score text stands, right of the board.
SCORE_AREA = (584, 8, 760, 70)

IMAGE_PATHS = {
    "Assets/Glorp.png": (PLAYER_COLOUR, 32),
    "Assets/Bubble Base.png": ((255, 255, 255), 32),
    "Assets/Background.png": (BACKGROUND_COLOUR, WINDOW_SIZE),
    "Assets/GameOver.png": (BANNER_COLOUR, WINDOW_SIZE),
}
IMAGE_PATHS.update({"Assets/npc/%d.png" % number: (colour, 32)
                    for number, colour in FACE_COLOURS.items()})
SOUND_PATHS = [
    "Assets/Sounds/General Sounds/Neutral Sounds/sfx_sound_neutral6.wav",
    "Assets/Sounds/General Sounds/Simple Damage Sounds/sfx_damage_hit7.wav",
]


def game_binary():
    path = os.environ.get("QUORVANE_BINARY")
    if not path:
        raise unittest.SkipTest("QUORVANE_BINARY names no game binary")
    return os.path.abspath(path)


def game_command():
    """The game binary, behind the program that runs it (QUORVANE_LAUNCHER, such as wine)."""
    return shlex.split(os.environ.get("QUORVANE_LAUNCHER", "")) + [game_binary()]


def wait_until(condition, timeout, what):
    """Polls condition until it answers something true, and returns that answer."""
    deadline = time.monotonic() + timeout
    while True:
        answer = condition()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(POLL_SECONDS)


def close_to(colour, expected, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


def cell_centre(row, column):
    return column * CELL + CELL // 2, row * CELL + CELL // 2


def bubble_colour_name(colour):
    for name, tint in BUBBLE_COLOURS.items():
        if close_to(colour, tint):
            return name
    return None


def built_file(relative_path, build_folder=None):
    """A file or folder that the build made beside the game binary, or in build_folder."""
    return os.path.join(build_folder or os.path.dirname(game_binary()), relative_path)


class XServer:
    """A private Xvfb on a display number that the server picks itself. Extra arguments go to
    Xvfb; monitors are RandR 1.5 monitors declared once it answers, each as the arguments of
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


class XorgServer(XServer):
    """A real Xorg with the dummy video driver, whose outputs DUMMY0, DUMMY1 and so on stand as
    monitors do on a desk. outputs are (mode, left, top, primary) in that order. The layout is
    in the configuration, so the screen starts out spanning them all: this driver keeps the
    screen's first size whatever xrandr asks later."""

    def __init__(self, outputs):
        width = max(MODE_SIZES[mode][0] + left for mode, left, _, _ in outputs)
        height = max(MODE_SIZES[mode][1] + top for mode, _, top, _ in outputs)
        super().__init__("%dx%dx24" % (width, height))
        self.outputs = outputs

    def configuration(self):
        monitors = ""
        outputs = ""
        for index, (mode, left, top, primary) in enumerate(self.outputs):
            outputs += '    Option "Monitor-DUMMY%d" "monitor%d"\n' % (index, index)
            monitors += XORG_MONITOR % {"index": index, "mode": mode, "modeline": MODELINES[mode],
                                        "left": left, "top": top,
                                        "primary": "true" if primary else "false"}
        return XORG_DUMMY % {"outputs": outputs, "monitors": monitors, "width": self.size[0],
                             "height": self.size[1]}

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
    """Openbox on a server, as on a player's desktop: it frames, places and closes windows."""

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


def picture_argb(path):
    """A picture's pixels as X's icon property holds them: one 0xAARRGGBB number each."""
    size = subprocess.run([CONVERT, path, "-format", "%w %h", "info:"], check=True,
                          stdout=subprocess.PIPE, text=True).stdout.split()
    rgba = subprocess.run([CONVERT, path, "-depth", "8", "rgba:-"], check=True,
                          stdout=subprocess.PIPE).stdout
    pixels = [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]
              for i in range(0, len(rgba), 4)]
    return int(size[0]), int(size[1]), pixels


_fixture_cache = None


def _fixture_master():
    """One folder of every asset the game reads, made once per run and copied for each test."""
    global _fixture_cache
    if _fixture_cache is None:
        folder = tempfile.mkdtemp(prefix="quorvane-fixture-")
        for path, (colour, size) in IMAGE_PATHS.items():
            make_image(os.path.join(folder, path), colour, size)
        for path in SOUND_PATHS:
            make_sound(os.path.join(folder, path))
        _fixture_cache = folder
        atexit.register(shutil.rmtree, folder, True)
    return _fixture_cache


def make_image(path, colour, size=32):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([CONVERT, "-size", "%dx%d" % (size, size), "xc:" + hex_colour(colour),
                    "PNG32:" + path], check=True)


def make_sound(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([SOX, "-n", "-r", "22050", "-c", "1", "-b", "16", path, "synth", "0.05",
                    "sine", "440"], check=True)


def make_assets(folder, without=(), images=None):
    """Fills folder/Assets with the fixture, leaving out the paths in without and drawing the
    paths in images ({path: (colour, size)}) in their own colours."""
    shutil.copytree(os.path.join(_fixture_master(), "Assets"), os.path.join(folder, "Assets"))
    for path in without:
        os.remove(os.path.join(folder, path))
    for path, (colour, size) in (images or {}).items():
        make_image(os.path.join(folder, path), colour, size)


def empty_fontconfig(folder):
    """A fontconfig file that names no font folder, so no font matches at all."""
    cache = os.path.join(folder, "fontconfig-cache")
    os.makedirs(cache, exist_ok=True)
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w") as config:
        config.write("<fontconfig><cachedir>%s</cachedir></fontconfig>\n" % cache)
    return path


class Frame:
    """A picture of the window's contents."""

    def __init__(self, data, width, height):
        self.data = data
        self.width = width
        self.height = height

    def pixel(self, x, y):
        # A 24-bit ZPixmap holds 32 bits per pixel, blue first.
        index = (y * self.width + x) * 4
        blue, green, red = self.data[index], self.data[index + 1], self.data[index + 2]
        return red, green, blue

    def points(self, left, top, right, bottom, step=1):
        """The pixels of the rectangle (right and bottom included), every step-th one each way."""
        return [(x, y) for y in range(top, bottom + 1, step) for x in range(left, right + 1, step)]

    def count(self, left, top, right, bottom, matches, step=1):
        """How many of the rectangle's pixels satisfy matches."""
        return sum(1 for x, y in self.points(left, top, right, bottom, step)
                   if matches(self.pixel(x, y)))

    def share(self, left, top, right, bottom, colour, tolerance=40, step=4):
        """The part of the rectangle's pixels, sampled every step pixels, close to colour."""
        points = self.points(left, top, right, bottom, step)
        hits = sum(1 for x, y in points if close_to(self.pixel(x, y), colour, tolerance))
        return hits / len(points)

    def face(self):
        """The number in the file name of the face the mood character shows, or None."""
        for number, colour in FACE_COLOURS.items():
            if self.share(*NPC_AREA, colour, tolerance=8) > 0.95:
                return number
        return None

    def cell_colour(self, row, column):
        """The bubble colour shown at the centre of a cell, or None."""
        return bubble_colour_name(self.pixel(*cell_centre(row, column)))

    def filled_rows(self):
        """The rows, from the top, whose nine cells all show a bubble."""
        rows = 0
        while rows < ROWS and all(self.cell_colour(rows, c) for c in range(COLUMNS)):
            rows += 1
        return rows

    def player_columns(self):
        """The columns whose cell in the bottom band is mostly the player's colour."""
        top = (ROWS - 1) * CELL
        return [c for c in range(COLUMNS)
                if self.share(c * CELL, top, c * CELL + CELL - 1, top + CELL - 1, PLAYER_COLOUR)
                > 0.9]

    def save(self, path):
        """Writes the frame as a PNG through ImageMagick, for a person to look at."""
        rgb = bytearray()
        for index in range(0, len(self.data), 4):
            rgb += bytes((self.data[index + 2], self.data[index + 1], self.data[index]))
        subprocess.run([CONVERT, "-size", "%dx%d" % (self.width, self.height), "-depth", "8",
                        "rgb:-", path], input=bytes(rgb), check=True)


class GameRun:
    """One run of the real game in its own working folder on a given X server."""

    def __init__(self, folder, server, env=None):
        self.folder = folder
        self.server = server
        self.extra_env = env or {}
        self.process = None
        self.window = None
        self.window_id = None
        self.connection = None
        self.stderr_path = os.path.join(folder, "stderr.txt")

    def environment(self):
        env = dict(os.environ)
        env.update(self.server.environment())
        env.update(SILENT_SOUND)
        env.update(self.extra_env)
        return env

    def start(self):
        with open(self.stderr_path, "wb") as stderr:
            self.process = subprocess.Popen(game_command(), cwd=self.folder,
                                            env=self.environment(), stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=stderr)
        return self

    def stderr(self):
        with open(self.stderr_path, "r", errors="replace") as stderr:
            return stderr.read()

    def stderr_lines(self):
        return self.stderr().splitlines()

    def failed_on_display(self):
        return self.process.poll() is not None and X_DISPLAY_FAILURE in self.stderr()

    def _find_window(self):
        if self.process.poll() is not None:
            return "exited"
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                 "^%s$" % WINDOW_TITLE], env=self.environment(),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ids = [int(found) for found in result.stdout.split()]
        if len(ids) > 1:
            ids = self._without_frames(ids)
        return ids[0] if ids else None

    def _without_frames(self, ids):
        """The windows that hold none of the others. Newer mutters draw the frame in a window
        of its own client, which carries the game's title too."""
        connection = connect(self.server.name)
        try:
            frames = set()
            for window_id in ids:
                window = connection.create_resource_object("window", window_id)
                root = window.query_tree().root
                while window != root:
                    window = window.query_tree().parent
                    frames.add(window.id)
            return [window_id for window_id in ids if window_id not in frames]
        finally:
            connection.close()

    def wait_for_window(self, timeout=10):
        found = wait_until(self._find_window, timeout, "the game's window")
        if found == "exited":
            raise AssertionError("the game exited with status %s before showing its window:\n%s"
                                 % (self.process.returncode, self.stderr()))
        self.window_id = found
        self.connection = connect(self.server.name)
        self.window = self.connection.create_resource_object("window", self.window_id)
        return self.window_id

    def xdotool(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.environment(),
                       check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def xdotool_output(self, *arguments):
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

    def hold(self, name, seconds):
        """Holds a key down, so the server's auto-repeat sends it again and again."""
        self.xdotool("keydown", name)
        try:
            time.sleep(seconds)
        finally:
            self.xdotool("keyup", name)

    def title(self):
        return self.xdotool_output("getwindowname", self.window_id).strip()

    def client_position(self):
        """The absolute position of the window's client area, without the manager's frame."""
        fields = {}
        output = subprocess.run(["xwininfo", "-id", str(self.window_id)], env=self.environment(),
                                check=True, stdout=subprocess.PIPE, text=True).stdout
        for line in output.splitlines():
            name, _, value = line.strip().partition(":")
            fields[name] = value.strip()
        return int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])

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
        for line in self.xdotool_output("getwindowgeometry", "--shell", self.window_id).split():
            name, _, value = line.partition("=")
            fields[name] = value
        return int(fields["WIDTH"]), int(fields["HEIGHT"])

    def frame(self):
        image = self.window.get_image(0, 0, WINDOW_SIZE, WINDOW_SIZE, X.ZPixmap, 0xFFFFFFFF)
        return Frame(image.data, WINDOW_SIZE, WINDOW_SIZE)

    def wait_for_frame(self, condition, timeout, what):
        """Polls frames until condition(frame) holds, and returns that frame."""
        def check():
            self.assert_running()
            frame = self.frame()
            return frame if condition(frame) else None
        return wait_until(check, timeout, what)

    def running(self):
        return self.process.poll() is None

    def assert_running(self):
        if not self.running():
            raise AssertionError("the game ended with status %s:\n%s"
                                 % (self.process.returncode, self.stderr()))

    def request_close(self):
        request_close(self.connection, self.window)

    def wait_for_exit(self, timeout=10):
        wait_until(lambda: self.process.poll() is not None, timeout, "the game to exit")
        return self.process.returncode

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.connection is not None:
            self.connection.close()
            self.connection = None


def request_close(connection, window):
    """Sends the close request the way a window manager does: WM_DELETE_WINDOW."""
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    connection.flush()


def start_game(folder, server, env=None, started=None):
    """Starts the game in folder and waits for its window. started(run) is called for every
    run begun, so the caller can stop it whatever happens."""
    return _with_one_retry(folder, server, env, started, lambda run: run.wait_for_window())


def run_to_exit(folder, server, env=None, timeout=10, started=None):
    """Starts the game in folder and waits for it to end by itself."""
    return _with_one_retry(folder, server, env, started, lambda run: run.wait_for_exit(timeout))


# One connection in many fails right after the server is ready, so a run that could not open the
# display is started once more.
def _with_one_retry(folder, server, env, started, wait):
    for attempt in range(2):
        run = GameRun(folder, server, env).start()
        if started is not None:
            started(run)
        try:
            wait(run)
        except AssertionError:
            run.stop()
            if attempt == 1 or not run.failed_on_display():
                raise
            continue
        if attempt == 1 or not run.failed_on_display():
            return run
    raise AssertionError("unreachable")


class GameTestCase(unittest.TestCase):
    """Gives each test its own X server and working folder, and cleans both up."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="quorvane-e2e-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.server = self.start_server(SCREEN)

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

    def assert_closes_cleanly(self, game):
        """Sends the close request and expects the game to end with status 0."""
        game.request_close()
        self.assertEqual(game.wait_for_exit(), 0, game.stderr())

    def save_frame(self, frame, name):
        """Keeps a screenshot where QUORVANE_E2E_SHOTS points, for a person to look at."""
        folder = os.environ.get("QUORVANE_E2E_SHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            frame.save(os.path.join(folder, name + ".png"))
