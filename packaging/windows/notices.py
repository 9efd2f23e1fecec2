#!/usr/bin/python3
"""Writes the notices for the Windows zip: for every library whose code the linker put into
quorvane.exe, where it came from and the licence texts it comes with, taken from its source
tarball or from Debian's copyright files on this machine. The build runs it after linking:

    notices.py LINK_MAP SOURCES VERSION OUTPUT

LINK_MAP is the linker's map of quorvane.exe, which names every archive member and object that
went in. SOURCES is written by tools/build-windows.sh, a line per source tarball: name, Debian
source package, release, upstream version, Debian version, tarball, patches (tab-separated,
patches space-separated). Fails, naming them, when something went into the exe that no
component below accounts for.

The output depends on its inputs alone: every list in it is sorted, and it holds no date, so
that the zip it goes into can be built again to the same bytes.
"""

import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile


class Failure(Exception):
    """What stops the notices, said in one line."""


class Licence:
    """A licence text: FILE is a path inside the component's tarball (it may be a pattern, such
    as fmt-*/LICENSE), or an absolute path on this machine. start and end, regular expressions,
    cut out the lines from the first that matches start up to the next that matches end, which
    is left out."""

    def __init__(self, file, start=None, end=None):
        self.file = file
        self.start = start
        self.end = end

    def in_tarball(self):
        return not self.file.startswith("/")


class Component:
    """A library, or a part of one, that the notices give. An input of the map belongs to the
    first component whose pattern (a regular expression over the input's path, followed by the
    archive member in parentheses) matches it. A component that is part of another (part_of) is
    code that its parent's archives carry inside them: the members it matches are listed in its
    own part as well. tarball names a line of SOURCES, or is None; packages are the Debian
    packages on this machine that the code comes from, the only ones that may own the inputs it
    matches."""

    def __init__(self, key, title, tarball, packages, pattern, licences, part_of=None,
                 where=None):
        self.key = key
        self.title = title
        self.tarball = tarball
        self.packages = packages
        self.pattern = re.compile(pattern)
        self.licences = licences
        self.part_of = part_of
        self.where = where


