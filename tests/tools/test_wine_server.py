"""The Wine tests' search for wineserver, in made-up file trees laid out as Debian's Wine
packages lay theirs out."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))

from quorvane_harness.wine import wineserver  # noqa: E402

MULTIARCH = "usr/lib/x86_64-linux-gnu/wine"


class WineServerTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="quorvane-wine-tree-")
        self.addCleanup(shutil.rmtree, self.root)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def program(self, relative, link_to=None):
        path = self.path(relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if link_to:
            os.symlink(self.path(link_to), path)
        else:
            with open(path, "w") as written:
                written.write("#!/bin/sh\n")
            os.chmod(path, 0o755)
        return path

    def environ(self, **extra):
        return dict({"PATH": self.path("usr/bin")}, **extra)

    def test_where_the_server_is_found(self):
        # Each case lays out a tree and names the file that must be found in it.
        cases = [
            ("Debian 12: on the PATH, before Wine's own folders",
             [("usr/lib/wine/wineserver", None), ("usr/bin/wineserver", "usr/lib/wine/wineserver"),
              ("usr/bin/wine", None)], {}, "usr/bin/wineserver"),
            ("Debian unstable: only in the multiarch library folder, wine a script on the PATH",
             [("usr/bin/wine-stable", None), ("usr/bin/wine", "usr/bin/wine-stable"),
              (MULTIARCH + "/wine", None), (MULTIARCH + "/wineserver", None)], {},
             MULTIARCH + "/wineserver"),
            ("beside the real wine that a link on the PATH leads to",
             [("opt/wine/bin/wine", None), ("opt/wine/bin/wineserver", None),
              ("usr/bin/wine", "opt/wine/bin/wine"), (MULTIARCH + "/wineserver", None)], {},
             "opt/wine/bin/wineserver"),
            ("the older library folder",
             [("usr/bin/wine", None), ("usr/lib/wine/wineserver", None)], {},
             "usr/lib/wine/wineserver"),
            ("WINESERVER before anything else",
             [("usr/bin/wineserver", None), ("elsewhere/my-server", None)],
             {"WINESERVER": "elsewhere/my-server"}, "elsewhere/my-server"),
        ]
        for name, tree, extra, expected in cases:
            with self.subTest(name):
                self.setUp()
                for relative, link_to in tree:
                    self.program(relative, link_to)
                extra = {key: self.path(value) for key, value in extra.items()}
                self.assertEqual(wineserver(self.environ(**extra), self.root),
                                 self.path(expected))

    def test_a_missing_server_says_where_it_looked(self):
        cases = [
            ("no server anywhere", [("usr/bin/wine", None)], {},
             ["WINESERVER is not set", self.path("usr/bin"), self.path("usr/lib/wine")]),
            ("a file that is no program", [], {"WINESERVER": self.path("nothing")},
             ["WINESERVER names %s" % self.path("nothing")]),
        ]
        for name, tree, extra, words in cases:
            with self.subTest(name):
                for relative, link_to in tree:
                    self.program(relative, link_to)
                with self.assertRaises(FileNotFoundError) as raised:
                    wineserver(self.environ(**extra), self.root)
                for word in words:
                    self.assertIn(word, str(raised.exception))


if __name__ == "__main__":
    unittest.main()
