#pragma once

#include "support/ByteString.h"

#include <cstdint>
#include <initializer_list>

// JPEG files made segment by segment, for the tests of the walk that counts their scans before
// the image library decodes them. Nothing in them need decode: the walk reads the structure.
namespace JpegBytes {
constexpr std::uint8_t Baseline = 0xC0;
constexpr std::uint8_t Progressive = 0xC2;
constexpr std::uint8_t Comment = 0xFE;
constexpr std::uint8_t HuffmanTable = 0xC4;
constexpr std::uint8_t App1 = 0xE1;

// A marker and its segment, whose length counts itself.
inline ByteString segment(std::uint8_t marker, const ByteString& body) {
    return ByteString()
        .byte(0xFF)
        .byte(marker)
        .be16(static_cast<std::uint32_t>(body.bytes.size() + 2))
        .append(body);
}

// A 16x16 frame of that many components, each sampled once.
inline ByteString frame(std::uint8_t marker, std::uint8_t components) {
    ByteString body = ByteString().byte(8).be16(16).be16(16).byte(components);
    for (std::uint8_t component = 1; component <= components; ++component) {
        body.byte(component).byte(0x11).byte(0);
    }
    return segment(marker, body);
}

// A scan header of one component and then coded data that holds a stuffed zero and a restart,
// both of which belong to the data.
inline ByteString scan() {
    return segment(0xDA, ByteString().byte(1).byte(1).byte(0).byte(0).byte(63).byte(0))
        .byte(0x12)
        .byte(0xFF)
        .byte(0x00)
        .byte(0x34)
        .byte(0xFF)
        .byte(0xD3)
        .byte(0x56);
}

// The start of the image, the parts in order, then its end.
inline ByteString jpeg(std::initializer_list<ByteString> parts) {
    ByteString file = ByteString().byte(0xFF).byte(0xD8);
    for (const ByteString& part : parts) {
        file.append(part);
    }
    return file.byte(0xFF).byte(0xD9);
}

// The same part count times over.
inline ByteString repeated(const ByteString& part, int count) {
    ByteString parts;
    for (int index = 0; index < count; ++index) {
        parts.append(part);
    }
    return parts;
}
} // namespace JpegBytes
