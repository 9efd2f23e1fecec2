#!/usr/bin/python3
"""The installed game: its file layout, its desktop metadata, its launcher and its Debian package.

The game finds its Assets relative to the working directory, so what matters most is that the
launcher starts it inside the installed data folder from wherever the player is. The layout is
Debian's for games, and the package passes Debian's own checker.

Runs with /usr/bin/python3, which sees Debian's python3-xlib, and drives the game with the
harness in tests/quorvane_harness.
"""

import argparse
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from unittest import mock

from quorvane_harness import facts
from quorvane_harness.build import built_assets
from quorvane_harness.fixtures import no_font
from quorvane_harness.frames import Picture, close_to, points
from quorvane_harness.game import GameTestCase

# Where only the background shows in the first seconds of a game: the board's rows 5 to 10,
# below the first three rows of bubbles and a little above the player. The rest of the window
# depends on the sizes of the pictures, which the art is free to choose.
BACKGROUND_AREA = (0, 5 * facts.CELL, facts.BOARD_WIDTH - 1, facts.BOTTOM_ROW * facts.CELL - 5)
# The background is drawn unscaled and untinted, so the window shows its very pixels.
TOLERANCE = 8
SHOWN_SHARE = 0.95
REPOSITORY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
LAUNCHER = "games/quorvane"
GAME = "lib/games/quorvane/quorvane"
DATA = "share/games/quorvane"
DESKTOP_ENTRY = "share/applications/quorvane.desktop"
MANUAL = "share/man/man6/quorvane.6.gz"

# What the validators may report, and why; anything else fails. Each is a tag with the word
# that follows it.
# The project has no public homepage, so the metainfo names none.
HOMEPAGE_MISSING = ("url-homepage-missing", "")
# AppStream before 1.0 does not know the developer tag that 1.0 asks for.
DEVELOPER_TAG_UNKNOWN = ("unknown-tag", "developer")
# lintian's form of the missing homepage: it runs appstreamcli, which then fails on that warning.
LINTIAN_ACCEPTED = {"appstream-metadata-validation-failed"}
# An appstreamcli finding: its severity, where, its tag and the word after it.
APPSTREAM_ISSUE = re.compile(r"^\s*([EWIP]): (\S+) (\S+) ?(\S*)")

args = None


def scratch_folder(test_class, prefix):
    """A folder for a class's tests, removed after the last of them."""
    folder = tempfile.mkdtemp(prefix=prefix)
    test_class.addClassCleanup(shutil.rmtree, folder, True)
    return folder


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
    assets = built_assets(args.build_dir)
    if assets is None:
        raise AssertionError("the build in %s painted no Assets" % args.build_dir)
    layout = {os.path.join(DATA, "Assets", f) for f in files_under(assets)}
    layout |= {
        LAUNCHER,
        GAME,
        DESKTOP_ENTRY,
        MANUAL,
        "share/metainfo/io.github.quorvane.Quorvane.metainfo.xml",
        "share/doc/quorvane/copyright",
        "share/doc/quorvane/changelog.gz",
        # What the package checker is told of its one false alarm, with the reason.
        "share/lintian/overrides/quorvane",
    }
    layout |= {"share/" + icon for icon in facts.ICONS.values()}
    return layout


