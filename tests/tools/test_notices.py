"""The notices script of the Windows zip, on a small linker map of its own: a libogg and a
FreeType that "the build" made, with made-up source tarballs. No Debian package owns those
files, so the script asks dpkg nothing that this machine must have."""

import io
import os
import subprocess
import sys
import tarfile
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)
SCRIPT = os.path.join(ROOT, "packaging", "windows", "notices.py")
sys.path.insert(0, os.path.dirname(SCRIPT))

import notices  # noqa: E402

PREFIX = "/opt/quorvane-test-prefix/lib"
# The members of each archive, in the order the linker met them, some twice.
OGG_MEMBERS = ["framing.c.obj", "bitwise.c.obj", "framing.c.obj"]
FREETYPE_MEMBERS = ["ftbase.c.obj", "bdf.c.obj", "ftgzip.c.obj"]
OGG_LICENCE = "Copyright (c) 2002, Xiph.org Foundation\r\n\r\nRedistribution is fine.\r\n\r\n"
FREETYPE_FILES = {
    "LICENSE.TXT": "FreeType comes with two licences.\n",
    "docs/FTL.TXT": "The FreeType Project LICENSE\n",
    "src/base/fthash.c": "/*\n * Copyright 2000 Computing Research Labs\n *\n * Hash.\n */\n"
                         "#include <x>\n",
    "src/bdf/README": "BDF driver\n\nLicense\n*******\n\nBDF is free.\n\nCredits\n",
    "src/gzip/zlib.h": "/* zlib.h\n  Copyright (C) 1995 Gailly and Adler\n  Use it.\n"
                       "  The data format used by the zlib library is RFC 1950\n*/\n",
}


def link_map(build, ogg_members=OGG_MEMBERS):
    """A map in the linker's own layout: members pulled from archives, objects loaded on their
    own, and the game's objects, which the notices leave out."""
    lines = ["Archive member included to satisfy reference by file (symbol)", ""]
    for member in ogg_members:
        lines += ["%s/../lib/libogg.a(%s)" % (PREFIX, member),
                  "%30s CMakeFiles/quorvane.dir/src/Sound.cpp.obj (ogg_sync_init)" % ""]
    for member in FREETYPE_MEMBERS:
        lines += ["%s/libfreetype.a(%s)" % (PREFIX, member), "%30s ftinit.c.obj (FT_Init)" % ""]
    lines += ["%s/libgame.a(Board.cpp.obj)" % build, "%30s main.cpp.obj (board)" % "",
              "", "Discarded input sections", "",
              " .text  0x0 0x0 %s/libdiscarded.a(gone.c.obj)" % PREFIX, "",
              "LOAD CMakeFiles/quorvane.dir/src/main.cpp.obj",
              "LOAD %s/libgame.a" % build, ""]
    return "\n".join(lines)


def make_tarball(path, top, files):
    with tarfile.open(path, "w:gz") as archive:
        for name, text in files.items():
            data = text.encode()
            info = tarfile.TarInfo("%s/%s" % (top, name))
            info.size = len(data)
            archive.addfile(info, io.BytesIO(data))


class NoticesFixture(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="quorvane-notices-")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])
        self.build = os.path.join(self.folder, "build")
        os.makedirs(self.build)
        self.map = os.path.join(self.build, "quorvane.map")
        self.write(self.map, link_map(self.build))
        self.ogg = os.path.join(self.folder, "libogg_1.3.5.orig.tar.gz")
        make_tarball(self.ogg, "libogg-1.3.5", {"COPYING": OGG_LICENCE, "README": "no\n"})
        self.freetype = os.path.join(self.folder, "freetype_2.12.1.orig.tar.gz")
        make_tarball(self.freetype, "freetype-2.12.1", FREETYPE_FILES)
        self.sources = os.path.join(self.folder, "library-sources.txt")
        self.write(self.sources, self.source_lines())
        self.output = os.path.join(self.folder, "THIRD-PARTY-NOTICES.txt")

    def source_lines(self, ogg_patches="ogg-one.patch ogg-two.patch"):
        return ("ogg\tlibogg\tbookworm\t1.3.5\t1.3.5-3\t%s\t%s\n"
                "freetype\tfreetype\t=2.12.1+dfsg-5\t2.12.1\t2.12.1+dfsg-5\t%s\t\n"
                % (self.ogg, ogg_patches, self.freetype))

    def write(self, path, text):
        with open(path, "w") as written:
            written.write(text)

    def run_script(self):
        return subprocess.run([sys.executable, SCRIPT, self.map, self.sources, "1.2.3",
                               self.output], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True)

    def notices(self):
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.output, "rb") as read:
            return read.read()


