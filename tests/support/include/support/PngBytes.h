#pragma once

#include "support/ByteString.h"
#include "support/DeflateWriter.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// PNG files made chunk by chunk, for the tests of the readers that judge them before the image
// library decodes them.
namespace PngBytes {
// A chunk holding these bytes. No reader of sizes checks the checksum; the decoder does, later.
inline ByteString chunk(const char* type, const std::vector<std::uint8_t>& body) {
    return ByteString()
        .be32(static_cast<std::uint32_t>(body.size()))
        .text(type)
        .raw(body.data(), body.size())
        .be32(0);
}

// The header chunk of an 8-bit RGBA picture of that size, not interlaced.
inline ByteString ihdr(std::uint32_t width, std::uint32_t height) {
    return chunk("IHDR", ByteString().be32(width).be32(height).byte(8).byte(6).zeros(3).bytes);
}

// The signature, then the chunks in order.
inline std::vector<std::uint8_t> png(std::initializer_list<ByteString> chunks) {
    ByteString file = ByteString().byte(0x89).text("PNG\r\n").byte(0x1A).text("\n");
    for (const ByteString& each : chunks) {
        file.append(each);
    }
    return file.bytes;
}

// The rows of an RGBA picture of that size take this many bytes inflated.
constexpr std::uint32_t rowsBytes(std::uint32_t width, std::uint32_t height) {
    return height * (1 + width * 4);
}

// A stream of that many zeros, a literal and copies of it, behind zlib's header or raw, after
// emptyBlocks blocks that hold nothing, each of which a decoder still reads whole.
inline std::vector<std::uint8_t> zeros(std::uint32_t count, bool zlib = true,
                                       std::uint32_t emptyBlocks = 0) {
    DeflateWriter writer;
    for (std::uint32_t block = 0; block < emptyBlocks; ++block) {
        writer.fixedBlock(false).endBlock();
    }
    writer.fixedBlock(true).literal(0);
    for (std::uint32_t left = count - 1; left > 0;) {
        if (left < 3) {
            writer.literal(0);
            --left;
            continue;
        }
        const std::uint32_t length = left > 258 ? 258 : left;
        writer.copy(length);
        left -= length;
    }
    writer.endBlock();
    return zlib ? writer.zlib() : writer.deflate();
}

// A whole RGBA picture of that size whose data inflates to dataBytes zeros.
inline std::vector<std::uint8_t> picture(std::uint32_t width, std::uint32_t height,
                                         std::uint32_t dataBytes) {
    return png({ihdr(width, height), chunk("IDAT", zeros(dataBytes)), chunk("IEND", {})});
}
} // namespace PngBytes
