#pragma once

#include <string>

// The lines the game writes to the standard error stream, written once for the game, its tests
// and the facts file that the end-to-end tests read.
namespace Messages {
// A message that names a file: the path stands between the two parts.
struct AboutFile {
    const char* before;
    const char* after;

    [[nodiscard]] std::string about(const std::string& path) const { return before + path + after; }
};

constexpr AboutFile TextureFailure = {"Error loading texture '", "' for DrawableEntity."};
constexpr AboutFile SoundFailure = {"Error loading sound: ", ""};
constexpr AboutFile FontFailure = {"Failed to load font from '", "'"};
// The background and the game-over banner share these words.
constexpr const char* PictureFailure = "Error while loading background image";
constexpr const char* NoAudioDevice =
    "No audio device could be opened: the game plays without sound";
} // namespace Messages
