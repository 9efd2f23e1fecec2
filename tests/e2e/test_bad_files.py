"""Every image and sound the game reads, missing, damaged or replaced by what is no file (a
folder, a FIFO, a link to /dev/zero): the game names the file as its rules say (or stays silent
where they say so), keeps running, and exits with status 0 when closed. Hostile files fail the
same way and cost no memory: pictures whose headers claim far more than their role shows or
whose data inflates to far more than their headers say or makes the image library repeat its
work, sounds whose headers claim hours, that the sound library's WAV reader would divide by zero
on or that OpenAL would refuse with lines of its own, and the bubble picture swapped while the
game starts. Honest OGG and FLAC sounds under the WAV names load. Also the whole Assets folder missing, the game
started by its path or a link from another folder, and no font at all.

The cases run side by side, each with its own X server and working folder.
"""

import concurrent.futures
import os
import random
import re
import shutil
import struct
import tempfile
import time
import unittest

from quorvane_harness import facts, hostile
from quorvane_harness.build import copy_built_assets, game_binary
from quorvane_harness.displays import XServer
from quorvane_harness.fixtures import make_assets, no_font
from quorvane_harness.game import run_to_exit, start_game

# How long each game runs before the close request: two rows come in meanwhile (each playing the
# row sound), and a grab and a throw show and use the held preview bubble.
RUN_SECONDS = 1.5
PARALLEL_CASES = min(8, os.cpu_count() or 1)
# How much more memory than a start with good files a lying sound header may cost.
MEMORY_MARGIN = 10 * 1024 * 1024
# ...and a hostile picture or sound: refused before it is decoded, it costs next to nothing,
# where decoded any of them costs a gigabyte or more.
HOSTILE_MEMORY_MARGIN = 64 * 1024 * 1024
# A file is read whole before it is judged, so a background may cost its file beside: at most
# its role's limit, 82 MiB.
BACKGROUND_FILE_MARGIN = 90 * 1024 * 1024
# What OpenAL writes when it refuses a sound buffer; the game refuses such a sound first.
OPENAL_REFUSAL = re.compile(r"AL_INVALID|alBufferData")


# For each file, the lines its failure writes: {line: (fewest, most)}, most None for no limit.
# Every bubble loads its own copy of the bubble image: the first row's nine and the preview at
# start-up, and nine more with every row. The face images and the row sound fail silently; the
# mood character's own picture is also the neutral face, so that file is reported once, by the
# character.
FAILURE_LINES = {path: {} for path in facts.FACE_IMAGES + [facts.ROW_SOUND]}
FAILURE_LINES.update({
    facts.BUBBLE_IMAGE: {facts.texture_failure(facts.BUBBLE_IMAGE): (10, None)},
    facts.PLAYER_IMAGE: {facts.texture_failure(facts.PLAYER_IMAGE): (1, 1)},
    facts.FACE_IMAGES[facts.FACE.neutral]: {
        facts.texture_failure(facts.FACE_IMAGES[facts.FACE.neutral]): (1, 1)},
    facts.BACKGROUND: {facts.PICTURE_FAILURE: (1, 1)},
    facts.GAME_OVER_BANNER: {facts.PICTURE_FAILURE: (1, 1)},
    facts.BURST_SOUND: {facts.sound_failure(facts.BURST_SOUND): (1, 1)},
})


def copy_good_assets(folder):
    """The Assets folder that the build makes beside the game, or the harness's stand-ins when
    there is none: cutting a real picture or sound in half is the likelier damage."""
    if not copy_built_assets(folder):
        make_assets(folder)


def remove(path):
    os.remove(path)


def empty(path):
    open(path, "wb").close()


