#pragma once

#include <cstddef>
#include <cstdint>

// Whether a sound file may be handed to the sound library, decided from its first bytes and from
// what its header says before any sample is read. The library allocates every sample that a
// header claims before it reads one, and its WAV reader divides by the sample size of a format
// chunk that may never have come: a WAV is therefore read here first, by the game's own reader.
namespace SoundHeader {
// As much of a file as the check reads: a WAV's chunks before its samples lie within them.
constexpr std::size_t MostHeaderBytes = std::size_t{64} * 1024;

enum class Verdict {
    // A WAV that the library reads as it is, within the limits.
    Fits,
    // A WAV that the library cannot read, would read otherwise than it says, or that is too long.
    Refused,
    // No WAV: what the library's own reader of its format answers decides (fits, below).
    OtherFormat,
};

// What the file's first bytes say. A WAV fits when a PCM format chunk (8, 16, 24 or 32 bits, one
// channel or more at a rate above zero) comes before its data chunk, every chunk before the
// data has an even size, so that every reader finds the same data, and its samples fit.
[[nodiscard]] Verdict check(const std::uint8_t* bytes, std::size_t count);

// Whether a sound of that many channels and samples a second, holding sampleCount samples of all
// channels together, is within the limits: no longer than a minute and no more samples than a
// minute of 48 kHz stereo. None fits without a channel or at a rate of zero.
[[nodiscard]] bool fits(std::uint64_t channelCount, std::uint64_t sampleRate,
                        std::uint64_t sampleCount);
} // namespace SoundHeader