class NoticesTest(NoticesFixture):
    def test_notices_of_a_small_map(self):
        data = self.notices()
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "Windows line ends only")
        text = data.decode().replace("\r\n", "\n")
        ogg = notices.sha256(self.ogg)
        freetype = notices.sha256(self.freetype)
        expected = ("Quorvane 1.2.3 for Windows: the libraries inside quorvane.exe\n\n"
                    + notices.PREAMBLE + "\n" + notices.RULE + "\nFreeType 2.12.1\n"
                    + notices.THIN + "\n"
                    "Linked in:  libfreetype.a\n"
                    "Source:     Debian's source package freetype 2.12.1+dfsg-5,\n"
                    "            its upstream tarball freetype_2.12.1.orig.tar.gz,\n"
                    "            SHA-256 %s\n\n"
                    "FreeType comes with two licences.\n\n"
                    "The FreeType Project LICENSE\n\n"
                    " * Copyright 2000 Computing Research Labs\n *\n * Hash.\n\n"
                    % freetype
                    + notices.RULE + "\nFreeType's BDF driver\n" + notices.THIN + "\n"
                    "Linked in:  libfreetype.a(bdf.c.obj)\n"
                    "Part of:    FreeType, from FreeType's source, src/bdf\n\n"
                    "License\n*******\n\nBDF is free.\n\n"
                    + notices.RULE + "\nFreeType's gzip module (a copy of zlib's inflater)\n"
                    + notices.THIN + "\n"
                    "Linked in:  libfreetype.a(ftgzip.c.obj)\n"
                    "Part of:    FreeType, from FreeType's source, src/gzip\n\n"
                    "  Copyright (C) 1995 Gailly and Adler\n  Use it.\n\n"
                    + notices.RULE + "\nlibogg 1.3.5\n" + notices.THIN + "\n"
                    "Linked in:  libogg.a\n"
                    "Source:     Debian's source package libogg 1.3.5-3 (bookworm),\n"
                    "            its upstream tarball libogg_1.3.5.orig.tar.gz,\n"
                    "            SHA-256 %s\n"
                    "Patched:    with packaging/windows/patches/ogg-one.patch from the game's "
                    "source\n"
                    "Patched:    with packaging/windows/patches/ogg-two.patch from the game's "
                    "source\n\n"
                    "Copyright (c) 2002, Xiph.org Foundation\n\nRedistribution is fine.\n"
                    % ogg)
        self.assertEqual(text, expected)

    def test_same_bytes_whatever_order_the_linker_named_them_in(self):
        first = self.notices()
        self.write(self.map, link_map(self.build, list(reversed(OGG_MEMBERS))))
        self.assertEqual(self.notices(), first)

    def test_failures_leave_no_notices(self):
        # Each case spoils one input; the notices say which, and an old file is gone.
        cases = [
            ("an archive no component accounts for",
             lambda: self.write(self.map, link_map(self.build) + "LOAD /opt/other/extra.o\n"),
             "accounts for: /opt/other/extra.o"),
            ("a library without its source line",
             lambda: self.write(self.sources, self.source_lines().split("\n", 1)[1]),
             "has no line for ogg"),
            ("a tarball without the licence file",
             lambda: make_tarball(self.ogg, "libogg-1.3.5", {"README": "no\n"}),
             "the tarball of ogg lacks one of: */COPYING"),
            ("a licence whose closing line is missing",
             lambda: make_tarball(self.freetype, "freetype-2.12.1",
                                  dict(FREETYPE_FILES, **{"src/bdf/README": "License\nfree\n"})),
             "no lines from /^License$/ to /^Credits$/"),
            ("a map that names nothing from outside the build",
             lambda: self.write(self.map, "LOAD main.cpp.obj\n"), "names nothing"),
        ]
        for name, spoil, message in cases:
            with self.subTest(name):
                self.setUp()
                spoil()
                self.write(self.output, "old notices\n")
                result = self.run_script()
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.output))


class PiecesTest(unittest.TestCase):
    def test_map_inputs_normal_paths_outside_the_build(self):
        text = ("Archive member included to satisfy reference by file (symbol)\n\n"
                "/a/b/../lib/./libx.a(one.o)\n    main.o (x)\n"
                "/build/libown.a(own.o)\n    main.o (y)\n"
                "relative/liby.a(two.o)\n    main.o (z)\n"
                "Discarded input sections\n"
                "/a/libgone.a(gone.o)\n"
                "LOAD /x/../../crt2.o\nLOAD /x/libz.a\nLOAD /build/sub/../main.obj\n")
        self.assertEqual(notices.map_inputs(text, "/build"),
                         ["/a/lib/libx.a(one.o)", "/crt2.o"])

    def test_linked_names_wrap_as_fold_does(self):
        cases = [
            (["a" * 30, "b" * 30, "c" * 30], ["a" * 30 + " " + "b" * 30, "c" * 30]),
            (["a" * 33, "b" * 34], ["a" * 33 + " " + "b" * 34]),
            (["a" * 34, "b" * 34], ["a" * 34, "b" * 34]),
            (["a" * 70], ["a" * 68, "aa"]),
            (["one"], ["one"]),
        ]
        for words, lines in cases:
            with self.subTest(words=words):
                self.assertEqual(notices.wrap(words, 68), lines)


if __name__ == "__main__":
    unittest.main()
