"""What the build cannot see of the layers. Each layer of src/ is a library whose headers are
found as "layer/Name.h" only by the targets that link it, so an include against the layers'
direction already fails to compile; a relative path that climbs out of a folder would get past
that. The layout needs no window and no game state, so it takes nothing from SFML but colours,
and only the SFML layer asks which SFML version it is built against. Every folder of code is
read, recursively."""

import os
import re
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
            if not path.startswith(SFML_LAYER + os.sep):
                with self.subTest(file=path):
                    self.assertIsNone(SFML_VERSION_TEST.search(read(path)))

    def test_the_layout_needs_no_window_and_no_more_of_sfml_than_colours(self):
        for path in sources([LAYOUT]):
            for included in SFML_INCLUDE.findall(read(path)):
                with self.subTest(file=path, include=included):
                    self.assertIn(included, LAYOUT_SFML)