# The components, in the order the notices give them.
COMPONENTS = [
    Component("sfml", "SFML", "sfml", [], r"/libsfml-[a-z]+(-s)?\.a\(",
              [Licence("license.md")]),
    Component("glad", "glad (SFML's OpenGL loader)", "sfml", [],
              r"/libsfml-(window|graphics)-s\.a\((GlContext|WglContext|GLExtensions)\.cpp\.obj\)$",
              [Licence("extlibs/headers/glad/include/glad/gl.h", r"^\*\* Copyright", r"^\*/$")],
              "sfml", "SFML's source, extlibs/headers/glad"),
    Component("minimp3", "minimp3 (SFML's MP3 reader)", "sfml", [],
              r"/libsfml-audio-s\.a\(SoundFileReaderMp3\.cpp\.obj\)$",
              [Licence("extlibs/headers/minimp3/minimp3.h", "To the extent possible under law",
                       r"^\*/$")],
              "sfml", "SFML's source, extlibs/headers/minimp3"),
    Component("stb", "stb_image and stb_image_write (SFML's image loading; the game reads"
              " picture sizes with the same stb_image)", None,
              ["libstb-dev"], r"/libsfml-graphics-s\.a\(ImageLoader\.cpp\.obj\)$",
              [Licence("/usr/share/doc/libstb-dev/copyright")],
              "sfml", "the headers of Debian's libstb-dev"),
    Component("vulkan", "Vulkan headers (SFML's Vulkan surface)", None, ["libvulkan-dev"],
              r"/libsfml-window-s\.a\(VulkanImplWin32\.cpp\.obj\)$",
              [Licence("/usr/share/doc/libvulkan-dev/copyright"),
               Licence("/usr/share/common-licenses/Apache-2.0")],
              "sfml", "the headers of Debian's libvulkan-dev"),
    Component("freetype", "FreeType", "freetype", [], r"/libfreetype\.a\(",
              [Licence("LICENSE.TXT"), Licence("docs/FTL.TXT"),
               Licence("src/base/fthash.c", r"^ \* Copyright", r"^ \*/$")]),
    Component("bdf", "FreeType's BDF driver", "freetype", [], r"/libfreetype\.a\(bdf\.c\.obj\)$",
              [Licence("src/bdf/README", "^License$", "^Credits$")],
              "freetype", "FreeType's source, src/bdf"),
    Component("pcf", "FreeType's PCF driver", "freetype", [], r"/libfreetype\.a\(pcf\.c\.obj\)$",
              [Licence("src/pcf/README", "^License$", "^Credits$")],
              "freetype", "FreeType's source, src/pcf"),
    Component("freetype-zlib", "FreeType's gzip module (a copy of zlib's inflater)", "freetype",
              [], r"/libfreetype\.a\(ftgzip\.c\.obj\)$",
              [Licence("src/gzip/zlib.h", r"Copyright \(C\)",
                       "The data format used by the zlib library")],
              "freetype", "FreeType's source, src/gzip"),
    Component("zlib", "zlib", "zlib", [], r"/libzlibstatic\.a\(", [Licence("LICENSE")]),
    Component("ogg", "libogg", "ogg", [], r"/libogg\.a\(", [Licence("COPYING")]),
    Component("vorbis", "libvorbis", "vorbis", [], r"/libvorbis(enc|file)?\.a\(",
              [Licence("COPYING")]),
    Component("flac", "FLAC", "flac", [], r"/libFLAC\.a\(", [Licence("COPYING.Xiph")]),
    Component("openal", "OpenAL Soft", "openal", [], r"/libOpenAL32\.a\(",
              [Licence("COPYING"), Licence("BSD-3Clause")]),
    Component("pffft", "PFFFT (OpenAL Soft's FFT)", "openal", [],
              r"/libOpenAL32\.a\(pffft\.cpp\.obj\)$", [Licence("LICENSE-pffft")],
              "openal", "OpenAL Soft's source, common/pffft.cpp"),
    Component("fmt", "{fmt} (OpenAL Soft's text formatting)", "openal", [],
              r"/libOpenAL32\.a\((format|os)\.cc\.obj\)$", [Licence("fmt-*/LICENSE")],
              "openal", "OpenAL Soft's source, fmt-*"),
    Component("gcc", "GCC's runtime libraries (libgcc, libstdc++)", None,
              ["gcc-mingw-w64-x86-64-posix", "g++-mingw-w64-x86-64-posix"],
              r"^/usr/lib/gcc/x86_64-w64-mingw32/",
              [Licence("/usr/share/doc/gcc-mingw-w64-base/copyright",
                       "^The following runtime libraries are", "^The libbacktrace library"),
               Licence("/usr/share/doc/gcc-mingw-w64-base/copyright",
                       "^GCC RUNTIME LIBRARY EXCEPTION$", "^libquadmath")]),
    Component("winpthreads", "winpthreads (MinGW-w64's POSIX threads)", "mingw-w64",
              ["mingw-w64-x86-64-dev"], r"^/usr/x86_64-w64-mingw32/lib/lib(win)?pthread\.a\(",
              [Licence("mingw-w64-libraries/winpthreads/COPYING")]),
    Component("mingw", "MinGW-w64 runtime (start-up code, C runtime, import libraries)",
              "mingw-w64", ["mingw-w64-x86-64-dev"], r"^/usr/x86_64-w64-mingw32/lib/",
              [Licence("COPYING.MinGW-w64-runtime/COPYING.MinGW-w64-runtime.txt")]),
]
BY_KEY = {component.key: component for component in COMPONENTS}

RULE = "=" * 80
THIN = "-" * 80
HEADING_WIDTH = 12
# The width that the list of linked files is wrapped to, under its heading.
LINKED_WIDTH = 68
PREAMBLE = """\
quorvane.exe is one program: the libraries below are linked into it. Each part names a
library, the files of it whose code the exe holds, where its source came from, and the
licence texts that come with it. The game's own licence is in LICENSE.

OpenAL Soft is under the GNU Library General Public License, which lets you rebuild the exe
with a changed OpenAL Soft. The game's source holds tools/build-windows.sh, which made this
exe on Debian from exactly the source tarballs named below, with the changes named below.
"""
# Licence files are copied byte for byte, whatever their encoding.
ENCODING = {"encoding": "utf-8", "errors": "surrogateescape"}


def normal_path(path):
    """The absolute path without "." or "..", and without a ".." above the root."""
    kept = []
    for part in path.split("/")[1:]:
        if part in ("", "."):
            continue
        if part == "..":
            if kept:
                kept.pop()
            continue
        kept.append(part)
    return "/" + "/".join(kept)


MEMBER = re.compile(r"\([^()]*\)$")


def map_inputs(map_text, build_folder):
    """What went into the exe, sorted: archive members, "ARCHIVE(MEMBER)", and objects named
    on their own, with ".." taken out of the paths. The game's own (named relative to the build
    folder, or inside it) are left out."""
    inside = build_folder.rstrip("/") + "/"
    inputs = set()

    def add(path, member):
        if not path.startswith("/"):
            return
        path = normal_path(path)
        if path.startswith(inside):
            return
        inputs.add(path + member)

    members = False
    for line in map_text.split("\n"):
        fields = line.split()
        if line.startswith("Archive member included"):
            members = True
            continue
        if line.startswith("Discarded input sections"):
            members = False
        if members and line[:1] not in ("", " ", "\t"):
            found = MEMBER.search(fields[0])
            if found:
                add(fields[0][:found.start()], found.group())
        if len(fields) > 1 and fields[0] == "LOAD" and re.search(r"\.o(bj)?$", fields[1]):
            add(fields[1], "")
    return sorted(inputs)


