#pragma once

#include "layout/NpcFace.h"

#include <string>
#include <vector>

// Every file the game reads, relative to its working directory, and the desktop icons beside
// them. The generator writes these very paths.
namespace AssetPaths {
// Windows has the game's font at this fixed path; elsewhere it stands in when no font matches.
constexpr const char* Font = "C:/Windows/Fonts/comic.ttf";
// The font's family, which the system's font matching is asked for where that path is missing.
constexpr const char* FontFamily = "Comic Sans MS";
constexpr const char* BubbleImage = "Assets/Bubble Base.png";
constexpr const char* PlayerImage = "Assets/Glorp.png";
constexpr const char* Background = "Assets/Background.png";
constexpr const char* GameOverBanner = "Assets/GameOver.png";
constexpr const char* RowSound =
    "Assets/Sounds/General Sounds/Neutral Sounds/sfx_sound_neutral6.wav";
constexpr const char* BurstSound =
    "Assets/Sounds/General Sounds/Simple Damage Sounds/sfx_damage_hit7.wav";

// Face i is stored as the number i - 2, so the files run from "-2.png" to "2.png" and the
// neutral face is "0.png".
inline std::string faceImage(int face) {
    return "Assets/npc/" + std::to_string(face - NpcFace::Neutral) + ".png";
}

inline std::vector<std::string> images() {
    std::vector<std::string> paths = {BubbleImage, PlayerImage, Background, GameOverBanner};
    for (int face = 0; face < NpcFace::Count; ++face) {
        paths.push_back(faceImage(face));
    }
    return paths;
}

inline std::vector<std::string> sounds() {
    return {RowSound, BurstSound};
}

// The icon theme's folder for a square icon of the given size.
inline std::string icon(int size) {
    const std::string side = std::to_string(size);
    return "icons/hicolor/" + side + "x" + side + "/apps/quorvane.png";
}
} // namespace AssetPaths
