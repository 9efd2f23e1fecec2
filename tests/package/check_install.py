#!/usr/bin/python3
"""The installed game: its file layout, its desktop metadata, its launcher and its Debian package.

The game finds its Assets relative to the working directory, so what matters most is that the
launcher starts it inside the installed data folder from wherever the player is.

Runs with /usr/bin/python3, which sees Debian's python3-xlib for the window's close request.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X, display as xdisplay
from Xlib.protocol import event as xevent

WINDOW_SIZE = 768
# Where only the background shows in the first seconds of a game: the board's rows 5 to 10,
# below the first three rows of bubbles and above the player. The rest of the window depends on
# the sizes of the pictures, which the art is free to choose.
BACKGROUND_AREAS = [(0, 320, 576, 380)]
GAME_ERRORS = ["Error while loading", "Error loading", "Failed to load font"]

args = None


def run(command, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    return subprocess.run(command, **kwargs)


def install(destination, prefix, destdir=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir is not None:
        env["DESTDIR"] = destdir
    result = run([args.cmake, "--install", args.build_dir, "--prefix", prefix], env=env)
    if result.returncode != 0:
        raise AssertionError(f"install into {destination} failed:\n{result.stdout}{result.stderr}")


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def expected_layout():
    """Every file the installed game owns, relative to the prefix."""
    assets = os.path.join(args.build_dir, "Assets")
    layout = {os.path.join("share/quorvane/Assets", f) for f in files_under(assets)}
    layout |= {
        "bin/quorvane",
        "libexec/quorvane/quorvane",
        "share/applications/quorvane.desktop",
        "share/metainfo/io.github.quorvane.Quorvane.metainfo.xml",
    }
    layout |= {f"share/icons/hicolor/{n}x{n}/apps/quorvane.png" for n in (64, 128, 256)}
    return layout


def rgb_area(png, area):
    x, y, w, h = area
    result = subprocess.run(
        ["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
        capture_output=True,
    )
    if result.returncode != 0 or len(result.stdout) != w * h * 3:
        return None
    return result.stdout


def share_of_matching_pixels(shot, picture, tolerance=24):
    matching = 0
    for i in range(0, len(shot), 3):
        if all(abs(shot[i + c] - picture[i + c]) <= tolerance for c in range(3)):
            matching += 1
    return matching / (len(shot) // 3)


class Xserver:
    """A private Xvfb on a free display, so parallel runs never meet."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                chunk = reader.read(1)
                if not chunk:
                    raise AssertionError("Xvfb ended before naming its display")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.connection = xdisplay.Display(self.name)

    def close(self):
        self.connection.close()
        self.process.terminate()
        self.process.wait(timeout=10)

    def find_window(self, game, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and game.poll() is None:
            found = run(["xdotool", "search", "--onlyvisible", "--name", "^Quorvane$"],
                        env=dict(os.environ, DISPLAY=self.name))
            if found.stdout.split():
                return int(found.stdout.split()[0])
            time.sleep(0.02)
        return None

    def request_close(self, window_id):
        """The ICCCM close request, the only close that the game reports as a closed window."""
        window = self.connection.create_resource_object("window", window_id)
        protocols = self.connection.intern_atom("WM_PROTOCOLS")
        delete = self.connection.intern_atom("WM_DELETE_WINDOW")
        message = xevent.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])
        )
        window.send_event(message, event_mask=X.NoEventMask)
        self.connection.flush()


class InstalledGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="quorvane-install-")
        cls.stage = os.path.join(cls.scratch, "stage")
        install(cls.stage, "/usr", destdir=cls.stage)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def private_prefix(self, name):
        # A space in the path catches a launcher that forgets its quotes.
        prefix = os.path.join(self.scratch, name, "game prefix")
        install(prefix, prefix)
        return prefix

    def elsewhere(self):
        return tempfile.mkdtemp(dir=self.scratch, prefix="player-folder-")

    def test_staged_install_holds_exactly_the_game(self):
        staged = files_under(os.path.join(self.stage, "usr"))
        expected = expected_layout()
        self.assertEqual(sorted(staged - expected), [], "installed but not part of the game")
        self.assertEqual(sorted(expected - staged), [], "part of the game but not installed")
        for program in ("bin/quorvane", "libexec/quorvane/quorvane"):
            self.assertTrue(os.access(os.path.join(self.stage, "usr", program), os.X_OK), program)

    def test_entry_points_name_the_final_paths_not_the_staging_folder(self):
        for entry in ("bin/quorvane", "share/applications/quorvane.desktop"):
            with self.subTest(entry=entry):
                with open(os.path.join(self.stage, "usr", entry)) as f:
                    text = f.read()
                self.assertIn("/usr/share/quorvane", text)
                self.assertNotIn(self.stage, text)
        with open(os.path.join(self.stage, "usr/bin/quorvane")) as f:
            self.assertIn("/usr/libexec/quorvane/quorvane", f.read())

    def test_desktop_entry_starts_the_launcher_in_the_data_folder(self):
        with open(os.path.join(self.stage, "usr/share/applications/quorvane.desktop")) as f:
            keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(keys["Exec"], "quorvane")
        self.assertEqual(keys["Path"], "/usr/share/quorvane")
        self.assertEqual(keys["Icon"], "quorvane")
        self.assertEqual(keys["Terminal"], "false")
        self.assertEqual(keys["Categories"].split(";")[:2], ["Game", "ArcadeGame"])

    def test_desktop_metadata_validates(self):
        share = os.path.join(self.stage, "usr/share")
        metainfo = os.path.join(share, "metainfo/io.github.quorvane.Quorvane.metainfo.xml")
        checks = [
            ["desktop-file-validate", os.path.join(share, "applications/quorvane.desktop")],
            ["appstreamcli", "validate", "--no-net", metainfo],
            # Also finds the desktop entry that the metainfo names as its launchable.
            ["appstreamcli", "validate-tree", "--no-net", self.stage],
        ]
        for command in checks:
            with self.subTest(check=command[0:2]):
                result = run(command)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertNotIn("W:", result.stdout)
        with open(metainfo) as f:
            self.assertIn(f'<release version="{args.version}"', f.read())

    def test_icons_have_their_theme_sizes(self):
        for size in (64, 128, 256):
            icon = f"{self.stage}/usr/share/icons/hicolor/{size}x{size}/apps/quorvane.png"
            with self.subTest(size=size):
                result = run(["identify", "-format", "%m %wx%h", icon])
                self.assertEqual(result.stdout, f"PNG {size}x{size}")

    def test_launcher_reports_what_is_missing(self):
        cases = [
            ("share/quorvane/Assets", "data folder"),
            ("libexec/quorvane/quorvane", "the game"),
        ]
        for removed, message in cases:
            with self.subTest(removed=removed):
                prefix = self.private_prefix("missing-" + removed.replace("/", "-"))
                target = os.path.join(prefix, removed)
                if os.path.isdir(target):
                    shutil.rmtree(target)
                else:
                    os.remove(target)
                # No display: a game that starts anyway aborts with a different status.
                env = dict(os.environ, DISPLAY="")
                result = run([os.path.join(prefix, "bin/quorvane")], cwd=self.elsewhere(), env=env)
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(message, lines[0])
                self.assertIn(target, lines[0])


