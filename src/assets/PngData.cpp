#include "assets/PngData.h"

#include "assets/ByteReader.h"
#include "layout/AssetLimits.h"

// The stream is read, never written.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A PNG's image data inflated by zlib as its chunks come, into a small buffer that nothing
// reads: what counts is how much it makes, and in how many blocks. zlib stops at the end of every
// block (Z_BLOCK), and the stream ends with its last block: like the image library, the count
// reads no checksum after it, nor anything that follows.
class DataCount {
public:
    DataCount(std::uint64_t most, std::uint64_t mostBlocks) : most(most), mostBlocks(mostBlocks) {
        ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    }
    ~DataCount() { inflateEnd(&stream); }
    DataCount(const DataCount&) = delete;
    DataCount& operator=(const DataCount&) = delete;

    // Takes the next of the data's bytes, the first two of which are zlib's header where the
    // stream has one; false once they break the stream or make more than allowed.
    [[nodiscard]] bool take(const std::uint8_t* bytes, std::size_t count, bool zlibHeader) {
        taken = taken || count > 0;
        for (; zlibHeader && headerBytes < header.size() && count > 0; --count) {
            header[headerBytes++] = *bytes++;
            // Deflate (method 8), no preset dictionary, and the check bits right.
            if (headerBytes == header.size() &&
                ((header[0] & 0x0F) != 8 || (header[1] & 0x20) != 0 ||
                 (header[0] * 256 + header[1]) % 31 != 0)) {
                return false;
            }
        }
        while (ready && !finished && count > 0) {
            const auto given = static_cast<uInt>(std::min<std::size_t>(count, 1u << 30));
            stream.next_in = bytes;
            stream.avail_in = given;
            stream.next_out = scratch.data();
            stream.avail_out = static_cast<uInt>(scratch.size());
            const int result = inflate(&stream, Z_BLOCK);
            const std::size_t used = given - stream.avail_in;
            bytes += used;
            count -= used;
            made += scratch.size() - stream.avail_out;
            // zlib adds 128 to the data type where it stopped at the end of a block, and 64 while
            // the block is the last.
            const bool blockEnded = (stream.data_type & 128) != 0;
            finished = result == Z_STREAM_END || (blockEnded && (stream.data_type & 64) != 0);
            if ((result != Z_OK && !finished) || made > most ||
                (blockEnded && ++blocks > mostBlocks)) {
                return false;
            }
        }
        return ready;
    }

    [[nodiscard]] bool started() const { return taken; }
    [[nodiscard]] bool ended() const { return finished; }

private:
    std::uint64_t most;
    std::uint64_t mostBlocks;
    z_stream stream{};
    bool ready = false;
    bool taken = false;
    bool finished = false;
    std::array<std::uint8_t, 2> header{};
    std::size_t headerBytes = 0;
    std::uint64_t made = 0;
    std::uint64_t blocks = 0;
    std::array<std::uint8_t, std::size_t{16} * 1024> scratch{};
};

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
    ByteReader reader(bytes, count);
    static_cast<void>(reader.take(sizeof Signature));
    std::optional<DataCount> data;
    bool iPhone = false;
    // Before the header only its own and iPhone chunks may come, so they count against what a
    // picture of one row would be allowed.
    std::uint64_t mostChunks = AssetLimits::mostPngPieces(1, 0);
    // A chunk is its length, its type, its bytes and a checksum; the library reads them up to the
    // end chunk, and fails on one that the file cuts short.
    for (std::uint64_t chunks = 1; chunks <= mostChunks; ++chunks) {
        const std::optional<std::uint32_t> length = reader.bigEndian(4);
        const std::uint8_t* type = reader.take(4);
        const std::uint8_t* body = length ? reader.take(*length) : nullptr;
        if (type == nullptr || body == nullptr) {
            return false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return data && data->ended();
        }
        if (reader.take(4) == nullptr) {
            return false;
        }
        if (std::memcmp(type, "CgBI", 4) == 0) {
            // It says whether the data has zlib's header, so it cannot come after the data.
            if (data && data->started()) {
                return false;
            }
            iPhone = true;
        } else if (std::memcmp(type, "IHDR", 4) == 0) {
            ByteReader header(body, *length);
            const std::optional<std::uint32_t> width = header.bigEndian(4);
            const std::optional<std::uint32_t> height = header.bigEndian(4);
            const std::uint8_t* fields = header.take(5);
            const std::optional<std::uint64_t> raw =
                fields == nullptr ? std::nullopt
                                  : rawSize(*width, *height, fields[0], fields[1], fields[4]);
            if (data || *length != 13 || !raw) {
                return false;
            }
            mostChunks = AssetLimits::mostPngPieces(*height, *raw);
            data.emplace(*raw, mostChunks);
        } else if (!data ||
                   (std::memcmp(type, "IDAT", 4) == 0 && !data->take(body, *length, !iPhone))) {
            return false;
        }
    }
    return false;
}
