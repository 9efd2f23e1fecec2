"""Writes the fuzz targets' seed corpus: a few well-made and a few damaged inputs of each
parser, so that the fuzzer starts from the shapes the parsers know. Made here rather than kept
as binary files:

    python3 tests/fuzz/seeds.py FOLDER

writes FOLDER/<target>/<seed> for every target of tests/fuzz/CMakeLists.txt.
"""

import os
import struct
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from quorvane_harness import hostile  # noqa: E402
from quorvane_harness.hostile import fmt, riff  # noqa: E402


def sounds():
    extensible = fmt(2, 48000, 16, tag=0xFFFE) + struct.pack("<HHI", 22, 16, 3) + (
        b"\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71")
    return {
        "pcm.wav": riff((b"fmt ", fmt()), (b"data", bytes(64))),
        "extensible.wav": riff((b"fmt ", extensible), (b"data", bytes(64))),
        "list-before-data.wav": riff((b"fmt ", fmt(2, 22050, 24)),
                                     (b"LIST", b"INFOIART\x02\x00\x00\x00a\x00"),
                                     (b"data", 0xFFFFFF00)),
        "data-first.wav": b"RIFF\x0c\x00\x00\x00WAVEdata\x00\x00\x00\x00",
        "odd-chunk.wav": riff((b"fmt ", fmt()), (b"junk", b"abc"), (b"data", bytes(4))),
        "two-formats.wav": riff((b"fmt ", fmt(1, 1000)), (b"fmt ", fmt(0, 0, 12)),
                                (b"data", 88200)),
        "too-fast.wav": hostile.unplayable_wavs()["2^31 Hz"],
        "nine-channels.wav": hostile.unplayable_wavs()["nine channels"],
        "ogg": b"OggS\x00\x02" + bytes(20) + b"\x01\x1e\x01vorbis" + bytes(23),
        "flac": b"fLaC\x00\x00\x00\x22" + bytes(34),
    }


def png_bytes(width, height, colour_type=hostile.RGBA, bit_depth=8):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "picture.png")
        hostile.write_png(path, width, height, colour_type, bit_depth)
        with open(path, "rb") as picture:
            return picture.read()


def jpeg(marker, width, height):
    frame = struct.pack(">BHHB", 8, height, width, 3) + bytes(9)
    jfif = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\x00" + bytes(9)
    return (b"\xff\xd8" + jfif + b"\xff\xdb" + struct.pack(">H", 67) + bytes(65)
            + bytes([0xFF, marker]) + struct.pack(">H", 2 + len(frame)) + frame + b"\xff\xd9")


def pictures():
    bmp = b"BM" + bytes(12) + struct.pack("<IiiHH", 40, 640, -480, 1, 24) + bytes(24)
    os2 = b"BM" + bytes(12) + struct.pack("<IHHHH", 12, 300, 200, 1, 24)
    tga = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 100, 50, 24, 0)
    mapped = struct.pack("<BBBHHBHHHHBB", 0, 1, 9, 0, 256, 24, 0, 0, 7, 9, 8, 0)
    return {
        "rgba.png": png_bytes(32, 32),
        "grey-1-bit.png": png_bytes(23000, 23000, hostile.GREY, 1)[:64],
        "iphone.png": (hostile.PNG_SIGNATURE + hostile.png_chunk(b"CgBI", bytes(4))
                       + png_bytes(8, 8)[8:]),
        "baseline.jpg": jpeg(0xC0, 800, 600),
        "progressive.jpg": jpeg(0xC2, 4000, 3000),
        "lossless.jpg": jpeg(0xC3, 16, 16),
        "windows.bmp": bmp,
        "os2.bmp": os2,
        "animated.gif": b"GIF89a" + struct.pack("<HHBBB", 320, 200, 0, 0, 0) + b";",
        "true-colour.tga": tga,
        "colour-mapped.tga": mapped,
        "photoshop.psd": b"8BPS\x00\x01" + bytes(20),
        "empty-blocks.png": file_bytes(hostile.write_empty_blocks_png, 2000),
    }


def window_properties():
    """Six bytes of what Xlib says, then the items as longs (see WindowPropertyFuzz.cpp)."""
    def prop(type_index, format, max_items, first, count, items, no_data=False):
        header = bytes([type_index, format, max_items, first, count, 0 if no_data else 1])
        return header + b"".join(struct.pack("<q", item) for item in items)
    return {
        "work-area": prop(0, 32, 4, 0, 1, [0, 28, 1366, 740]),
        "two-desktops": prop(0, 32, 4, 1, 1, [0, 0, 1920, 1080, 0, 28, 1920, 1052]),
        "largest-left": prop(0, 32, 4, 0, 1, [2147483647, 0, 100, 100]),
        "frame-minus-1000": prop(0, 32, 4, 0, 1, [-1000, 0, 0xFFFFFC18, 0x80000000]),
        "gtk-garbage": prop(0, 32, 4, 0, 1, [1, 2, 3]),
        "other-type": prop(1, 32, 4, 0, 1, [1, 2, 3, 4]),
        "eight-bit": prop(0, 8, 4, 0, 1, [1, 2, 3, 4]),
        "no-data": prop(2, 0, 4, 0, 1, [], no_data=True),
    }


