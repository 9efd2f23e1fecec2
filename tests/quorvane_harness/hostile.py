"""Damaged and hostile pictures and sounds, made in place of the game's own: pictures that claim
huge sizes in a few kilobytes, pictures honest in size whose data makes the image library repeat
its work, sounds whose headers lie, and honest sounds in the other formats that the sound
library reads. Pictures are written with zlib, large sounds as sparse files, so even a 4 GiB
sound costs a few kilobytes of disk and most files are made in milliseconds."""

import os
import shutil
import struct
import subprocess
import threading
import zlib

from quorvane_harness import facts
from quorvane_harness.fixtures import program

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# PNG's colour types, each with its samples per pixel.
GREY, RGB, RGBA = 0, 2, 6
SAMPLES = {GREY: 1, RGB: 3, RGBA: 4}
# Zeros compressed once with a full flush: a deflate block that stands alone, so repeating it
# makes any length of zeros without compressing them all.
ZERO_BLOCK_BYTES = 1 << 20


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def _zeros_zlib(length):
    """The zlib stream of length zero bytes. Every row of an all-black picture is zeros, its
    filter byte included."""
    whole, rest = divmod(length, ZERO_BLOCK_BYTES)
    block = zlib.compressobj(9, zlib.DEFLATED, -15)
    repeated = block.compress(bytes(ZERO_BLOCK_BYTES)) + block.flush(zlib.Z_FULL_FLUSH)
    last = zlib.compressobj(9, zlib.DEFLATED, -15)
    tail = last.compress(bytes(rest)) + last.flush()
    # Adler-32 of zeros: the low sum stays 1, the high one adds 1 for every byte.
    adler = ((length % 65521) << 16) | 1
    return b"\x78\xda" + repeated * whole + tail + struct.pack(">I", adler)


def write_png(path, width, height, colour_type=RGBA, bit_depth=8, data_bytes=None):
    """An all-black PNG of any size, as small as zlib makes it: a 16000x16000 RGBA picture takes
    about 1 MB. Its data inflates to data_bytes zeros where given, its rows' bytes otherwise."""
    row_bytes = 1 + (width * SAMPLES[colour_type] * bit_depth + 7) // 8
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    if data_bytes is None:
        data_bytes = height * row_bytes
    with open(path, "wb") as picture:
        picture.write(PNG_SIGNATURE + png_chunk(b"IHDR", header)
                      + png_chunk(b"IDAT", _zeros_zlib(data_bytes)) + png_chunk(b"IEND", b""))


def riff(*chunks):
    """A RIFF WAVE file of the given (id, data) chunks, in that order. A chunk's data may be an
    int: its header then claims that many bytes, and none follow."""
    body = b"WAVE"
    for kind, data in chunks:
        if isinstance(data, int):
            body += kind + struct.pack("<I", data)
        else:
            body += kind + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(channels=1, rate=44100, bits=16, tag=1):
    """A PCM format chunk's data. The bytes a second, which no reader heeds, wrap at 32 bits."""
    frame = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, (rate * frame) & 0xFFFFFFFF, frame, bits)


def write_bytes(path, data):
    with open(path, "wb") as out:
        out.write(data)


def write_wav(path, *chunks):
    write_bytes(path, riff(*chunks))


def write_sparse_wav(path, data_bytes, channels=1, rate=44100, bits=16):
    """A PCM WAV whose data chunk claims data_bytes, in a sparse file of the whole length: the
    file holds every byte its header claims, and a few kilobytes of disk."""
    header = riff((b"fmt ", fmt(channels, rate, bits)), (b"data", data_bytes))
    write_bytes(path, header)
    os.truncate(path, len(header) + data_bytes)


def write_sound(path, seconds=0.05):
    """An honest sound in the format its name's extension says, made by sox: WAV, OGG Vorbis or
    FLAC."""
    subprocess.run([program("sox"), "-n", "-r", "22050", "-c", "1", path, "synth", str(seconds),
                    "sine", "440"], check=True)


def write_sound_as(path, extension, seconds=0.05):
    """An honest sound of another format under the game's WAV name: the library reads a sound
    by its bytes, not its name."""
    made = path + extension
    write_sound(made, seconds)
    shutil.move(made, path)


def huge_pictures():
    """Pictures of a few kilobytes that stand for gigabytes, in the roles where they cost most:
    headers that claim thousands of pixels a side, and a small picture whose data inflates to
    half a gigabyte. (path, what it is, write_png's arguments after the path.)"""
    return [
        (facts.BACKGROUND, "1-bit grey 23000x23000", (23000, 23000, GREY, 1)),
        (facts.BACKGROUND, "RGBA 16000x16000", (16000, 16000)),
        (facts.BUBBLE_IMAGE, "RGBA 4096x4096", (4096, 4096)),
        (facts.BUBBLE_IMAGE, "RGBA 8192x8192", (8192, 8192)),
        (facts.BUBBLE_IMAGE, "1-bit grey 16000x16000", (16000, 16000, GREY, 1)),
        (facts.FACE_IMAGES[facts.FACE.neutral], "RGBA 16000x16000", (16000, 16000)),
        (facts.BUBBLE_IMAGE, "RGBA 16x16 whose data inflates to 500 MB",
         (16, 16, RGBA, 8, 500_000_000)),
    ]


