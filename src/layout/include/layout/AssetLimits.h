#pragma once

#include <cstdint>

// How large a sound may be before the game refuses it unread: a file's header can claim any
// length in a few bytes, and the library allocates what it claims before it decodes it. The
// limits leave room for modders: a minute of sound.
namespace AssetLimits {
// A sound may last a minute, and hold no more samples than a minute of 48 kHz stereo: the game
// keeps every sample in memory as 16 bits, and the audio library a copy of them.
constexpr std::uint64_t LongestSoundSeconds = 60;
constexpr std::uint64_t MostSoundSamples = LongestSoundSeconds * 48000 * 2;
// Those samples at 32 bits, the widest the readers take, with room for the header: no honest
// sound file is larger, and the readers scan a file of any other kind to its end.
constexpr std::uint64_t LargestSoundFileBytes = MostSoundSamples * 4 + (1 << 20);
} // namespace AssetLimits