def desktop_keys(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def desktop_exec_argument(value):
    """Undoes the escapes of one quoted Exec argument: first a string's, then the quoting's."""
    value = value.replace("\\\\", "\\")
    if not (value.startswith('"') and value.endswith('"')):
        return value
    unquoted, escaped = "", False
    for character in value[1:-1]:
        if escaped or character != "\\":
            unquoted += character
            escaped = False
        else:
            escaped = True
    return unquoted.replace("%%", "%")


def appstream_version():
    found = re.search(r"(\d+)\.(\d+)", run(["appstreamcli", "--version"]).stdout)
    return (int(found.group(1)), int(found.group(2)))


def accepted_appstream_issues():
    accepted = {HOMEPAGE_MISSING}
    if appstream_version() < (1, 0):
        accepted.add(DEVELOPER_TAG_UNKNOWN)
    return accepted


def appstream_issues(output):
    """The findings of appstreamcli, as (severity, tag, word after the tag)."""
    issues = []
    for line in output.splitlines():
        found = APPSTREAM_ISSUE.match(line)
        if found:
            issues.append((found.group(1), found.group(3), found.group(4)))
    return issues


def read_installed(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt") as f:
        return f.read()


def background_points():
    return points(*BACKGROUND_AREA, step=4)


class InstalledGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = scratch_folder(cls, "quorvane-install-")
        cls.stage = os.path.join(cls.scratch, "stage")
        install(cls.stage, "/usr", destdir=cls.stage)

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
        for program in (LAUNCHER, GAME):
            self.assertTrue(os.access(os.path.join(self.stage, "usr", program), os.X_OK), program)

    def test_entry_points_name_the_final_paths_not_the_staging_folder(self):
        # What each one must name besides the data folder.
        entries = {LAUNCHER: ["/usr/" + GAME], DESKTOP_ENTRY: ["/usr/" + LAUNCHER],
                   MANUAL: ["/usr/" + LAUNCHER, "/usr/" + GAME]}
        for entry, paths in entries.items():
            with self.subTest(entry=entry):
                text = read_installed(os.path.join(self.stage, "usr", entry))
                for path in ["/usr/" + DATA] + paths:
                    self.assertIn(path, text)
                self.assertNotIn(self.stage, text)

    def test_desktop_entry_starts_the_launcher_in_the_data_folder(self):
        keys = desktop_keys(os.path.join(self.stage, "usr", DESKTOP_ENTRY))
        # A full path: /usr/games is not on every PATH, root's for one.
        self.assertEqual(keys["Exec"], "/usr/games/quorvane")
        self.assertEqual(keys["Path"], "/usr/share/games/quorvane")
        self.assertEqual(keys["Icon"], "quorvane")
        self.assertEqual(keys["Terminal"], "false")
        self.assertEqual(keys["Categories"].split(";")[:2], ["Game", "ArcadeGame"])

    def test_desktop_entry_quotes_and_escapes_an_unusual_launcher_path(self):
        # Each of these characters has its own escape in a quoted Exec argument.
        prefix = os.path.join(self.scratch, "desktop", 'game "prefix" $HOME `at` 100%')
        install(prefix, prefix)
        entry = os.path.join(prefix, DESKTOP_ENTRY)
        result = run(["desktop-file-validate", entry])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        exec_value = desktop_keys(entry)["Exec"]
        self.assertTrue(exec_value.startswith('"'), exec_value)
        self.assertEqual(desktop_exec_argument(exec_value), os.path.join(prefix, LAUNCHER))

    def test_desktop_metadata_validates(self):
        share = os.path.join(self.stage, "usr/share")
        metainfo = os.path.join(share, "metainfo/io.github.quorvane.Quorvane.metainfo.xml")
        result = run(["desktop-file-validate",
                      os.path.join(share, "applications/quorvane.desktop")])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        accepted = accepted_appstream_issues()
        checks = [
            ["appstreamcli", "validate", "--no-net", metainfo],
            # Also finds the desktop entry that the metainfo names as its launchable.
            ["appstreamcli", "validate-tree", "--no-net", self.stage],
        ]
        for command in checks:
            with self.subTest(check=command[0:2]):
                result = run(command)
                report = result.stdout + result.stderr
                issues = appstream_issues(result.stdout)
                unexpected = [i for i in issues if (i[1], i[2]) not in accepted]
                self.assertEqual(unexpected, [], report)
                # appstreamcli fails on any warning, the accepted one included.
                warned = any(severity in ("E", "W") for severity, _, _ in issues)
                self.assertEqual(result.returncode, 3 if warned else 0, report)
        with open(metainfo) as f:
            text = f.read()
        self.assertIn(f'<release version="{args.version}"', text)
        self.assertIn("<project_license>MIT</project_license>", text)

    def test_icons_have_their_theme_sizes(self):
        for size, path in facts.ICONS.items():
            icon = f"{self.stage}/usr/share/{path}"
            with self.subTest(size=size):
                result = run(["identify", "-format", "%m %wx%h", icon])
                self.assertEqual(result.stdout, f"PNG {size}x{size}")

    def test_launcher_reports_what_is_missing(self):
        cases = [
            (os.path.join(DATA, "Assets"), "data folder"),
            (GAME, "the game"),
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
                result = run([os.path.join(prefix, LAUNCHER)], cwd=self.elsewhere(), env=env)
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(message, lines[0])
                self.assertIn(target, lines[0])


class RunningGame(GameTestCase):
    """The launcher of an install in its own prefix, started from the test's own empty folder."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = scratch_folder(cls, "quorvane-run-")
        cls.prefix = os.path.join(cls.scratch, "game prefix")
        install(cls.prefix, cls.prefix)
        # The harness starts whatever QUORVANE_BINARY names: here the installed launcher.
        launcher = mock.patch.dict(
            os.environ, {"QUORVANE_BINARY": os.path.join(cls.prefix, LAUNCHER)})
        launcher.start()
        cls.addClassCleanup(launcher.stop)
        cls.background = Picture(os.path.join(cls.prefix, DATA, facts.BACKGROUND))

    def background_share(self, frame):
        points = background_points()
        shown = sum(1 for x, y in points
                    if close_to(frame.pixel(x, y), self.background.pixel(x, y), TOLERANCE))
        return shown / len(points)

    def test_launcher_starts_the_game_with_its_art_from_any_folder(self):
        # The window of a game that misses its art is cleared to black; that must not pass.
        black = sum(1 for x, y in background_points()
                    if close_to(self.background.pixel(x, y), (0, 0, 0), TOLERANCE))
        self.assertLess(black / len(background_points()), 1 - SHOWN_SHARE,
                        f"the background is black in {BACKGROUND_AREA}; choose another area")

        game = self.start_game()
        self.assert_window(game)
        frame = game.wait_for_frame(lambda f: self.background_share(f) >= SHOWN_SHARE, 5,
                                    "the installed background art in the window")
        self.save_frame(frame, "installed-game")
        # Desktops pair the window with the menu entry through its class.
        startup_class = desktop_keys(os.path.join(self.prefix, DESKTOP_ENTRY))["StartupWMClass"]
        self.assertEqual(game.window.get_wm_class()[1], startup_class)
        self.assert_closes_cleanly(game)
        self.assertEqual(facts.game_lines(game.stderr()), [], "an installed asset was not found")

    def test_launcher_passes_the_games_failure_through(self):
        # Without any font the game fails its one fatal load.
        self.assert_fails_without_a_font(self.run_to_exit(no_font(self.folder)))


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = scratch_folder(cls, "quorvane-deb-")
        result = run([args.cpack, "-G", "DEB", "-B", cls.scratch,
                      "--config", os.path.join(args.build_dir, "CPackConfig.cmake")])
        if result.returncode != 0:
            raise AssertionError("cpack failed:\n" + result.stdout + result.stderr)
        architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.package = os.path.join(cls.scratch, f"quorvane_{args.version}_{architecture}.deb")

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
                        "libfontconfig1", "libx11-6", "libxrandr2"):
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

    def unpacked(self, path):
        folder = os.path.join(self.scratch, "unpacked")
        if not os.path.isdir(folder):
            run(["dpkg-deb", "--extract", self.package, folder], check=True)
        return os.path.join(folder, path)

    def test_packaged_launcher_starts_the_game_in_its_data_folder(self):
        launcher = read_installed(self.unpacked("usr/" + LAUNCHER))
        self.assertIn("'/usr/share/games/quorvane'", launcher)
        self.assertIn("'/usr/lib/games/quorvane/quorvane'", launcher)
        self.assertNotIn(self.scratch, launcher)

    def test_debian_package_checker_finds_nothing(self):
        # -I and --pedantic show the informational and pedantic tags too.
        result = run(["lintian", "--pedantic", "-I", "--tag-display-limit", "0",
                      self.package])
        tags = [line for line in result.stdout.splitlines() if line[:3] in
                ("E: ", "W: ", "I: ", "P: ")]
        unexpected = [tag for tag in tags if tag.split()[2] not in LINTIAN_ACCEPTED]
        self.assertEqual(unexpected, [], result.stdout + result.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_packaged_game_is_hardened_and_stripped(self):
        game = self.unpacked("usr/" + GAME)
        dynamic = run(["readelf", "--dynamic", "--wide", game]).stdout
        segments = run(["readelf", "--segments", "--wide", game]).stdout
        sections = run(["readelf", "--sections", "--wide", game]).stdout
        symbols = run(["readelf", "--dyn-syms", "--wide", game]).stdout
        section_names = {line.split("]", 1)[1].split()[0] for line in sections.splitlines()
                         if line.strip().startswith("[") and "]" in line and
                         line.split("]", 1)[1].split()}
        checks = [
            ("position-independent", "DYN (Position-Independent Executable" in segments),
            ("read-only relocations", "GNU_RELRO" in segments),
            ("bound at start-up", "BIND_NOW" in dynamic),
            ("stack protector", "__stack_chk_fail" in symbols),
            ("no symbol table", ".symtab" not in section_names),
            ("no compiler comment", ".comment" not in section_names),
            ("no plain note", ".note" not in section_names),
        ]
        for what, holds in checks:
            with self.subTest(what):
                self.assertTrue(holds, dynamic + segments + sections)
        # glibc fortifies only the calls a source makes, so the flag itself is what shows.
        with open(os.path.join(args.build_dir, "compile_commands.json")) as f:
            commands = json.load(f)
        game_sources = [c for c in commands if "/src/" in c["file"]]
        self.assertNotEqual(game_sources, [])
        for command in game_sources:
            with self.subTest(source=command["file"]):
                self.assertIn("-D_FORTIFY_SOURCE=2", command["command"])

    def test_documents_name_the_licence_and_this_version(self):
        with open(os.path.join(REPOSITORY, "LICENSE")) as f:
            licence = f.read().split("\n")
        # The copyright file carries the licence text without its title and copyright line.
        self.assertTrue(licence[2].startswith("Copyright (c)"), licence[2])
        expected = "\n".join(licence[4:]).strip("\n")
        text = read_installed(self.unpacked("usr/share/doc/quorvane/copyright"))
        folded = text.split("License: Expat\n", 1)[1].rstrip("\n").split("\n")
        self.assertEqual("\n".join("" if line == " ." else line[1:] for line in folded), expected)
        changelog = read_installed(self.unpacked("usr/share/doc/quorvane/changelog.gz"))
        self.assertTrue(changelog.startswith(f"quorvane ({args.version}) "), changelog)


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