def archive_of(item):
    """The archive of an input, or the object itself."""
    return item.split("(", 1)[0]


def owners(files):
    """The Debian packages that own each file, {FILE: [PACKAGE, ...]}; files that no package
    owns, such as the libraries the build made, are left out."""
    if not files:
        return {}
    result = subprocess.run(["dpkg-query", "-S"] + list(files), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, **ENCODING)
    owned = {}
    for line in result.stdout.split("\n"):
        if re.match(r"^[^ ]+(, [^ ]+)*: /", line):
            packages, _, path = line.partition(": /")
            owned["/" + path] = packages.split(", ")
    return owned


def assign(inputs, owned):
    """Each component's key to the sorted names of what it holds. An input that no component
    accounts for, or that a package other than the component's own owns, stops the notices."""
    held = {}
    unknown = []
    wrong = []
    for item in inputs:
        primary = None
        for component in COMPONENTS:
            if not component.pattern.search(item):
                continue
            if component.part_of:
                held.setdefault(component.key, set()).add(item.rsplit("/", 1)[-1])
            elif primary is None:
                primary = component
        if primary is None:
            unknown.append(item)
            continue
        archive = archive_of(item)
        held.setdefault(primary.key, set()).add(archive.rsplit("/", 1)[-1])
        for package in owned.get(archive, []):
            if package not in primary.packages:
                wrong.append("%s belongs to %s, not to %s" % (item, package, primary.title))
    if unknown:
        raise Failure("no component in %s accounts for: %s" % (sys.argv[0], " ".join(unknown)))
    if wrong:
        raise Failure(" ".join(wrong))
    return {key: sorted(names) for key, names in held.items()}


class Sources:
    """The lines of SOURCES, by name."""

    def __init__(self, path):
        self.path = path
        self.lines = {}
        with open(path, **ENCODING) as text:
            for line in text.read().split("\n"):
                fields = line.split("\t")
                self.lines.setdefault(fields[0], fields)

    def line(self, name):
        """name, Debian source package, release, upstream version, Debian version, tarball and
        the patches, as a list."""
        if name not in self.lines:
            raise Failure("%s has no line for %s" % (self.path, name))
        fields = self.lines[name]
        return fields + [""] * (7 - len(fields))


