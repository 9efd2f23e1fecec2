#pragma once

#include "layout/AssetPaths.h"
#include "layout/Layout.h"
#include "layout/NpcFace.h"

#include <cstdint>
#include <string>

// How large a picture or a sound may be before the game refuses it unread: a file's header can
// claim any size in a few bytes, and the libraries allocate what it claims before they decode
// it. Every bubble loads its own copy of the bubble picture, so that one costs a hundred times
// over. The limits leave room for modders: four times the game's own art on each side, as much
// as the largest display scale draws, and a minute of sound.
namespace AssetLimits {
// How many times the game's own art a picture may be, on each side.
constexpr int ArtTimes = 4;

// The largest side of each role's picture.
constexpr int SceneSide = Layout::WindowSize * ArtTimes;
constexpr int BubbleSide = Layout::BubblePictureSize * ArtTimes;
constexpr int PlayerSide = Layout::PlayerPictureSize * ArtTimes;
constexpr int FaceSide = Layout::FacePictureSize * ArtTimes;

// The largest side that the picture at this path may have: the background's and the banner's
// is the window's, the bubble's, the player's and the faces' their own art's, and a file the
// game does not name may be as large as the window.
inline int largestPictureSide(const std::string& path) {
    if (path == AssetPaths::BubbleImage) {
        return BubbleSide;
    }
    if (path == AssetPaths::PlayerImage) {
        return PlayerSide;
    }
    for (int face = 0; face < NpcFace::Count; ++face) {
        if (path == AssetPaths::faceImage(face)) {
            return FaceSide;
        }
    }
    return SceneSide;
}

// Room that a picture file may take beyond its pixels, for what editors write beside them.
constexpr std::uint64_t PictureMetadataBytes = 1 << 20;

// The largest file that a picture of that side can honestly take: its pixels at 16 bits per
// channel and a byte more for each, uncompressed, and the room for metadata. No reader is handed
// more, so none can be kept reading a huge file whose chunks claim to be that long.
constexpr std::uint64_t largestPictureFileBytes(int side) {
    const auto pixels = static_cast<std::uint64_t>(side) * static_cast<std::uint64_t>(side);
    return pixels * 9 + PictureMetadataBytes;
}

// A sound may last a minute, and hold no more samples than a minute of 48 kHz stereo: the game
// keeps every sample in memory as 16 bits, and the audio library a copy of them.
constexpr std::uint64_t LongestSoundSeconds = 60;
constexpr std::uint64_t MostSoundSamples = LongestSoundSeconds * 48000 * 2;
// Those samples at 32 bits, the widest the readers take, with room for the header: no honest
// sound file is larger, and the readers scan a file of any other kind to its end.
constexpr std::uint64_t LargestSoundFileBytes = MostSoundSamples * 4 + (1 << 20);
// The most channels and the highest rate that the audio libraries play: OpenAL refuses a buffer
// past them with lines of its own, and SFML 3's mixer takes no more.
constexpr std::uint64_t MostSoundChannels = 8;
constexpr std::uint64_t HighestSoundRate = 384000;

// The work that a picture's data may ask of the image library besides its pixels, bounded the
// way libpng and libjpeg bound theirs. The library builds a table for every deflate block and
// reads every PNG chunk, whatever they hold: a PNG may have as many of each as a thousand, two
// for each row (a writer that flushes every row) and one for every kilobyte of its rows.
constexpr std::uint64_t mostPngPieces(std::uint64_t height, std::uint64_t rowsBytes) {
    return 1000 + 2 * height + rowsBytes / 1024;
}
// Each JPEG scan is a pass over the whole picture: one for each of its components in a baseline
// picture, a few dozen at most in a progressive one. Between them, a thousand segments.
constexpr int MostProgressiveScans = 32;
constexpr int MostJpegSegments = 1000;
} // namespace AssetLimits