# Four empty fixed-Huffman blocks of deflate: each is its three header bits and the 7-bit end
# code, so four fill five bytes exactly, and any multiple of four keeps the stream on a byte.
FOUR_EMPTY_BLOCKS = b"\x02\x08\x20\x80\x00"


def write_empty_blocks_png(path, blocks, width=1, height=1):
    """A grey 8-bit PNG whose zlib data is about blocks empty blocks, then one stored block with
    its rows' zeros: zlib inflates it to exactly those bytes, and a decoder still reads every
    empty block."""
    rows = bytes(height * (1 + width))
    data = (b"\x78\x01" + FOUR_EMPTY_BLOCKS * (blocks // 4) + b"\x01"
            + struct.pack("<HH", len(rows), len(rows) ^ 0xFFFF) + rows
            + struct.pack(">I", zlib.adler32(rows)))
    header = struct.pack(">IIBBBBB", width, height, 8, GREY, 0, 0, 0)
    write_bytes(path, PNG_SIGNATURE + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", data)
                + png_chunk(b"IEND", b""))


def write_empty_chunks_png(path, chunks, width=16, height=16):
    """An all-black RGBA PNG whose data comes after that many empty data chunks of 12 bytes."""
    header = struct.pack(">IIBBBBB", width, height, 8, RGBA, 0, 0, 0)
    rows = zlib.compress(bytes(height * (1 + 4 * width)))
    with open(path, "wb") as picture:
        picture.write(PNG_SIGNATURE + png_chunk(b"IHDR", header))
        picture.write(png_chunk(b"IDAT", b"") * chunks)
        picture.write(png_chunk(b"IDAT", rows) + png_chunk(b"IEND", b""))


def write_jpeg(path, side, colour=False, noise=False, progressive=False):
    """A side x side JPEG made by ImageMagick: grey or colour, flat or noise, baseline or
    progressive (libjpeg's ten scans for colour, six for grey)."""
    subprocess.run([program("convert"), "-size", "%dx%d" % (side, side), "xc:gray50"]
                   + (["-seed", "1", "+noise", "Random"] if noise else [])
                   + (["-type", "TrueColor"] if colour else ["-colorspace", "Gray"])
                   + ["-quality", "95", "-interlace", "Plane" if progressive else "none",
                      "jpeg:" + path], check=True)


def scan_headers(data):
    """Where each scan header of a JPEG made as above begins and ends."""
    found = []
    at = data.find(b"\xff\xda")
    while at >= 0:
        found.append((at, at + 2 + struct.unpack(">H", data[at + 2:at + 4])[0]))
        at = data.find(b"\xff\xda", found[-1][1])
    return found


def write_repeated_scan_jpeg(path, side, copies, colour=False, noise=False, progressive=False):
    """A baseline or progressive JPEG whose first scan header comes copies times more, before the
    real scan in a baseline one, after it in a progressive one (whose first scan is of the DC
    coefficients of every component): each is a pass over the whole picture."""
    write_jpeg(path, side, colour, noise, progressive)
    with open(path, "rb") as picture:
        data = picture.read()
    headers = scan_headers(data)
    start, end = headers[0]
    at = headers[1][0] if progressive else start
    write_bytes(path, data[:at] + data[start:end] * copies + data[at:])


def write_noise_png(path, width, height):
    """An RGBA PNG of random pixels, which zlib cannot shrink: the largest work an honest
    picture of that size asks."""
    rows = b"".join(b"\x00" + os.urandom(4 * width) for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, RGBA, 0, 0, 0)
    write_bytes(path, PNG_SIGNATURE + png_chunk(b"IHDR", header)
                + png_chunk(b"IDAT", zlib.compress(rows, 1)) + png_chunk(b"IEND", b""))


def largest_pictures():
    """Honest pictures of each role's largest size, and the worst files that the checks let
    through beside them, to hold the bombs' cost against: (path, what it is, a writer)."""
    return [
        (facts.BACKGROUND, "3072x3072 RGBA noise PNG",
         lambda path: write_noise_png(path, 3072, 3072)),
        (facts.BACKGROUND, "3072x3072 colour noise JPEG",
         lambda path: write_jpeg(path, 3072, colour=True, noise=True)),
        (facts.BACKGROUND, "3072x3072 progressive colour noise JPEG",
         lambda path: write_jpeg(path, 3072, colour=True, noise=True, progressive=True)),
        (facts.BACKGROUND, "3072x3072 colour noise JPEG with 3 scans, the most allowed",
         lambda path: write_repeated_scan_jpeg(path, 3072, 2, colour=True, noise=True)),
        (facts.BACKGROUND, "3072x3072 progressive noise JPEG with 32 scans, the most allowed",
         lambda path: write_repeated_scan_jpeg(path, 3072, 22, colour=True, noise=True,
                                               progressive=True)),
        (facts.BACKGROUND, "1x1 PNG of 1,000 empty deflate blocks, about the most allowed",
         lambda path: write_empty_blocks_png(path, 1000)),
        (facts.BACKGROUND, "16x16 PNG after 1,000 empty data chunks, about the most allowed",
         lambda path: write_empty_chunks_png(path, 1000)),
        (facts.BUBBLE_IMAGE, "128x128 RGBA noise PNG",
         lambda path: write_noise_png(path, 128, 128)),
        (facts.BUBBLE_IMAGE, "128x128 colour noise JPEG with 3 scans, the most allowed",
         lambda path: write_repeated_scan_jpeg(path, 128, 2, colour=True, noise=True)),
    ]


def work_bombs():
    """Pictures honest in size, within their role's file limit, whose data makes the image
    library repeat its work: (path, what it is, a writer of the file at a path)."""
    return [
        (facts.BUBBLE_IMAGE, "1x1 PNG of 900,000 empty deflate blocks",
         lambda path: write_empty_blocks_png(path, 900_000)),
        (facts.FACE_IMAGES[facts.FACE.neutral], "1x1 PNG of 900,000 empty deflate blocks",
         lambda path: write_empty_blocks_png(path, 900_000)),
        (facts.BACKGROUND, "3072x3072 grey JPEG with its scan header 2,000 times more",
         lambda path: write_repeated_scan_jpeg(path, 3072, 2000)),
        (facts.BUBBLE_IMAGE, "128x128 grey JPEG with its scan header 60,000 times more",
         lambda path: write_repeated_scan_jpeg(path, 128, 60_000)),
        (facts.BACKGROUND, "16x16 PNG after 7 million empty data chunks",
         lambda path: write_empty_chunks_png(path, 7_000_000)),
    ]


class Swapper:
    """Renames a fresh copy of each file in turn onto the path, every interval seconds, until
    stopped: a file that changes while the game reads it."""

    def __init__(self, path, sources, interval=0.3):
        self.path = path
        self.sources = sources
        self.interval = interval
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self._swap, daemon=True)

    def start(self):
        self.thread.start()
        return self

    def stop(self):
        self.stopped.set()
        self.thread.join()

    def _swap(self):
        turn = 0
        while not self.stopped.is_set():
            copy = self.path + ".swapping"
            shutil.copyfile(self.sources[turn % len(self.sources)], copy)
            os.rename(copy, self.path)
            turn += 1
            self.stopped.wait(self.interval)


