#!/usr/bin/python3
"""The installed game: its file layout, its desktop metadata, its launcher and its Debian package.

The game finds its Assets relative to the working directory, so what matters most is that the
launcher starts it inside the installed data folder from wherever the player is.

Runs with /usr/bin/python3, which sees Debian's python3-xlib, and drives the game with the
end-to-end harness in tests/e2e.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import quorvane_e2e as e2e  # noqa: E402

# Where only the background shows in the first seconds of a game: the board's rows 5 to 10,
# below the first three rows of bubbles and above the player. The rest of the window depends on
# the sizes of the pictures, which the art is free to choose.
BACKGROUND_AREA = (0, 320, 575, 699)
# The background is drawn unscaled and untinted, so the window shows its very pixels.
TOLERANCE = 8
SHOWN_SHARE = 0.95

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


def background_points(step=4):
    left, top, right, bottom = BACKGROUND_AREA
    return [(x, y) for y in range(top, bottom + 1, step) for x in range(left, right + 1, step)]


class Picture:
    """A PNG file's pixels, read through ImageMagick."""

    def __init__(self, png):
        self.width = int(run(["identify", "-format", "%w", png]).stdout)
        self.data = run([e2e.CONVERT, png, "-depth", "8", "rgb:-"], text=False, check=True).stdout

    def pixel(self, x, y):
        index = (y * self.width + x) * 3
        return tuple(self.data[index:index + 3])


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


class RunningGame(e2e.GameTestCase):
    """The launcher of an install in its own prefix, started from the test's own empty folder."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="quorvane-run-")
        cls.prefix = os.path.join(cls.scratch, "game prefix")
        install(cls.prefix, cls.prefix)
        # The harness starts whatever QUORVANE_BINARY names: here the installed launcher.
        cls.launcher = mock.patch.dict(
            os.environ, {"QUORVANE_BINARY": os.path.join(cls.prefix, "bin/quorvane")})
        cls.launcher.start()
        background = os.path.join(cls.prefix, "share/quorvane/Assets/Background.png")
        cls.background = Picture(background)

    @classmethod
    def tearDownClass(cls):
        cls.launcher.stop()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def background_share(self, frame):
        points = background_points()
        shown = sum(1 for x, y in points
                    if e2e.close_to(frame.pixel(x, y), self.background.pixel(x, y), TOLERANCE))
        return shown / len(points)

    def test_launcher_starts_the_game_with_its_art_from_any_folder(self):
        # The window of a game that misses its art is cleared to black; that must not pass.
        black = sum(1 for x, y in background_points()
                    if e2e.close_to(self.background.pixel(x, y), (0, 0, 0), TOLERANCE))
        self.assertLess(black / len(background_points()), 1 - SHOWN_SHARE,
                        f"the background is black in {BACKGROUND_AREA}; choose another area")

        game = self.start_game()
        self.assertEqual(game.geometry(), (e2e.WINDOW_SIZE, e2e.WINDOW_SIZE))
        frame = game.wait_for_frame(lambda f: self.background_share(f) >= SHOWN_SHARE, 5,
                                    "the installed background art in the window")
        self.save_frame(frame, "installed-game")
        self.assert_closes_cleanly(game)
        self.assertEqual(e2e.game_lines(game.stderr()), [], "an installed asset was not found")

    def test_launcher_passes_the_games_failure_through(self):
        # Without any font the game fails its one fatal load.
        game = self.run_to_exit({"FONTCONFIG_FILE": e2e.empty_fontconfig(self.folder)})
        self.assertEqual(game.process.returncode, 1, game.stderr())
        self.assertIn(e2e.FONT_FAILURE, game.stderr())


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