def cut_in_half(path):
    with open(path, "rb") as original:
        data = original.read()
    with open(path, "wb") as cut:
        cut.write(data[:len(data) // 2])


def random_bytes(path):
    size = os.path.getsize(path)
    noise = random.Random(path).randbytes(size)
    with open(path, "wb") as damaged:
        damaged.write(noise)


def replaced(make):
    """A damage that puts something else in the file's place."""
    def damage(path):
        os.remove(path)
        make(path)
    return damage


# Neither may block the game or keep it reading: a FIFO with no writer, and a device without end.
DAMAGES = {"missing": remove, "empty": empty, "cut in half": cut_in_half,
           "random bytes": random_bytes, "a folder": replaced(os.mkdir),
           "a FIFO": replaced(os.mkfifo),
           "a link to /dev/zero": replaced(lambda path: os.symlink("/dev/zero", path))}


def lying_sound(path):
    """A 244-byte PCM WAV whose data chunk claims 0xFFFFFFE0 bytes, about 4 GiB of samples."""
    fmt = struct.pack("<HHIIHH", 1, 1, 44100, 88200, 2, 16)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data"
            + struct.pack("<I", 0xFFFFFFE0) + bytes(200))
    with open(path, "wb") as sound:
        sound.write(b"RIFF" + struct.pack("<I", len(body)) + body)


class Case:
    """A damage done to a fresh copy of the assets, and what the game must write and answer.
    A case with an expected status other than 0 runs to its end without a close request."""

    def __init__(self, name, damage=None, expected=None, env=None, expected_status=0,
                 command=None, memory_checked=False, memory_margin=MEMORY_MARGIN,
                 meanwhile=None, forbidden=None):
        self.name = name
        self.damage = damage
        # Makes, from the folder, what goes on while the game runs: started just before the
        # game, stopped once it has ended.
        self.meanwhile = meanwhile
        # Lines that must not be written, of the libraries' own.
        self.forbidden = forbidden
        self.expected = expected or {}
        self.env = env or (lambda folder: {})
        self.expected_status = expected_status
        # Makes the command that starts the game in the folder; the binary under test by default.
        self.command = command or (lambda folder: None)
        # Whether the game's peak memory must stay near that of a start with good files, and
        # how near.
        self.memory_checked = memory_checked
        self.memory_margin = memory_margin


def file_cases():
    cases = []
    for path, expected in FAILURE_LINES.items():
        for kind, damage in DAMAGES.items():
            cases.append(Case("%s %s" % (path, kind),
                              lambda folder, path=path, damage=damage:
                              damage(os.path.join(folder, path)),
                              expected))
    return cases


def lying_sound_cases():
    return [Case("%s claiming 4 GiB of samples" % path,
                 lambda folder, path=path: lying_sound(os.path.join(folder, path)),
                 FAILURE_LINES[path], memory_checked=True)
            for path in facts.SOUNDS]


def hostile_cases():
    """Pictures and a sound of a few kilobytes that stand for gigabytes, and WAVs without a
    format that the sound library can divide by: each is refused before anything decodes it."""
    cases = [Case("%s, %s" % (path, shape),
                  lambda folder, path=path, size=size:
                  hostile.write_png(os.path.join(folder, path), *size),
                  FAILURE_LINES[path], memory_checked=True, memory_margin=HOSTILE_MEMORY_MARGIN)
             for path, shape, size in hostile.huge_pictures()]
    cases.append(Case("%s with 4 GiB of samples in a sparse file" % facts.BURST_SOUND,
                      lambda folder: hostile.write_sparse_wav(
                          os.path.join(folder, facts.BURST_SOUND), hostile.HUGE_SOUND_BYTES),
                      FAILURE_LINES[facts.BURST_SOUND], memory_checked=True,
                      memory_margin=HOSTILE_MEMORY_MARGIN))
    for path in facts.SOUNDS:
        for shape, data in hostile.unreadable_wavs().items():
            cases.append(Case("%s with %s" % (path, shape),
                              lambda folder, path=path, data=data:
                              hostile.write_bytes(os.path.join(folder, path), data),
                              FAILURE_LINES[path]))
        for shape, data in hostile.unplayable_wavs().items():
            cases.append(Case("%s claiming %s" % (path, shape),
                              lambda folder, path=path, data=data:
                              hostile.write_bytes(os.path.join(folder, path), data),
                              FAILURE_LINES[path], forbidden=OPENAL_REFUSAL))
    return cases


def work_bomb_cases():
    """Pictures honest in size whose data would make the image library repeat its work for
    seconds at every load: each is refused before it is decoded, costing no more than its file."""
    return [Case("%s, %s" % (path, shape),
                 lambda folder, path=path, write=write: write(os.path.join(folder, path)),
                 FAILURE_LINES[path], memory_checked=True,
                 memory_margin=HOSTILE_MEMORY_MARGIN + (BACKGROUND_FILE_MARGIN
                                                        if path == facts.BACKGROUND else 0))
            for path, shape, write in hostile.work_bombs()]


def swapped_file_case():
    """The bubble picture renamed back and forth while the game starts between one slow to check
    and a 16000x16000 one: what is checked is what is decoded, so every bubble's load fails or
    is of the file it checked, and the game neither crashes nor grows."""
    return Case("%s swapped while the game starts" % facts.BUBBLE_IMAGE,
                expected={facts.texture_failure(facts.BUBBLE_IMAGE): (0, None)},
                meanwhile=hostile.swapped_bubble, memory_checked=True,
                memory_margin=HOSTILE_MEMORY_MARGIN)


def other_format_cases():
    """The sound library reads a sound by its bytes, not its name: honest OGG Vorbis and FLAC
    under the WAV names load, and nothing is written."""
    return [Case("%s in %s" % (path, kind),
                 lambda folder, path=path, extension=extension:
                 hostile.write_sound_as(os.path.join(folder, path), extension))
            for path in facts.SOUNDS for kind, extension in hostile.OTHER_FORMATS.items()]


def good_files_case():
    """Every file as the build made it: the peak memory the lying sounds are measured against."""
    return Case("good files", memory_checked=True)


def game_copy(folder, with_assets):
    """A copy of the game binary in a folder of its own below folder, with the test's Assets
    moved beside it or without any; the working folder then has none."""
    home = os.path.join(folder, "game")
    os.makedirs(home)
    binary = os.path.join(home, os.path.basename(game_binary()))
    shutil.copy2(game_binary(), binary)
    if with_assets:
        shutil.move(os.path.join(folder, "Assets"), os.path.join(home, "Assets"))
    else:
        shutil.rmtree(os.path.join(folder, "Assets"))
    return binary


def linked_copy(folder):
    """The game through a link in a folder of links, as in ~/bin."""
    links = os.path.join(folder, "bin")
    os.makedirs(links)
    link = os.path.join(links, "quorvane")
    os.symlink(game_copy(folder, True), link)
    return link


def no_assets_case():
    """Without the folder every file fails at once: the lines of all single failures together.
    The binary stands where it has no Assets beside it either."""
    expected = {}
    for lines in FAILURE_LINES.values():
        for line, (fewest, most) in lines.items():
            old_fewest, old_most = expected.get(line, (0, 0))
            expected[line] = (old_fewest + fewest,
                              None if most is None or old_most is None else old_most + most)
    return Case("no Assets folder", expected=expected,
                command=lambda folder: [game_copy(folder, False)])


def elsewhere_cases():
    """Started from a folder without Assets, the game reads those beside its binary."""
    return [Case("started by its path from another folder",
                 command=lambda folder: [game_copy(folder, True)]),
            Case("started through a link from another folder",
                 command=lambda folder: [linked_copy(folder)])]


def no_font_case():
    return Case("no font", expected={facts.FONT_FAILURE: (1, 1)},
                env=no_font,
                expected_status=1)


class Outcome:
    def __init__(self):
        self.status = None
        self.stderr = ""
        self.peak_memory = None
        self.ran_until_closed = False
        self.title = None
        self.problem = None


def play(case):
    """Runs one case from start to exit and says what happened."""
    outcome = Outcome()
    folder = tempfile.mkdtemp(prefix="quorvane-bad-files-")
    server = None
    run = None
    meanwhile = None
    try:
        copy_good_assets(folder)
        if case.damage is not None:
            case.damage(folder)
        command = case.command(folder)
        server = XServer().start()
        if case.meanwhile is not None:
            meanwhile = case.meanwhile(folder).start()
        env = case.env(folder)
        if case.expected_status != 0:
            run = run_to_exit(folder, server, env, command=command)
            outcome.status = run.process.returncode
        else:
            run = start_game(folder, server, env, command=command)
            run.focus()
            time.sleep(RUN_SECONDS / 2)
            run.key("Down")
            time.sleep(RUN_SECONDS / 4)
            run.key("Up")
            time.sleep(RUN_SECONDS / 4)
            outcome.ran_until_closed = run.running()
            outcome.title = run.title()
            outcome.peak_memory = run.peak_memory()
            run.request_close()
            outcome.status = run.wait_for_exit()
        outcome.stderr = run.stderr()
    except Exception as error:  # reported by the case's own subtest
        outcome.problem = "%s: %s" % (type(error).__name__, error)
        if run is not None:
            outcome.stderr = run.stderr()
    finally:
        if run is not None:
            run.stop()
        if meanwhile is not None:
            meanwhile.stop()
        if server is not None:
            server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return outcome


class BadFilesTest(unittest.TestCase):
    def test_each_bad_file_is_reported_as_the_rules_say_and_the_game_goes_on(self):
        self.assertCountEqual(FAILURE_LINES, facts.IMAGES + facts.SOUNDS,
                              "every file the game reads has its rule")
        good = good_files_case()
        cases = ([good] + file_cases() + lying_sound_cases() + hostile_cases()
                 + work_bomb_cases() + [swapped_file_case()] + other_format_cases() + elsewhere_cases() + [no_assets_case(), no_font_case()])
        with concurrent.futures.ThreadPoolExecutor(PARALLEL_CASES) as pool:
            outcomes = list(pool.map(play, cases))
        normal_peak = outcomes[cases.index(good)].peak_memory
        for case, outcome in zip(cases, outcomes):
            with self.subTest(case=case.name):
                self.check(case, outcome)
                if case.memory_checked:
                    self.assertLessEqual(outcome.peak_memory, normal_peak + case.memory_margin,
                                         "peak memory in bytes, against %d with good files"
                                         % normal_peak)

    def check(self, case, outcome):
        report = "\n--- standard error ---\n" + outcome.stderr
        self.assertIsNone(outcome.problem, report)
        if case.expected_status == 0:
            self.assertTrue(outcome.ran_until_closed, "the game ended by itself" + report)
            self.assertEqual(outcome.title, facts.WINDOW_TITLE, report)
        self.assertEqual(outcome.status, case.expected_status, report)
        if case.forbidden is not None:
            self.assertFalse([line for line in outcome.stderr.splitlines()
                              if case.forbidden.search(line)], report)
        written = facts.game_lines(outcome.stderr)
        for line in sorted(set(written) | set(case.expected)):
            fewest, most = case.expected.get(line, (0, 0))
            count = written.count(line)
            self.assertGreaterEqual(count, fewest, "%r written %d times" % (line, count) + report)
            if most is not None:
                self.assertLessEqual(count, most, "%r written %d times" % (line, count) + report)
