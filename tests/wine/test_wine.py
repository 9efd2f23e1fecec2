"""The Windows release under Wine, each case on its own Xvfb: the zip is unpacked into a fresh
folder, and the game runs from a copy of that folder, as after a double-click, in a throwaway
Wine prefix that holds a font at the game's fixed path. The unit tests, built for Windows, run in
the same prefix.

QUORVANE_WINDOWS_ZIP names the release zip, QUORVANE_WINDOWS_UNIT_TESTS the unit tests' exe, and
QUORVANE_WINE_FONT the font file to place at the game's fixed font path (by default Comic Neue,
from Debian's fonts-comic-neue). The game's facts come from the cross build that made the unit
tests, unless QUORVANE_FACTS names them.
"""

import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))

from quorvane_harness import facts  # noqa: E402
from quorvane_harness.displays import XServer, failed_on_display, with_one_retry  # noqa: E402
from quorvane_harness.fixtures import make_assets, no_sound_device  # noqa: E402
from quorvane_harness.game import GameTestCase  # noqa: E402
from quorvane_harness.play import (play_scoring_throw, score_area, text_mask,  # noqa: E402
                                   walk_and_wrap)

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
    path = os.environ.get(variable)
    if not path or not os.path.exists(path):
        raise unittest.SkipTest("%s names no file" % variable)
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
            subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=300)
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

    def remove_font(self):
        os.remove(self.font)

    def remove(self):
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, **self.environment),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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


class ReleaseTest(unittest.TestCase):
    def test_zip_holds_one_folder_with_the_game_its_assets_and_a_note(self):
        self.assertEqual(len(release.top_level), 1, release.top_level)
        self.assertTrue(re.fullmatch(r"quorvane-[0-9.]+-win64", release.top_level[0]))
        self.assertEqual(sorted(os.listdir(release.folder)),
                         ["Assets", "README.txt", "quorvane.exe"])
        with open(os.path.join(release.folder, "README.txt"), errors="replace") as note:
            self.assertIn("quorvane.exe", note.read())


class WineGameTest(GameTestCase):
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


for _case in CASES:
    setattr(WineGameTest, "test_" + _case.name,
            lambda self, case=_case: self.run_case(case))


class WindowsUnitTests(unittest.TestCase):
    def test_unit_tests_pass_under_wine(self):
        tests = required_path("QUORVANE_WINDOWS_UNIT_TESTS")
        server = XServer().start()
        self.addCleanup(server.stop)
        started = time.monotonic()

        def run_once(last):
            result = subprocess.run(["wine", tests, "--gtest_brief=1"],
                                    cwd=os.path.dirname(tests),
                                    env=dict(os.environ, DISPLAY=server.name),
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, text=True, errors="replace",
                                    timeout=UNIT_TESTS_TIMEOUT)
            return result, failed_on_display(result.returncode, result.stdout)
        result = with_one_retry(run_once)
        passed = re.search(r"\[  PASSED  \] (\d+) tests?", result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout[-20000:])
        self.assertIsNotNone(passed, result.stdout[-20000:])
        figure("%s unit tests passed in %.1f s" % (passed.group(1), time.monotonic() - started))
