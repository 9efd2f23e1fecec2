#pragma once

#include "support/ByteString.h"

#include <cstdint>
#include <initializer_list>

// RIFF files made chunk by chunk, as WAV sounds are stored, for the tests of the readers that
// check them before the sound library sees them.
namespace RiffBytes {
// A chunk holding these bytes.
inline ByteString chunk(const char* id, const ByteString& body) {
    return ByteString().text(id).le32(static_cast<std::uint32_t>(body.bytes.size())).append(body);
}

// A chunk's header alone, claiming size bytes that do not follow.
inline ByteString claimed(const char* id, std::uint32_t size) {
    return ByteString().text(id).le32(size);
}

// The RIFF header of the form, and the chunks in order.
inline ByteString riff(std::initializer_list<ByteString> chunks, const char* form = "WAVE") {
    ByteString body;
    body.text(form);
    for (const ByteString& each : chunks) {
        body.append(each);
    }
    return ByteString()
        .text("RIFF")
        .le32(static_cast<std::uint32_t>(body.bytes.size()))
        .append(body);
}

// A format chunk's fields: the format tag, channels, samples a second, bytes a second, bytes a
// frame and bits a sample.
inline ByteString pcm(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
                      std::uint32_t tag = 1) {
    const std::uint32_t frame = channels * bits / 8;
    return ByteString()
        .le16(tag)
        .le16(channels)
        .le32(rate)
        .le32(rate * frame)
        .le16(frame)
        .le16(bits);
}

// The PCM sub-format's GUID, and IEEE float's.
constexpr std::uint8_t PcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                      0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::uint8_t FloatGuid[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// An extensible format chunk's fields: the plain ones, the extension's size, the valid bits, the
// speaker mask and the sub-format.
inline ByteString extensible(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
                             std::uint32_t validBits, const std::uint8_t (&guid)[16]) {
    return pcm(channels, rate, bits, 0xFFFE).le16(22).le16(validBits).le32(0).raw(guid, 16);
}

// A WAV of one PCM format and a data chunk that claims dataBytes, holding none of them.
inline ByteString wav(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
                      std::uint32_t dataBytes) {
    return riff({chunk("fmt ", pcm(channels, rate, bits)), claimed("data", dataBytes)});
}
} // namespace RiffBytes
