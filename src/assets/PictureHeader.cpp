#include "assets/PictureHeader.h"

#include <cstring>

namespace {
using Bytes = const std::uint8_t*;

std::uint64_t bigEndian16(Bytes bytes) {
    return static_cast<std::uint64_t>(bytes[0]) << 8 | bytes[1];
}

std::uint64_t bigEndian32(Bytes bytes) {
    return bigEndian16(bytes) << 16 | bigEndian16(bytes + 2);
}

std::uint64_t littleEndian16(Bytes bytes) {
    return static_cast<std::uint64_t>(bytes[1]) << 8 | bytes[0];
}

std::uint64_t littleEndian32(Bytes bytes) {
    return littleEndian16(bytes + 2) << 16 | littleEndian16(bytes);
}

bool startsWith(Bytes bytes, std::size_t count, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    return count >= length && std::memcmp(bytes, prefix, length) == 0;
}

// After the start of image, segments up to the first frame header. The library skips bytes that
// are no marker between segments, and fill bytes (0xFF) before one.
std::optional<PictureHeader::Size> jpegSize(Bytes bytes, std::size_t count) {
    std::size_t at = 0;
    while (at < count && bytes[at] == 0xFF) {
        ++at;
    }
    if (at == 0 || at >= count || bytes[at] != 0xD8) {
        return std::nullopt;
    }
    ++at;
    while (at < count) {
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < count && bytes[at] == 0xFF) {
            ++at;
        }
        if (at >= count) {
            return std::nullopt;
        }
        const std::uint8_t marker = bytes[at++];
        // Baseline, extended and progressive frames are the ones it decodes; a length, the
        // precision, then the height and the width.
        if (marker >= 0xC0 && marker <= 0xC2) {
            if (count - at < 7) {
                return std::nullopt;
            }
            return PictureHeader::Size{bigEndian16(bytes + at + 5), bigEndian16(bytes + at + 3)};
        }
        // The tables, the restart interval, the application segments and comments are the only
        // segments it takes before a frame; each begins with its length, which counts itself.
        const bool skipped = marker == 0xC4 || marker == 0xDB || marker == 0xDD ||
                             (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!skipped || count - at < 2) {
            return std::nullopt;
        }
        const std::uint64_t length = bigEndian16(bytes + at);
        if (length < 2) {
            return std::nullopt;
        }
        at += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

// The signature, any iPhone chunks, then the header chunk, which must come first.
std::optional<PictureHeader::Size> pngSize(Bytes bytes, std::size_t count) {
    constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (count < sizeof Signature || std::memcmp(bytes, Signature, sizeof Signature) != 0) {
        return std::nullopt;
    }
    // A chunk is its length, its type, its bytes and a checksum.
    std::uint64_t at = sizeof Signature;
    while (at + 8 <= count) {
        const std::uint64_t length = bigEndian32(bytes + at);
        Bytes type = bytes + at + 4;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length != 13 || at + 16 > count) {
                return std::nullopt;
            }
            return PictureHeader::Size{bigEndian32(bytes + at + 8), bigEndian32(bytes + at + 12)};
        }
        if (std::memcmp(type, "CgBI", 4) != 0) {
            return std::nullopt;
        }
        at += 12 + length;
    }
    return std::nullopt;
}

// The file header, then an OS/2 header of 16-bit sides or a Windows one of 32-bit sides, whose
// height is negative for pictures stored top row first.
std::optional<PictureHeader::Size> bmpSize(Bytes bytes, std::size_t count) {
    if (count < 18) {
        return std::nullopt;
    }
    const std::uint64_t headerSize = littleEndian32(bytes + 14);
    if (headerSize == 12) {
        if (count < 22) {
            return std::nullopt;
        }
        return PictureHeader::Size{littleEndian16(bytes + 18), littleEndian16(bytes + 20)};
    }
    const bool windows =
        headerSize == 40 || headerSize == 56 || headerSize == 108 || headerSize == 124;
    if (!windows || count < 26) {
        return std::nullopt;
    }
    const std::uint64_t height = littleEndian32(bytes + 22);
    const std::uint64_t magnitude = height >= 0x80000000u ? 0x100000000u - height : height;
    return PictureHeader::Size{littleEndian32(bytes + 18), magnitude};
}

// The logical screen, which the library allocates whole for every frame.
std::optional<PictureHeader::Size> gifSize(Bytes bytes, std::size_t count) {
    if (count < 10 || (bytes[4] != '7' && bytes[4] != '9') || bytes[5] != 'a') {
        return std::nullopt;
    }
    return PictureHeader::Size{littleEndian16(bytes + 6), littleEndian16(bytes + 8)};
}

bool oneOf(std::uint8_t value, std::initializer_list<std::uint8_t> values) {
    for (const std::uint8_t candidate : values) {
        if (value == candidate) {
            return true;
        }
    }
    return false;
}

// A TGA has no signature: the library takes any file whose header holds a colour map type,
// image type, sides and depth that go together.
std::optional<PictureHeader::Size> tgaSize(Bytes bytes, std::size_t count) {
    if (count < 18) {
        return std::nullopt;
    }
    const std::uint8_t colourMapType = bytes[1];
    const std::uint8_t imageType = bytes[2];
    const std::uint8_t depth = bytes[16];
    const bool mapped = colourMapType == 1;
    const bool types = mapped ? oneOf(imageType, {1, 9}) && oneOf(bytes[7], {8, 15, 16, 24, 32})
                              : colourMapType == 0 && oneOf(imageType, {2, 3, 10, 11});
    const bool depths = mapped ? oneOf(depth, {8, 16}) : oneOf(depth, {8, 15, 16, 24, 32});
    const PictureHeader::Size size{littleEndian16(bytes + 12), littleEndian16(bytes + 14)};
    if (!types || !depths || size.width == 0 || size.height == 0) {
        return std::nullopt;
    }
    return size;
}
} // namespace

std::optional<PictureHeader::Size> PictureHeader::size(const std::uint8_t* bytes,
                                                       std::size_t count) {
    if (bytes == nullptr || count == 0) {
        return std::nullopt;
    }
    if (bytes[0] == 0xFF) {
        return jpegSize(bytes, count);
    }
    if (bytes[0] == 0x89) {
        return pngSize(bytes, count);
    }
    if (startsWith(bytes, count, "BM")) {
        return bmpSize(bytes, count);
    }
    if (startsWith(bytes, count, "GIF8")) {
        return gifSize(bytes, count);
    }
    constexpr char SoftimagePic[] = "\x53\x80\xF6\x34";
    const bool unread = startsWith(bytes, count, "8BPS") ||
                        startsWith(bytes, count, SoftimagePic) || startsWith(bytes, count, "P5") ||
                        startsWith(bytes, count, "P6") || startsWith(bytes, count, "#?");
    if (unread) {
        return std::nullopt;
    }
    return tgaSize(bytes, count);
}

bool PictureHeader::fits(const Size& size, int largestSide) {
    const auto side = static_cast<std::uint64_t>(largestSide < 0 ? 0 : largestSide);
    return size.width <= side && size.height <= side;
}
