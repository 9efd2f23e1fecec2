"""The project's own includes run one way only: the game shell, then the board, then the
entities, then the shared layout. The asset generator uses the layout and no game code, and the
layout needs no window and no game state, so every part can include it."""

import os
import re
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SFML_INCLUDE = re.compile(r'^\s*#\s*include\s+<(SFML/[^>]+)>', re.MULTILINE)

# For each folder, the folders of src/ that its files may include from. A file may always
# include its neighbours by their bare names.
ALLOWED = {
    "src/layout": {"layout"},
    "src/entities": {"layout", "entities"},
    "src/board": {"layout", "entities", "board"},
    "src/main": {"layout", "entities", "board", "main"},
    "tools": {"layout"},
}
# All that the layout takes from SFML.
LAYOUT_SFML = {"SFML/Graphics/Color.hpp"}


def sources(folder):
    for name in sorted(os.listdir(os.path.join(ROOT, folder))):
        if name.endswith((".h", ".cpp")):
            yield os.path.join(folder, name)


def read(path):
    with open(os.path.join(ROOT, path)) as source:
        return source.read()


class IncludeDirectionTest(unittest.TestCase):
    def test_each_folder_includes_only_from_the_layers_below_it(self):
        for folder, allowed in ALLOWED.items():
            for path in sources(folder):
                for included in PROJECT_INCLUDE.findall(read(path)):
                    layer = included.split("/")[0] if "/" in included else None
                    with self.subTest(file=path, include=included):
                        if layer is None:
                            self.assertTrue(os.path.exists(os.path.join(ROOT, folder, included)),
                                            "not a neighbour")
                        else:
                            self.assertIn(layer, allowed, "an include that runs upward")

    def test_the_layout_needs_no_window_and_no_more_of_sfml_than_colours(self):
        for path in sources("src/layout"):
            for included in SFML_INCLUDE.findall(read(path)):
                with self.subTest(file=path, include=included):
                    self.assertIn(included, LAYOUT_SFML)


if __name__ == "__main__":
    unittest.main()
