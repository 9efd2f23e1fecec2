#pragma once

#include <SFML/Graphics/Color.hpp>
#include <cstddef>
#include <filesystem>
#include <string>

// A throw-away working folder for tests that need the game's asset files: made in the system's
// temporary folder, entered on construction, left and deleted on destruction. Paths are relative
// to it, like the game's own "Assets/..." paths.
class AssetFolder {
public:
    AssetFolder();
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // A solid image, so its size and colour tell which file a texture came from.
    static void writeImage(const std::string& path, unsigned int width, unsigned int height,
                           sf::Color colour = sf::Color::White);
    // A mono sound of the given length, so the sample count tells which file a buffer came from,
    // in the format that the path's extension names (WAV, OGG or FLAC).
    static void writeSound(const std::string& path, std::size_t sampleCount,
                           unsigned int sampleRate = 44100);
    // Tiny stand-ins for every file the game reads, for tests that make thousands of entities.
    static void writeStandIns();
    // The Assets folder below another folder, such as the one the build paints; false when it
    // could not be copied.
    [[nodiscard]] static bool copyAssetsFrom(const std::filesystem::path& folder);
    static void remove(const std::string& path);

    std::filesystem::path root;

private:
    std::filesystem::path previous;
};
