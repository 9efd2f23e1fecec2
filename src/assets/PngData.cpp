#include "assets/PngData.h"

#include "assets/InflatedSize.h"

#include <array>
#include <cstring>
#include <vector>

namespace {
constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint64_t bigEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint64_t>(bytes[0]) << 24 | static_cast<std::uint64_t>(bytes[1]) << 16 |
           static_cast<std::uint64_t>(bytes[2]) << 8 | bytes[3];
}

// The samples of a pixel of each colour type: grey, -, RGB, palette index, grey and alpha, -,
// RGBA; none for the types that do not exist.
constexpr std::array<int, 7> Samples = {1, 0, 3, 1, 2, 0, 4};

std::uint64_t rowsBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel) {
    if (width == 0 || height == 0) {
        return 0;
    }
    return height * (1 + (width * bitsPerPixel + 7) / 8);
}

struct Pass {
    std::uint64_t left;
    std::uint64_t top;
    std::uint64_t across;
    std::uint64_t down;
};

// Adam7: each pass takes every across-th pixel of every down-th row, from its corner.
constexpr std::array<Pass, 7> Passes = {{{0, 0, 8, 8},
                                         {4, 0, 8, 8},
                                         {0, 4, 4, 8},
                                         {2, 0, 4, 4},
                                         {0, 2, 2, 4},
                                         {1, 0, 2, 2},
                                         {0, 1, 1, 2}}};
} // namespace

std::optional<std::uint64_t> PngData::rawSize(std::uint64_t width, std::uint64_t height,
                                              int bitDepth, int colourType, int interlace) {
    const bool depth =
        bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    if (!depth || colourType < 0 || colourType >= static_cast<int>(Samples.size()) ||
        Samples[static_cast<std::size_t>(colourType)] == 0 || (colourType == 3 && bitDepth == 16) ||
        (colourType != 0 && colourType != 3 && bitDepth < 8) || interlace < 0 || interlace > 1) {
        return std::nullopt;
    }
    // Sides above 2^24 are refused by the library; below, nothing here passes 2^64.
    if (width > (1u << 24) || height > (1u << 24)) {
        return std::nullopt;
    }
    const std::uint64_t bitsPerPixel =
        static_cast<std::uint64_t>(Samples[static_cast<std::size_t>(colourType)]) *
        static_cast<std::uint64_t>(bitDepth);
    if (interlace == 0) {
        return rowsBytes(width, height, bitsPerPixel);
    }
    std::uint64_t total = 0;
    for (const Pass& pass : Passes) {
        const std::uint64_t passWidth =
            width > pass.left ? (width - pass.left + pass.across - 1) / pass.across : 0;
        const std::uint64_t passHeight =
            height > pass.top ? (height - pass.top + pass.down - 1) / pass.down : 0;
        total += rowsBytes(passWidth, passHeight, bitsPerPixel);
    }
    return total;
}

bool PngData::isPng(const std::uint8_t* bytes, std::size_t count) {
    return bytes != nullptr && count >= sizeof Signature &&
           std::memcmp(bytes, Signature, sizeof Signature) == 0;
}

bool PngData::fitsItsHeader(const std::uint8_t* bytes, std::size_t count) {
    if (!isPng(bytes, count)) {
        return false;
    }
    std::optional<std::uint64_t> raw;
    bool iPhone = false;
    std::vector<InflatedSize::Piece> data;
    // A chunk is its length, its type, its bytes and a checksum; the library reads them up to the
    // end chunk, and fails on one that the file cuts short.
    std::uint64_t at = sizeof Signature;
    while (true) {
        if (count - at < 12) {
            return false;
        }
        const std::uint64_t length = bigEndian32(bytes + at);
        const std::uint8_t* type = bytes + at + 4;
        const std::uint8_t* body = bytes + at + 8;
        if (length > count - at - 12) {
            return false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        if (std::memcmp(type, "CgBI", 4) == 0) {
            iPhone = true;
        } else if (std::memcmp(type, "IHDR", 4) == 0) {
            if (raw || length != 13) {
                return false;
            }
            raw = rawSize(bigEndian32(body), bigEndian32(body + 4), body[8], body[9], body[12]);
            if (!raw) {
                return false;
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!raw) {
                return false;
            }
            data.push_back({body, static_cast<std::size_t>(length)});
        }
        at += 12 + length;
    }
    if (!raw || data.empty()) {
        return false;
    }
    // An iPhone's PNG holds its stream without zlib's header.
    const std::optional<std::uint64_t> inflated =
        iPhone ? InflatedSize::deflate(data, *raw) : InflatedSize::zlib(data, *raw);
    return inflated && *inflated <= *raw;
}
