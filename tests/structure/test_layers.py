"""The layers. Each layer of src/ is a library whose headers are found as "layer/Name.h" only by
the targets that link it, so an include against the layers' direction fails to compile: every
header of every layer is tried with the compile command of each layer's own sources, which
QUORVANE_COMPILE_COMMANDS names (ctest sets it). What the build cannot see is read from the
code: a relative path that climbs out of a folder would get past the layers; the layout needs no
window and no game state, so it takes nothing from SFML but colours; and only the SFML layer asks
which SFML version it is built against. Every folder of code is read, recursively."""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CODE_FOLDERS = ["src", "art", "tests", "bench"]
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SFML_INCLUDE = re.compile(r'^\s*#\s*include\s+<(SFML/[^>]+)>', re.MULTILINE)
SFML_VERSION_TEST = re.compile(r"\bSFML_VERSION_(MAJOR|MINOR|PATCH)\b")
LAYOUT = os.path.join("src", "layout")
SFML_LAYER = os.path.join("src", "compat")
# All that the layout takes from SFML.
LAYOUT_SFML = {"SFML/Graphics/Color.hpp"}
# The layers whose headers a layer's sources may include: its own and those below it. The layout
# is headers only and has no sources of its own.
LAYERS = ["main", "board", "entities", "assets", "platform", "layout", "compat"]
SEEN = {
    "main": {"main", "board", "entities", "assets", "platform", "layout", "compat"},
    "board": {"board", "entities", "assets", "layout", "compat"},
    "entities": {"entities", "assets", "layout", "compat"},
    # The guarded loads ask the platform what stands at a path, and hand on only SFML's types.
    "assets": {"assets", "platform", "layout", "compat"},
    "platform": {"platform", "layout"},
    "compat": {"compat"},
}
# The one file outside the SFML layer that tells the versions apart: the tests build key events,
# which SFML 2 and 3 make in different forms and the game itself never makes.
TESTS_SFML_SHIM = os.path.join("tests", "support", "KeyPress.cpp")
PLATFORM = os.path.join("src", "platform")
PLATFORM_TEST = re.compile(r"\b(_WIN32|_WIN64|__linux__|__unix__|__APPLE__)\b")
COMPILE_COMMANDS = "QUORVANE_COMPILE_COMMANDS"


def sources(folders=CODE_FOLDERS):
    """Every C++ file below the folders, relative to the repository."""
    for folder in folders:
        for directory, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(directory, name), ROOT)


def read(path):
    with open(os.path.join(ROOT, path)) as source:
        return source.read()


class LayerTest(unittest.TestCase):
    def test_no_include_climbs_out_of_its_folder(self):
        for path in sources():
            for included in PROJECT_INCLUDE.findall(read(path)):
                with self.subTest(file=path, include=included):
                    self.assertNotIn("..", included.split("/"))

    def test_only_the_sfml_layer_tells_the_versions_apart(self):
        for path in sources():
            if not path.startswith(SFML_LAYER + os.sep) and path != TESTS_SFML_SHIM:
                with self.subTest(file=path):
                    self.assertIsNone(SFML_VERSION_TEST.search(read(path)))

    def test_only_the_platform_layer_tells_the_platforms_apart(self):
        for path in sources(["src", "art", "bench"]):
            if not path.startswith(PLATFORM + os.sep):
                with self.subTest(file=path):
                    self.assertIsNone(PLATFORM_TEST.search(read(path)))

    def test_the_layout_needs_no_window_and_no_more_of_sfml_than_colours(self):
        for path in sources([LAYOUT]):
            for included in SFML_INCLUDE.findall(read(path)):
                with self.subTest(file=path, include=included):
                    self.assertIn(included, LAYOUT_SFML)


def layer_command(entries, layer):
    """The compile command of one of the layer's sources, as a list of arguments that preprocess
    another file: the same compiler, include folders and definitions, without its own source
    and output."""
    folder = os.path.join(ROOT, "src", layer) + os.sep
    entry = next(entry for entry in entries if entry["file"].startswith(folder))
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    kept, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in ("-o", "-c"):
            skip = True
        elif argument != entry["file"]:
            kept.append(argument)
    return entry["directory"], kept


def preprocess(directory, command, included):
    """Whether a file that includes this header alone preprocesses, and what the compiler said."""
    with tempfile.TemporaryDirectory() as scratch:
        probe = os.path.join(scratch, "probe.cpp")
        with open(probe, "w") as source:
            source.write('#include "%s"\n' % included)
        run = subprocess.run(command + ["-E", "-o", os.devnull, probe], cwd=directory,
                             capture_output=True, text=True)
    return run.returncode == 0, run.stderr


@unittest.skipUnless(os.environ.get(COMPILE_COMMANDS), COMPILE_COMMANDS + " names no build")
class IncludeTest(unittest.TestCase):
    def test_a_layer_includes_its_own_headers_and_those_below_and_no_others(self):
        with open(os.environ[COMPILE_COMMANDS]) as commands:
            entries = json.load(commands)
        headers = ["%s/%s" % (layer, name) for layer in LAYERS
                   for name in sorted(os.listdir(os.path.join(ROOT, "src", layer, "include", layer)))
                   if name.endswith(".h")]
        tries = [(layer, header) for layer in SEEN for header in headers]
        commands = {layer: layer_command(entries, layer) for layer in SEEN}
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            results = pool.map(lambda attempt: preprocess(*commands[attempt[0]], attempt[1]),
                               tries)
            for (layer, header), (compiled, said) in zip(tries, results):
                with self.subTest(layer=layer, header=header):
                    if header.split("/")[0] in SEEN[layer]:
                        self.assertTrue(compiled, said)
                    else:
                        self.assertFalse(compiled, "%s sees %s" % (layer, header))
                        # Missing, and not failing for another reason.
                        self.assertIn(header, said)
