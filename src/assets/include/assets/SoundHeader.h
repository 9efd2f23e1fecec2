#pragma once

#include <cstddef>
#include <cstdint>

// Whether a sound file may be handed to the sound library, decided from what its header says
// before any sample is read. The library allocates every sample that a header claims before it
// reads one, and its WAV reader divides by the sample size of a format chunk that may never have
// come: a WAV is therefore read here first, by the game's own reader.
namespace SoundHeader {
enum class Verdict {
    // A WAV that the library reads as it is, within the limits.
    Fits,
    // A WAV that the library cannot read, would read otherwise than it says, or that is too long.
    Refused,
    // No WAV: what the library's own reader of its format answers decides (fits, below).
    OtherFormat,
};

// What the file's bytes say. A WAV fits when a PCM format chunk (8, 16, 24 or 32 bits) comes
// before its data chunk, every chunk before the data has an even size, so that every reader
// finds the same data, and its channels, rate and samples fit.
[[nodiscard]] Verdict check(const std::uint8_t* bytes, std::size_t count);

// Whether a sound of that many channels and samples a second, holding sampleCount samples of all
// channels together, is within the limits (AssetLimits): one to eight channels, a rate above
// zero and no higher than the audio libraries play, no longer than a minute and no more samples
// than a minute of 48 kHz stereo.
[[nodiscard]] bool fits(std::uint64_t channelCount, std::uint64_t sampleRate,
                        std::uint64_t sampleCount);
} // namespace SoundHeader