def check_origins(shown, sources):
    """What the notices need from SOURCES and from dpkg, checked before anything is written."""
    for component in shown:
        if component.tarball:
            sources.line(component.tarball)
        for package in component.packages:
            if subprocess.run(["dpkg-query", "-W", package], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode != 0:
                raise Failure("the Debian package %s is not installed, for %s"
                              % (package, component.title))


def unpack_texts(shown, sources, unpacked):
    """Unpacks the licence files that the components take from each tarball, in one pass over
    it, into UNPACKED/NAME, NAME being the tarball's line in SOURCES."""
    wanted = {}
    for component in shown:
        for licence in component.licences:
            if licence.in_tarball():
                wanted.setdefault(component.tarball, []).append("*/" + licence.file)
    for name in sorted(wanted):
        folder = os.path.join(unpacked, name)
        os.makedirs(folder)
        tarball = sources.line(name)[5]
        if subprocess.run(["tar", "-xf", tarball, "-C", folder, "--strip-components=1",
                           "--wildcards", "--no-wildcards-match-slash"]
                          + wanted[name]).returncode != 0:
            raise Failure("the tarball of %s lacks one of: %s" % (name, " ".join(wanted[name])))


def cut_lines(text, start, end):
    """The lines from the first that matches start up to the next that matches end, which is
    left out; None when no such lines are there."""
    kept = []
    inside = False
    for line in text.split("\n"):
        if inside and re.search(end, line):
            return "\n".join(kept)
        if re.search(start, line):
            inside = True
        if inside:
            kept.append(line)
    return None


def licence_text(component, licence, unpacked):
    """One licence text, without carriage returns or trailing line ends."""
    path = licence.file
    if licence.in_tarball():
        pattern = os.path.join(unpacked, component.tarball, licence.file)
        matches = sorted(glob.glob(pattern))
        path = matches[0] if matches else pattern
    if not os.path.isfile(path):
        raise Failure("%s is missing for %s" % (path, component.title))
    with open(path, newline="", **ENCODING) as read:
        text = read.read().replace("\r", "").rstrip("\n")
    if licence.start:
        text = cut_lines(text, licence.start, licence.end)
        if text is None:
            raise Failure("no lines from /%s/ to /%s/ in %s for %s"
                          % (licence.start, licence.end, path, component.title))
        text = text.rstrip("\n")
    if not text.strip():
        raise Failure("%s gives no licence text for %s" % (path, component.title))
    return text


def wrap(words, width):
    """The words joined by spaces in lines of at most WIDTH characters, broken after the last
    space that fits; a word longer than a line is cut."""
    lines = []
    line = ""
    for char in " ".join(words):
        while len(line) + 1 > width:
            space = line.rfind(" ")
            if space >= 0:
                lines.append(line[:space + 1])
                line = line[space + 1:]
            else:
                lines.append(line)
                line = ""
        line += char
    lines.append(line)
    return [each.rstrip(" ") for each in lines]


def field(heading, lines):
    """A heading and its lines, the lines after the first indented under it."""
    first, rest = lines[0], lines[1:]
    out = ["%-*s%s" % (HEADING_WIDTH, heading, first)]
    out += [" " * HEADING_WIDTH + line for line in rest]
    return out


def debian_versions(packages):
    """A line per installed package, as dpkg lists them."""
    format_ = "${Package} ${Version} (source package ${source:Package} ${source:Version})\n"
    result = subprocess.run(["dpkg-query", "-W", "-f", format_] + packages,
                            stdout=subprocess.PIPE, check=True, text=True, **ENCODING)
    return result.stdout.rstrip("\n").split("\n")


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as read:
        for block in iter(lambda: read.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def origin(component, sources):
    """Where the component's code came from: its parent, its Debian packages, its tarball and
    the game's patches to it."""
    out = []
    if component.where:
        out += field("Part of:", ["%s, from %s" % (BY_KEY[component.part_of].title,
                                                   component.where)])
    if component.packages:
        out += field("Debian:", debian_versions(component.packages))
    if component.tarball and not component.part_of:
        _, package, release, _, debian, tarball, patches = sources.line(component.tarball)[:7]
        suite = "" if release.startswith("=") else " (%s)" % release
        out += field("Source:", ["Debian's source package %s %s%s," % (package, debian, suite),
                                 "its upstream tarball %s," % os.path.basename(tarball),
                                 "SHA-256 %s" % sha256(tarball)])
        for patch in patches.split():
            out += field("Patched:",
                         ["with packaging/windows/patches/%s from the game's source" % patch])
    return out


def title_with_version(component, sources):
    if component.tarball and not component.part_of and not component.packages:
        return "%s %s" % (component.title, sources.line(component.tarball)[3])
    return component.title


def notices(link_map, sources_path, version, unpacked):
    """The notices' text, with Unix line ends."""
    with open(link_map, **ENCODING) as read:
        map_text = read.read()
    inputs = map_inputs(map_text, os.path.abspath(os.path.dirname(link_map)))
    if not inputs:
        raise Failure("%s names nothing that went into the exe" % link_map)
    held = assign(inputs, owners(sorted({archive_of(item) for item in inputs})))
    shown = [component for component in COMPONENTS if component.key in held]
    sources = Sources(sources_path)
    check_origins(shown, sources)
    unpack_texts(shown, sources, unpacked)
    out = ["Quorvane %s for Windows: the libraries inside quorvane.exe" % version, ""]
    out += PREAMBLE.rstrip("\n").split("\n")
    for component in shown:
        out += ["", RULE, title_with_version(component, sources), THIN]
        out += field("Linked in:", wrap(held[component.key], LINKED_WIDTH))
        out += origin(component, sources)
        for licence in component.licences:
            out += ["", licence_text(component, licence, unpacked)]
    return "\n".join(out) + "\n"


def main(arguments):
    if len(arguments) != 4:
        sys.stderr.write("usage: %s LINK_MAP SOURCES VERSION OUTPUT\n" % sys.argv[0])
        return 2
    link_map, sources_path, version, output = arguments
    # A failed run leaves no notices behind, so that no zip takes an old one.
    if os.path.lexists(output):
        os.remove(output)
    unpacked = tempfile.mkdtemp()
    try:
        text = notices(link_map, sources_path, version, unpacked)
    except Failure as failure:
        sys.stderr.write("notices: %s\n" % failure)
        return 1
    finally:
        shutil.rmtree(unpacked, ignore_errors=True)
    # Notepad before Windows 10 shows a text with bare line feeds as one line.
    with open(output, "w", newline="\r\n", **ENCODING) as written:
        written.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
