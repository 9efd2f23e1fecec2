"""The Windows release under Wine, each case on its own Xvfb: the zip is unpacked into a fresh
folder, and the game runs from a copy of that folder, as after a double-click, in a throwaway
Wine prefix that holds a font at the game's fixed path. The unit tests, built for Windows, run in
the same prefix. The zip's texts are checked too, and its notices against the linker's map of
the exe.

QUORVANE_WINDOWS_ZIP names the release zip, QUORVANE_WINDOWS_LINK_MAP the linker's map of its
quorvane.exe, QUORVANE_WINDOWS_UNIT_TESTS the unit tests' exe (QUORVANE_WINDOWS_UNIT_TEST_FILTER
a --gtest_filter pattern for it), QUORVANE_WINDOWS_WINDOW_RECTS the
exe that says where Windows has a window, QUORVANE_WINDOWS_EXIT_CODE the exe that runs the game
and reports its exit code as Windows keeps it, and QUORVANE_WINE_FONT the font file to place at the
game's fixed font path (by default Comic Neue, from Debian's fonts-comic-neue). The game's facts
come from the cross build that made the unit tests, unless QUORVANE_FACTS names them.
"""

import collections
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))

from quorvane_harness import facts  # noqa: E402
from quorvane_harness.displays import XServer  # noqa: E402
from quorvane_harness.fixtures import make_assets, no_sound_device  # noqa: E402
from quorvane_harness.game import GameTestCase  # noqa: E402
from quorvane_harness.play import (play_scoring_throw, score_area, text_mask,  # noqa: E402
                                   walk_and_wrap)
from quorvane_harness.screens import OpenboxChecks, Screen  # noqa: E402
from quorvane_harness.wine import wineserver  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)
NOTICES_SCRIPT = os.path.join(ROOT, "packaging", "windows", "notices.py")
NOTICES = "THIRD-PARTY-NOTICES.txt"
# The notices' parts begin with a rule; their fields have headings of this width.
RULE = "=" * 80
HEADING_WIDTH = 12
DEFAULT_FONT = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"
# Wine's own start-up: no prompts for Mono or Gecko, and none of its debugging lines.
WINE_ENVIRONMENT = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
                    "WINEARCH": "win64"}
UNIT_TESTS_TIMEOUT = 600

release = None
prefix = None


def figure(text):
    """A measurement for the log: how long Wine took for what."""
    sys.stderr.write("wine figure: %s\n" % text)


def required_path(variable):
    """The file that the variable names; without the variable there is nothing to test, but a
    file it names must be there."""
    path = os.environ.get(variable)
    if not path:
        raise unittest.SkipTest("%s names no file" % variable)
    if not os.path.exists(path):
        raise AssertionError("%s names %s, which is missing" % (variable, path))
    return os.path.abspath(path)


