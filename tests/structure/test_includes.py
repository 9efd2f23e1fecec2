"""The project's own includes run one way only: the game shell, then the board, then the
entities, then the shared layout and the SFML layer. The asset generator uses the layout and no
game code, and the layout needs no window and no game state, so every part can include it. Only
the SFML layer asks which SFML version it is built against."""

import os
import re
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SFML_INCLUDE = re.compile(r'^\s*#\s*include\s+<(SFML/[^>]+)>', re.MULTILINE)
SFML_VERSION_TEST = re.compile(r"\bSFML_VERSION_(MAJOR|MINOR|PATCH)\b")
CODE_FOLDERS = ["src", "tools", "tests", "bench"]
SFML_LAYER = os.path.join("src", "compat")

# For each folder, the folders of src/ that its files may include from. A file may always
# include its neighbours by their bare names.
ALLOWED = {
    "src/compat": {"compat"},
    "src/layout": {"layout"},
    "src/entities": {"compat", "layout", "entities"},
    "src/board": {"compat", "layout", "entities", "board"},
    "src/main": {"compat", "layout", "entities", "board", "main"},
    "tools": {"compat", "layout"},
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

    def test_only_the_sfml_layer_tells_the_versions_apart(self):
        for folder in CODE_FOLDERS:
            for directory, _, names in os.walk(os.path.join(ROOT, folder)):
                relative = os.path.relpath(directory, ROOT)
                for name in sorted(names):
                    path = os.path.join(relative, name)
                    if name.endswith((".h", ".cpp")) and not relative.startswith(SFML_LAYER):
                        with self.subTest(file=path):
                            self.assertIsNone(SFML_VERSION_TEST.search(read(path)))

    def test_the_layout_needs_no_window_and_no_more_of_sfml_than_colours(self):
        for path in sources("src/layout"):
            for included in SFML_INCLUDE.findall(read(path)):
                with self.subTest(file=path, include=included):
                    self.assertIn(included, LAYOUT_SFML)


if __name__ == "__main__":
    unittest.main()
