#include "assets/SoundHeader.h"

#include "assets/ByteReader.h"
#include "assets/RiffReader.h"
#include "layout/AssetLimits.h"

#include <cstring>
#include <optional>

namespace {
constexpr std::uint16_t PcmTag = 1;
constexpr std::uint16_t ExtensibleTag = 0xFFFE;
// The PCM sub-format's GUID, as an extensible format chunk holds it.
constexpr std::uint8_t PcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                           0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Format {
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bytesPerSample;
};

// The format a format chunk gives, where the library reads it as the same: the fields it reads
// lie within the chunk, and it takes the samples as they are stored.
std::optional<Format> formatOf(const std::uint8_t* chunk, std::uint32_t size) {
    ByteReader fields(chunk, size);
    const std::optional<std::uint32_t> tag = fields.littleEndian(2);
    const std::optional<std::uint32_t> channels = fields.littleEndian(2);
    const std::optional<std::uint32_t> rate = fields.littleEndian(4);
    // The bytes a second and a frame take, which the library works out for itself.
    const bool derived = fields.take(6) != nullptr;
    const std::optional<std::uint32_t> bits = fields.littleEndian(2);
    if (!tag || !channels || !rate || !derived || !bits ||
        (*bits != 8 && *bits != 16 && *bits != 24 && *bits != 32)) {
        return std::nullopt;
    }
    if (*tag == ExtensibleTag) {
        // Its own size, the bits that hold the sample, the speakers, then the sub-format.
        const bool extension = fields.take(2) != nullptr;
        const std::optional<std::uint32_t> validBits = fields.littleEndian(2);
        const bool speakers = fields.take(4) != nullptr;
        const std::uint8_t* subFormat = fields.take(sizeof PcmSubFormat);
        if (!extension || validBits != bits || !speakers || subFormat == nullptr ||
            std::memcmp(subFormat, PcmSubFormat, sizeof PcmSubFormat) != 0) {
            return std::nullopt;
        }
    } else if (*tag != PcmTag) {
        return std::nullopt;
    }
    return Format{static_cast<std::uint16_t>(*channels), *rate,
                  static_cast<std::uint16_t>(*bits / 8)};
}
} // namespace

SoundHeader::Verdict SoundHeader::check(const std::uint8_t* bytes, std::size_t count) {
    const std::optional<RiffReader::Contents> riff = RiffReader::read(bytes, count);
    if (!riff || std::memcmp(riff->form.data(), "WAVE", 4) != 0) {
        return Verdict::OtherFormat;
    }
    std::optional<Format> format;
    for (const RiffReader::Chunk& chunk : riff->chunks) {
        if (chunk.named("data")) {
            return format &&
                           fits(format->channels, format->rate, chunk.size / format->bytesPerSample)
                       ? Verdict::Fits
                       : Verdict::Refused;
        }
        // A reader that skips the pad byte after an odd size would find other chunks after it.
        if (chunk.size % 2 != 0) {
            return Verdict::Refused;
        }
        if (chunk.named("fmt ")) {
            // The library takes the last format chunk before the data.
            format =
                chunk.end() <= count ? formatOf(bytes + chunk.start, chunk.size) : std::nullopt;
            if (!format) {
                return Verdict::Refused;
            }
        }
    }
    return Verdict::Refused;
}

bool SoundHeader::fits(std::uint64_t channelCount, std::uint64_t sampleRate,
                       std::uint64_t sampleCount) {
    if (channelCount == 0 || channelCount > AssetLimits::MostSoundChannels || sampleRate == 0 ||
        sampleRate > AssetLimits::HighestSoundRate || sampleCount > AssetLimits::MostSoundSamples) {
        return false;
    }
    const std::uint64_t frames = sampleCount / channelCount;
    // Past the first test the rate is below the frames, which the sample limit keeps small, so
    // the product cannot overflow.
    return sampleRate >= frames || frames <= AssetLimits::LongestSoundSeconds * sampleRate;
}