class Release:
    """The zip, unpacked once into a fresh folder."""

    def __init__(self, zip_path):
        self.root = tempfile.mkdtemp(prefix="quorvane-release-")
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(self.root)
        self.top_level = sorted(os.listdir(self.root))
        self.folder = os.path.join(self.root, self.top_level[0])

    def copy_to(self, folder):
        """A copy of the release folder, for one game to run in and change."""
        copy = os.path.join(folder, "release")
        shutil.copytree(self.folder, copy)
        return copy

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class WinePrefix:
    """A Wine prefix made for this run alone, removed with its wineserver at the end."""

    def __init__(self, font):
        self.folder = tempfile.mkdtemp(prefix="quorvane-wine-")
        self.environment = dict(WINE_ENVIRONMENT, WINEPREFIX=self.folder)
        self.font_source = font

    def create(self):
        started = time.monotonic()
        server = XServer().start()
        try:
            env = dict(os.environ, DISPLAY=server.name, **self.environment)
            subprocess.run(["wineboot", "--init"], env=env, check=True, timeout=300,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            subprocess.run([wineserver(), "-w"], env=env, check=True, timeout=300)
        finally:
            server.stop()
        self.font = self.unix_path(facts.FONT)
        self.place_font()
        figure("a fresh prefix in %.1f s" % (time.monotonic() - started))

    def unix_path(self, windows_path):
        """Where a path on drive C stands in the prefix. Wine matches names regardless of case,
        so each folder that the prefix already has keeps its own spelling."""
        drive, _, rest = windows_path.partition(":/")
        path = os.path.join(self.folder, "drive_%s" % drive.lower())
        for name in rest.split("/"):
            existing = os.listdir(path) if os.path.isdir(path) else []
            path = os.path.join(path, next((e for e in existing if e.lower() == name.lower()),
                                           name))
        return path

    def place_font(self):
        os.makedirs(os.path.dirname(self.font), exist_ok=True)
        shutil.copyfile(self.font_source, self.font)

    def wait_for_server(self):
        """Waits for the prefix's wineserver to end, as it does a few seconds after its last
        program. While it runs it keeps the monitors and work area of the X server it started
        on, and a program on another X server would get those."""
        subprocess.run([wineserver(), "-w"], env=dict(os.environ, **self.environment),
                       check=True, timeout=60)

    def stop_server(self):
        """Stops the prefix's wineserver now, and every program still running on it, and waits
        until it has gone, so that no program joins it on its way out."""
        subprocess.run([wineserver(), "-k"], env=dict(os.environ, **self.environment),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for_server()

    def set_dpi(self, dpi):
        """Sets the desktop's DPI, as Windows' display settings set its scale, for the programs
        that the prefix's next server starts. Wine reads it as its server starts: the server
        that runs, with anything that an earlier row left on it, is stopped first, and the one
        that the change starts is awaited."""
        self.stop_server()
        result = subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                                 "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"],
                                env=dict(os.environ, **self.environment),
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError("setting the DPI to %d ended with status %d:\n%s"
                                 % (dpi, result.returncode, result.stdout))
        self.wait_for_server()

    def remove_font(self):
        os.remove(self.font)

    def remove(self):
        self.stop_server()
        shutil.rmtree(self.folder, ignore_errors=True)


def setUpModule():
    global release, prefix
    zip_path = required_path("QUORVANE_WINDOWS_ZIP")
    if not os.environ.get(facts.ENVIRONMENT):
        # The unit tests' exe stands in the tests folder of its build.
        unit_tests = required_path("QUORVANE_WINDOWS_UNIT_TESTS")
        facts.use_build_folder(os.path.dirname(os.path.dirname(unit_tests)))
    release = Release(zip_path)
    prefix = WinePrefix(os.environ.get("QUORVANE_WINE_FONT") or DEFAULT_FONT)
    prefix.create()
    os.environ.update(prefix.environment)
    os.environ["QUORVANE_LAUNCHER"] = "wine"
    os.environ["QUORVANE_EXIT_CODE_PROGRAM"] = required_path("QUORVANE_WINDOWS_EXIT_CODE")


def tearDownModule():
    if prefix is not None:
        prefix.remove()
    if release is not None:
        release.remove()


def title_and_size(test, game):
    test.assert_window(game)


def arrow_keys_walk(test, game):
    walk_and_wrap(game, 10)


def scoring_throw(test, game):
    game.focus()
    score, cheered = play_scoring_throw(game)
    test.assertNotEqual(text_mask(cheered, score_area()), score, "the score text")


def close_request(test, game):
    test.assert_closes_cleanly(game)


def one_line_for_the_missing_image(test, game):
    test.assert_plays_on_having_written(game, [facts.texture_failure(facts.PLAYER_IMAGE)],
                                        timeout=10)


def one_line_without_an_audio_device(test, game):
    # Three rows, each with its sound.
    test.assert_plays_on_having_written(game, [facts.NO_AUDIO_DEVICE], rows=3, timeout=10)


def no_audio_device(folder):
    """OpenAL through WASAPI, and under it Wine's own sound drivers finding no device."""
    return no_sound_device(folder, driver="wasapi")


def fatal_without_the_font(test, game):
    test.assert_fails_without_a_font(game)


# fixture: the harness's flat-coloured art in place of the release's Assets, so that pixels
# tell where the player stands; without: the facts' names of fixture files left out;
# runs_to_exit: the game is expected to end by itself; env: makes the game's extra environment
# in its folder.
Case = collections.namedtuple("Case", "name check fixture without font runs_to_exit env")
CASES = [
    Case("title_and_size", title_and_size, False, (), True, False, None),
    Case("arrow_keys_walk_and_wrap", arrow_keys_walk, True, (), True, False, None),
    Case("grab_and_scoring_throw", scoring_throw, True, (), True, False, None),
    Case("close_request_exits_zero", close_request, False, (), True, False, None),
    Case("missing_image_gives_one_line", one_line_for_the_missing_image, True,
         ("PLAYER_IMAGE",), True, False, None),
    Case("no_audio_device_gives_one_line", one_line_without_an_audio_device, False, (), True,
         False, no_audio_device),
    Case("no_font_is_fatal", fatal_without_the_font, False, (), False, True, None),
]


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as lists:
        return re.search(r"project\(Quorvane VERSION ([0-9.]+)", lists.read()).group(1)


def read_bytes(path):
    with open(path, "rb") as opened:
        return opened.read()


def crlf_text(data):
    """The text of a file whose every line ends in CR LF, or None if any line does not."""
    if data.count(b"\n") == 0 or data.count(b"\n") != data.count(b"\r\n"):
        return None
    return data.decode("utf-8").replace("\r\n", "\n")


def coff_symbols(exe):
    """The PE file's COFF symbol table: where it starts and how many symbols it holds."""
    data = read_bytes(exe)
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        raise AssertionError("%s is no PE file" % exe)
    return struct.unpack_from("<II", data, header + 4 + 8)


class ReleaseTest(unittest.TestCase):
    def test_zip_holds_one_folder_with_the_game_its_assets_licence_and_notes(self):
        name = "quorvane-%s-win64" % project_version()
        self.assertEqual(os.path.basename(os.environ["QUORVANE_WINDOWS_ZIP"]), name + ".zip")
        self.assertEqual(release.top_level, [name])
        self.assertEqual(sorted(os.listdir(release.folder)),
                         ["Assets", "LICENSE", "README.txt", NOTICES, "quorvane.exe"])

    def test_texts_have_windows_line_ends(self):
        with open(os.path.join(ROOT, "LICENSE")) as licence:
            game_licence = licence.read()
        checks = [
            ("README.txt", lambda text: self.assertIn("quorvane.exe", text)),
            ("README.txt", lambda text: self.assertIn("Quorvane %s " % project_version(), text)),
            ("README.txt", lambda text: self.assertIn(NOTICES, text)),
            ("LICENSE", lambda text: self.assertEqual(text, game_licence)),
            (NOTICES, lambda text: self.assertIn("quorvane.exe", text)),
        ]
        for name, check in checks:
            with self.subTest(name):
                text = crlf_text(read_bytes(os.path.join(release.folder, name)))
                self.assertIsNotNone(text, "%s has lines without CR LF" % name)
                check(text)

    def test_exe_is_stripped(self):
        self.assertEqual(coff_symbols(os.path.join(release.folder, "quorvane.exe")), (0, 0))


def notice_sections(text):
    """The notices' parts: title, the headed fields (heading to its lines) and the licence
    texts."""
    sections = []
    for part in text.split("\n" + RULE + "\n")[1:]:
        lines = part.split("\n")
        fields, heading, end = {}, None, 2
        for end in range(2, len(lines)):
            line = lines[end]
            if not line:
                break
            if not line[:HEADING_WIDTH].isspace():
                heading = line[:HEADING_WIDTH].strip()
                fields[heading] = []
            fields[heading].append(line[HEADING_WIDTH:])
        sections.append((lines[0], fields, "\n".join(lines[end:])))
    return sections


def linked_files(link_map):
    """Each archive and object that the linker took code from, by file name, leaving out the
    game's own, which are in the build folder beside the map."""
    build = os.path.dirname(os.path.abspath(link_map)) + os.sep
    with open(link_map, errors="replace") as opened:
        text = opened.read()
    members = text.split("Archive member included to satisfy reference by file (symbol)")[1]
    members = members.split("Discarded input sections")[0]
    paths = re.findall(r"^(\S+)\([^()\s]*\)$", members, re.MULTILINE)
    paths += re.findall(r"^LOAD (\S+\.o(?:bj)?)$", text, re.MULTILINE)
    return {os.path.basename(path) for path in paths
            if os.path.isabs(path) and not os.path.normpath(path).startswith(build)}


# A library, the mark in the linker's map that its code is in the exe, and words of its licence.
LIBRARIES = [
    ("SFML", r"sf::RenderWindow::", "Laurent Gomila"),
    ("glad", r"sf_glad_gl", "The Khronos Group Inc."),
    ("minimp3", r"\bmp3dec_decode_frame\b", "dedicated all copyright"),
    ("stb_image", r"\bstbi_load_from_memory\b", "Sean Barrett"),
    ("Vulkan headers", r"VulkanImplWin32", "Apache License"),
    ("FreeType", r"\bFT_Init_FreeType\b", "The FreeType Project"),
    ("FreeType's BDF driver", r"\bbdf_driver_class\b", "Francesco Zappa Nardelli"),
    ("FreeType's PCF driver", r"\bpcf_driver_class\b", "Francesco Zappa Nardelli"),
    ("FreeType's gzip module", r"\binflate_fast\b", "Jean-loup Gailly"),
    ("zlib", r"\bz_inflate\b", "Jean-loup Gailly"),
    ("libogg", r"\bogg_sync_init\b", "Xiph.org Foundation"),
    ("libvorbis", r"\bvorbis_synthesis\b", "Xiph.org Foundation"),
    ("FLAC", r"\bFLAC__stream_decoder_new\b", "Xiph.Org Foundation"),
    ("OpenAL Soft", r"\balcOpenDevice\b", "GNU LIBRARY GENERAL PUBLIC LICENSE"),
    ("PFFFT", r"\bpffft_new_setup\b", "Julien Pommier"),
    ("{fmt}", r"fmt::v\d+::", "Victor Zverovich"),
    ("GCC's runtime libraries", r"\b__gxx_personality_seh0\b", "GCC RUNTIME LIBRARY EXCEPTION"),
    ("winpthreads", r"\bpthread_create\b", "mingw-w64 project"),
    ("MinGW-w64 runtime", r"\bmainCRTStartup\b", "MinGW-w64 runtime licensing"),
]


# How a library built from Debian's source package tells which one: enough to rebuild it.
SOURCE_FIELD = (r"^Debian's source package \S+ \S+ \((bookworm|trixie)\), its upstream tarball"
                r" \S+\.orig\.tar\.\w+, SHA-256 [0-9a-f]{64}$")


class NoticesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.link_map = required_path("QUORVANE_WINDOWS_LINK_MAP")
        with open(cls.link_map, errors="replace") as opened:
            cls.map_text = opened.read()
        text = crlf_text(read_bytes(os.path.join(release.folder, NOTICES)))
        cls.sections = notice_sections(text or "")

    def section(self, title):
        found = [s for s in self.sections if s[0] == title or s[0].startswith(title + " ")]
        self.assertEqual(len(found), 1, "one part for %s in %s" % (
            title, [s[0] for s in self.sections]))
        return found[0]

    def test_every_file_linked_in_is_named(self):
        named = set()
        for _, fields, _ in self.sections:
            for line in fields.get("Linked in:", []):
                named.update(re.sub(r"\(.*?\)", "", word) for word in line.split())
        linked = linked_files(self.link_map)
        self.assertGreater(len(linked), 10, "the map names the libraries")
        self.assertEqual(sorted(linked - named), [])

    def test_each_library_inside_has_its_part_source_and_licence(self):
        for title, mark, words in LIBRARIES:
            with self.subTest(title):
                self.assertRegex(self.map_text, mark,
                                 "the map no longer shows %s: if it left the exe, drop it here"
                                 % title)
                _, fields, licence = self.section(title)
                self.assertTrue(fields.get("Source:") or fields.get("Debian:")
                                or fields.get("Part of:"), fields)
                self.assertIn(words, licence)

    def test_built_libraries_name_their_debian_source_package_and_tarball(self):
        for title in ["SFML", "FreeType", "libogg", "libvorbis", "FLAC", "OpenAL Soft"]:
            with self.subTest(title):
                source = " ".join(self.section(title)[1]["Source:"])
                self.assertRegex(source, SOURCE_FIELD)

    def test_something_linked_in_without_a_notice_fails_the_build(self):
        # A library that no component accounts for, and one that a component's name matches but
        # that Debian's Linux package owns: neither may pass unnoticed.
        linux_ogg = "/usr/lib/x86_64-linux-gnu/libogg.a"
        self.assertTrue(os.path.exists(linux_ogg), "libogg-dev, which test-windows.sh installs")
        cases = [("/opt/elsewhere/libmystery.a", "no component"), (linux_ogg, "libogg-dev")]
        for archive, reason in cases:
            with self.subTest(archive), tempfile.TemporaryDirectory() as folder:
                link_map = os.path.join(folder, "quorvane.map")
                with open(link_map, "w") as written:
                    written.write("Archive member included to satisfy reference by file (symbol)\n"
                                  "\n%s(member.o)\n%30s main.o (symbol)\n\n"
                                  "Discarded input sections\n" % (archive, ""))
                output = os.path.join(folder, NOTICES)
                result = subprocess.run([sys.executable, NOTICES_SCRIPT, link_map, os.devnull,
                                         "1.0", output], stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
                self.assertNotEqual(result.returncode, 0, result.stdout)
                self.assertIn(archive + "(member.o)", result.stdout)
                self.assertIn(reason, result.stdout)
                self.assertFalse(os.path.exists(output))


class OwnWineServer:
    """A test whose Wine programs start a wineserver of their own. The server and Wine's own
    programs (explorer, services, winedevice) stay a few seconds after the last game, and a game
    started in that time joined a server on its way out: "wine client error:0: recvmsg:
    Connection reset by peer" and status 1, or the game killed (-9) as the server ended under
    it. The server also keeps the monitors and work area of the X server it started on."""

    def setUp(self):
        prefix.wait_for_server()
        super().setUp()


class WineGameTest(OwnWineServer, GameTestCase):
    def run_case(self, case):
        self.folder = release.copy_to(self.folder)
        os.environ["QUORVANE_BINARY"] = os.path.join(self.folder, "quorvane.exe")
        if case.fixture:
            shutil.rmtree(os.path.join(self.folder, "Assets"))
            make_assets(self.folder, without=[getattr(facts, name) for name in case.without])
        if not case.font:
            prefix.remove_font()
            self.addCleanup(prefix.place_font)
        env = case.env(self.folder) if case.env else None
        started = time.monotonic()
        if case.runs_to_exit:
            game = self.run_to_exit(env=env, timeout=30)
        else:
            game = self.start_game(env=env)
            figure("%s: window after %.1f s" % (case.name, time.monotonic() - started))
        case.check(self, game)
        figure("%s: %.1f s" % (case.name, time.monotonic() - started))


    def test_assets_beside_the_exe_when_started_from_another_folder(self):
        release_folder = release.copy_to(self.folder)
        os.environ["QUORVANE_BINARY"] = os.path.join(release_folder, "quorvane.exe")
        self.folder = os.path.join(self.folder, "elsewhere")
        os.makedirs(self.folder)
        game = self.start_game()
        game.wait_for_frame(
            lambda f: all(f.shown_bubble(0, column) for column in range(facts.COLUMNS)), 10,
            "row 0 to show the release's bubbles")
        self.assertEqual(facts.game_lines(game.stderr()), [], "every file loads")
        self.assert_closes_cleanly(game)

    def test_a_folder_in_place_of_the_burst_sound_is_a_failed_load(self):
        self.folder = release.copy_to(self.folder)
        os.environ["QUORVANE_BINARY"] = os.path.join(self.folder, "quorvane.exe")
        sound = os.path.join(self.folder, facts.BURST_SOUND)
        os.remove(sound)
        os.mkdir(sound)
        game = self.start_game()
        self.assert_plays_on_having_written(game, [facts.sound_failure(facts.BURST_SOUND)],
                                            timeout=10)


for _case in CASES:
    setattr(WineGameTest, "test_" + _case.name,
            lambda self, case=_case: self.run_case(case))


# The DPI of a desktop at 100%, where a logical pixel is a device pixel.
DEFAULT_DPI = 96

# A laptop's screen with a taskbar-high panel at the bottom, which Wine hands the game as the
# primary monitor's work area.
SMALL_SCREEN = Screen("1280x720 with a 40 px panel at the bottom", [(1280, 720)], ("bottom", 40))
# A 4K monitor at the scales that Windows offers for it, and a dense laptop panel at 200%, where
# the window of 1536 fits, and fits no more above a taller panel.
SCALED_SCREENS = [
    Screen("3840x2160 at 100%", [(3840, 2160)], None),
    Screen("3840x2160 at 150%", [(3840, 2160)], None, 1.5),
    Screen("3840x2160 at 200%", [(3840, 2160)], None, 2),
    Screen("2560x1600 at 200%", [(2560, 1600)], None, 2),
    Screen("2560x1600 at 200% with a 96 px panel at the bottom", [(2560, 1600)], ("bottom", 96),
           2),
]


def windows_frame(environment):
    """The frame around the game's client area as Windows reports it, (left, right, top,
    bottom) in device pixels, or None while its window does not show. Wine reckons with a frame
    of its own metrics, which the window manager on the X side replaces with its own."""
    result = subprocess.run(["wine", required_path("QUORVANE_WINDOWS_WINDOW_RECTS"),
                             facts.WINDOW_TITLE], env=environment, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                            timeout=30)
    found = re.fullmatch(r"window (-?\d+) (-?\d+) (-?\d+) (-?\d+) "
                         r"client (-?\d+) (-?\d+) (\d+) (\d+)\n", result.stdout)
    if result.returncode != 0 or found is None:
        return None
    left, top, right, bottom, client_left, client_top, width, height = map(int, found.groups())
    return (client_left - left, right - client_left - width, client_top - top,
            bottom - client_top - height)


class WineScreensTest(OwnWineServer, OpenboxChecks, GameTestCase):
    """The rows under openbox, judged by the frame that Windows reports: it is the one that a
    Windows program can know and sizes its window by, and on Windows the one that is drawn."""

    desktop_name = "wine"
    # Under Wine the window moves twice once shown, at the size it showed at: seen from (314, 4)
    # to (314, 34), then to its place at (311, 2).
    moves_once_shown = 2

    @classmethod
    def tearDownClass(cls):
        prefix.set_dpi(DEFAULT_DPI)

    def setUp(self):
        super().setUp()
        self.folder = release.copy_to(self.folder)
        os.environ["QUORVANE_BINARY"] = os.path.join(self.folder, "quorvane.exe")
        shutil.rmtree(os.path.join(self.folder, "Assets"))
        make_assets(self.folder)

    def start_desktop(self, screen):
        prefix.set_dpi(round(DEFAULT_DPI * screen.scale))
        return super().start_desktop(screen)

    def frame_extents(self, game):
        return windows_frame(game.environment())

    def test_small_screen_with_a_panel_holds_the_whole_frame_and_plays(self):
        self.play_rows([SMALL_SCREEN])

    def test_scaled_desktops_give_the_window_in_logical_pixels_centred(self):
        self.play_rows(SCALED_SCREENS)


# Room for the window at 150% and not at 200%, so that the DPI change test sees both.
UNIT_TESTS_SCREEN = "2560x1440x24"


class WindowsUnitTests(OwnWineServer, unittest.TestCase):
    """The unit tests' exe, all of them, or those that QUORVANE_WINDOWS_UNIT_TEST_FILTER names
    as a --gtest_filter pattern."""

    def test_unit_tests_pass_under_wine(self):
        tests = required_path("QUORVANE_WINDOWS_UNIT_TESTS")
        server = XServer(UNIT_TESTS_SCREEN).start()
        self.addCleanup(server.stop)
        started = time.monotonic()
        command = ["wine", tests, "--gtest_brief=1"]
        if os.environ.get("QUORVANE_WINDOWS_UNIT_TEST_FILTER"):
            command.append("--gtest_filter=" + os.environ["QUORVANE_WINDOWS_UNIT_TEST_FILTER"])

        result = subprocess.run(command, cwd=os.path.dirname(tests),
                                env=dict(os.environ, DISPLAY=server.name),
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, errors="replace",
                                timeout=UNIT_TESTS_TIMEOUT)
        passed = re.search(r"\[  PASSED  \] (\d+) tests?", result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout[-20000:])
        self.assertIsNotNone(passed, result.stdout[-20000:])
        figure("%s unit tests passed in %.1f s" % (passed.group(1), time.monotonic() - started))
