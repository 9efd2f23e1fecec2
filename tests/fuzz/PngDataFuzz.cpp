// The check of a PNG's data against its header, any bytes as a whole file, held to its promises
// by a walk of its own and zlib's own inflater: a file that fits has no more chunks than its
// rows allow, and its data, inflated whole, ends within its rows. Also the rows' size of any
// header.
#include "assets/PngData.h"
#include "layout/AssetLimits.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {
std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// What a file that fits is made of, walked plainly: its chunks up to the end chunk, the header's
// rows and the data, all of it together.
struct Walked {
    std::uint64_t chunks = 0;
    std::uint64_t height = 0;
    std::optional<std::uint64_t> raw;
    bool iPhone = false;
    std::vector<std::uint8_t> data;
};

Walked walk(const std::uint8_t* bytes, std::size_t size) {
    Walked walked;
    std::size_t at = 8;
    while (at + 8 <= size) {
        const std::uint32_t length = bigEndian32(bytes + at);
        const std::uint8_t* type = bytes + at + 4;
        const std::uint8_t* body = bytes + at + 8;
        ++walked.chunks;
        if (length > size - at - 8 || std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        if (std::memcmp(type, "CgBI", 4) == 0) {
            walked.iPhone = true;
        } else if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
            walked.height = bigEndian32(body + 4);
            walked.raw =
                PngData::rawSize(bigEndian32(body), walked.height, body[8], body[9], body[12]);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            walked.data.insert(walked.data.end(), body, body + length);
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    return walked;
}

// Whether zlib inflates the data whole, to its last block, into no more than most bytes.
bool inflatesWithin(const Walked& walked, std::uint64_t most) {
    const std::size_t header = walked.iPhone ? 0 : 2;
    if (walked.data.size() < header) {
        return false;
    }
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    std::vector<Bytef> out(64 * 1024);
    stream.next_in = const_cast<Bytef*>(walked.data.data() + header);
    stream.avail_in = static_cast<uInt>(walked.data.size() - header);
    std::uint64_t total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= most) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        total += out.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && total <= most;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (PngData::fitsItsHeader(data, size)) {
        const Walked walked = walk(data, size);
        if (!walked.raw || walked.chunks > AssetLimits::mostPngPieces(walked.height, *walked.raw) ||
            !inflatesWithin(walked, *walked.raw)) {
            __builtin_trap();
        }
    }
    std::uint32_t sides[2] = {};
    std::memcpy(sides, data, size < sizeof sides ? size : sizeof sides);
    const int bitDepth = size > 8 ? data[8] : 8;
    const int colourType = size > 9 ? data[9] : 6;
    const int interlace = size > 10 ? data[10] % 3 : 0;
    static_cast<void>(PngData::rawSize(sides[0], sides[1], bitDepth, colourType, interlace));
    return 0;
}