class RunningGame(unittest.TestCase):
    """The launcher of an install in its own prefix, started from an unrelated folder."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="quorvane-run-")
        cls.prefix = os.path.join(cls.scratch, "game prefix")
        install(cls.prefix, cls.prefix)
        cls.player_folder = os.path.join(cls.scratch, "player folder")
        os.mkdir(cls.player_folder)
        cls.xserver = Xserver()

    @classmethod
    def tearDownClass(cls):
        cls.xserver.close()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def start(self, extra_env=None):
        env = dict(os.environ, DISPLAY=self.xserver.name, ALSOFT_DRIVERS="null")
        env.update(extra_env or {})
        return subprocess.Popen(
            [os.path.join(self.prefix, "bin/quorvane")], cwd=self.player_folder, env=env,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        )

    def finish(self, game, timeout=10):
        try:
            _, stderr = game.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            game.kill()
            _, stderr = game.communicate()
            self.fail("the game did not end: " + stderr)
        return game.returncode, stderr

    def wait_for_background(self, window_id, shot, timeout=5.0):
        """Screenshots until the first frame shows the background art; the best shares found."""
        background = os.path.join(self.prefix, "share/quorvane/Assets/Background.png")
        pictures = [rgb_area(background, area) for area in BACKGROUND_AREAS]
        for area, picture in zip(BACKGROUND_AREAS, pictures):
            self.assertIsNotNone(picture, "the installed background cannot be read")
            # An all-black area would match the cleared window of a game without its art.
            self.assertTrue(any(value > 32 for value in picture),
                            f"the background is black in {area}; choose other areas")
        shares = [0.0] * len(BACKGROUND_AREAS)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            taken = run(["import", "-window", str(window_id), shot],
                        env=dict(os.environ, DISPLAY=self.xserver.name))
            if taken.returncode == 0:
                shots = [rgb_area(shot, area) for area in BACKGROUND_AREAS]
                if all(s is not None for s in shots):
                    shares = [share_of_matching_pixels(s, p) for s, p in zip(shots, pictures)]
                    if min(shares) >= 0.95:
                        break
            time.sleep(0.05)
        return shares

    def test_launcher_starts_the_game_with_its_art_from_any_folder(self):
        game = self.start()
        window_id = self.xserver.find_window(game)
        if window_id is None:
            returncode, stderr = self.finish(game)
            self.fail(f"no game window; status {returncode}: {stderr}")
        geometry = run(["xdotool", "getwindowgeometry", "--shell", str(window_id)],
                       env=dict(os.environ, DISPLAY=self.xserver.name)).stdout
        shares = self.wait_for_background(window_id, os.path.join(self.scratch, "shot.png"))
        self.xserver.request_close(window_id)
        returncode, stderr = self.finish(game)

        self.assertIn(f"WIDTH={WINDOW_SIZE}\nHEIGHT={WINDOW_SIZE}", geometry)
        for area, share in zip(BACKGROUND_AREAS, shares):
            self.assertGreaterEqual(share, 0.95, f"the background art is not shown in {area}")
        self.assertEqual(returncode, 0, stderr)
        for error in GAME_ERRORS:
            self.assertNotIn(error, stderr, "an installed asset was not found")

    def test_launcher_passes_the_games_failure_through(self):
        # A fontconfig that knows no fonts leaves the game without its font, its one fatal load.
        config = os.path.join(self.scratch, "no-fonts.conf")
        with open(config, "w") as f:
            f.write(f"<fontconfig><cachedir>{self.scratch}/fc-cache</cachedir></fontconfig>\n")
        game = self.start({"FONTCONFIG_FILE": config})
        returncode, stderr = self.finish(game)
        self.assertEqual(returncode, 1, stderr)
        self.assertIn("Failed to load font", stderr)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="quorvane-deb-")
        result = run([args.cpack, "-G", "DEB", "-B", cls.scratch,
                      "--config", os.path.join(args.build_dir, "CPackConfig.cmake")])
        if result.returncode != 0:
            raise AssertionError("cpack failed:\n" + result.stdout + result.stderr)
        architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.package = os.path.join(cls.scratch, f"quorvane_{args.version}_{architecture}.deb")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "--field", self.package, name]).stdout.strip()

    def test_package_is_named_and_described_for_apt(self):
        self.assertTrue(os.path.isfile(self.package), os.listdir(self.scratch))
        for name, value in [("Package", "quorvane"), ("Version", args.version),
                            ("Section", "games")]:
            with self.subTest(field=name):
                self.assertEqual(self.field(name), value)
        self.assertRegex(self.field("Maintainer"), r"^[^<]+ <[^>]+@[^>]+>$")

    def test_package_depends_on_the_font_and_the_libraries_it_links(self):
        depends = [d.strip().split(" ")[0] for d in self.field("Depends").split(",")]
        self.assertIn("fonts-comic-neue", depends)
        for library in ("libsfml-graphics", "libsfml-window", "libsfml-audio", "libsfml-system",
                        "libfontconfig1"):
            with self.subTest(library=library):
                self.assertTrue(any(d.startswith(library) for d in depends), depends)

    def test_package_holds_the_installed_layout_under_usr(self):
        listing = run(["dpkg-deb", "--contents", self.package]).stdout.splitlines()
        packaged = set()
        for line in listing:
            # The path is the sixth column and may itself hold spaces.
            columns = line.split(None, 5)
            if columns[0].startswith("-"):
                packaged.add(columns[5])
        expected = {"./usr/" + f for f in expected_layout()}
        self.assertEqual(sorted(packaged ^ expected), [])

    def test_packaged_launcher_starts_the_game_in_usr_share(self):
        unpacked = os.path.join(self.scratch, "unpacked")
        run(["dpkg-deb", "--extract", self.package, unpacked], check=True)
        with open(os.path.join(unpacked, "usr/bin/quorvane")) as f:
            launcher = f.read()
        self.assertIn("'/usr/share/quorvane'", launcher)
        self.assertIn("'/usr/libexec/quorvane/quorvane'", launcher)
        self.assertNotIn(self.scratch, launcher)


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--version", required=True)
    args, rest = parser.parse_known_args()
    args.build_dir = os.path.abspath(args.build_dir)
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