def desktops():
    """The screen, the monitor, the frame, the work areas of each kind and the scale, as 32-bit
    numbers (see DesktopFitFuzz.cpp)."""
    def desktop(screen, monitor, frame, areas, monitor_areas, scale=1.0):
        numbers = list(screen) + list(monitor) + list(frame) + [len(areas)]
        for area in areas:
            numbers += list(area)
        numbers.append(len(monitor_areas))
        for area in monitor_areas:
            numbers += list(area)
        packed = b"".join(struct.pack("<i", number) for number in numbers)
        return packed + struct.pack("<f", scale) + struct.pack("<iiii", 1, 1, 20, 1)
    screen = (0, 0, 1280, 1024)
    return {
        "plain": desktop(screen, screen, (1, 1, 20, 1), [screen], []),
        "tiny-area": desktop(screen, screen, (0, 0, 0, 0), [(1270, 1014, 10, 10)], []),
        "monitor-off-screen": desktop(screen, (2000, 2000, 800, 600), (0, 0, 0, 0), [], []),
        "frame-minus-1000": desktop(screen, screen, (-1000, 0, 0, 0), [screen], []),
        "largest-left": desktop(screen, screen, (0, 0, 0, 0), [(2147483647, 0, 100, 100)],
                                [(1, 2, 3, 4)]),
        "extents-of-2-to-31": desktop(screen, screen, (-2147483648, 0, -2147483648, 0),
                                      [screen], []),
        "two-monitors": desktop((0, 0, 3840, 1080), (1920, 0, 1920, 1080), (1, 1, 20, 1),
                                [(0, 0, 3840, 1080)], [(1920, 28, 1920, 1052)], 1.5),
    }


def file_bytes(write, *arguments):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "file")
        write(path, *arguments)
        with open(path, "rb") as made:
            return made.read()


def pngs():
    bomb = (hostile.PNG_SIGNATURE
            + hostile.png_chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0))
            + hostile.png_chunk(b"IDAT", zlib.compress(bytes(1 << 20), 9))
            + hostile.png_chunk(b"IEND", b""))
    return {"rgba.png": png_bytes(16, 16), "grey.png": png_bytes(9, 5, hostile.GREY, 1),
            "rgb.png": png_bytes(3, 7, hostile.RGB, 16), "bomb.png": bomb,
            "empty-blocks.png": file_bytes(hostile.write_empty_blocks_png, 2000),
            "empty-chunks.png": file_bytes(hostile.write_empty_chunks_png, 2000)}


def jpegs():
    """The walk's shapes: a baseline and a progressive frame, scans whose coded data holds
    stuffed zeros and restarts, a scan header repeated, and a real picture of ImageMagick's."""
    def segment(marker, body):
        return bytes([0xFF, marker]) + struct.pack(">H", 2 + len(body)) + body
    frame = struct.pack(">BHHB", 8, 16, 16, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00"
    scan = segment(0xDA, b"\x01\x01\x00\x00\x3f\x00") + b"\x12\xff\x00\x34\xff\xd3\x56"
    comment = segment(0xFE, b"made by hand \xff\xda")
    end = b"\xff\xd9"
    return {
        "baseline.jpg": b"\xff\xd8" + comment + segment(0xC0, frame) + scan + end,
        "progressive.jpg": b"\xff\xd8" + segment(0xC2, frame) + scan * 12 + end,
        "repeated-scan.jpg": b"\xff\xd8" + segment(0xC0, frame) + scan * 40 + end,
        "filled.jpg": b"\xff\xff\xd8\x00\x00" + segment(0xC0, frame) + b"\xff\xff" + scan + end,
        "picture.jpg": file_bytes(hostile.write_repeated_scan_jpeg, 16, 0),
        "many-codes.jpg": (b"\xff\xd8" + segment(0xC4, b"\x10" + bytes(7) + b"\xff\x02" + bytes(7)
                                                 + bytes(257))
                           + segment(0xC0, frame) + scan + end),
    }


SEEDS = {"RiffReader": sounds, "SoundHeader": sounds, "PictureCheck": pictures,
         "PngData": pngs, "JpegScans": jpegs, "WindowProperty": window_properties,
         "DesktopFit": desktops}


def main():
    folder = sys.argv[1]
    for target, make in SEEDS.items():
        os.makedirs(os.path.join(folder, target), exist_ok=True)
        for name, data in make().items():
            with open(os.path.join(folder, target, name), "wb") as seed:
                seed.write(data)


if __name__ == "__main__":
    main()