def swapped_bubble(folder):
    """The bubble picture swapped, while the game starts, between a picture slow to check and a
    31 KB 1-bit PNG of 16000x16000, which decoded costs gigabytes: the Swapper, not yet started."""
    path = os.path.join(folder, facts.BUBBLE_IMAGE)
    slow = path + ".slow"
    huge = path + ".huge"
    write_empty_blocks_png(slow, 900_000)
    write_png(huge, 16000, 16000, GREY, 1)
    return Swapper(path, [slow, huge])


# A 16-bit WAV whose data chunk claims this many bytes: about 4 GiB, 13 hours of mono.
HUGE_SOUND_BYTES = 0xFFFFFF00


def unreadable_wavs():
    """WAVs that the sound library's own WAV reader divides by zero on, or cannot play: what
    each lacks, and its bytes."""
    return {
        "a data chunk and no format": b"RIFF\x0c\x00\x00\x00WAVEdata\x00\x00\x00\x00",
        "its data before its format": riff((b"data", bytes(4)), (b"fmt ", fmt())),
        "no channel": riff((b"fmt ", fmt(channels=0)), (b"data", bytes(4))),
        "a rate of zero": riff((b"fmt ", fmt(rate=0)), (b"data", bytes(4))),
    }


def unplayable_wavs():
    """WAVs that the sound library reads but OpenAL refuses to play, each with lines of its
    own: what each claims, and its bytes (4410 samples of 16-bit mono or nine channels)."""
    return {
        "2^31 Hz": riff((b"fmt ", fmt(rate=1 << 31)), (b"data", bytes(8820))),
        "nine channels": riff((b"fmt ", fmt(channels=9)), (b"data", bytes(9 * 2 * 490))),
    }


# Honest sounds of the other formats that the library reads, by the extension sox writes.
OTHER_FORMATS = {"OGG Vorbis": ".ogg", "FLAC": ".flac"}
