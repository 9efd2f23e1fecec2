#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// A throw-away working folder for tests that need the game's asset files: made in the system's
// temporary folder, entered on construction, left and deleted on destruction. Paths are relative
// to it, like the game's own "Assets/..." paths.
class AssetFolder {
public:
    AssetFolder() : previous(std::filesystem::current_path()) {
        root = makeUniqueFolder();
        std::filesystem::current_path(root);
    }
    ~AssetFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // A solid image, so its size and colour tell which file a texture came from.
    static void writeImage(const std::string& path, unsigned int width, unsigned int height,
                           sf::Color colour = sf::Color::White) {
        makeParent(path);
        sf::Image image;
        image.create(width, height, colour);
        if (!image.saveToFile(path)) {
            throw std::runtime_error("cannot write " + path);
        }
    }

    // A mono sound of the given length, so the sample count tells which file a buffer came from.
    static void writeSound(const std::string& path, std::size_t sampleCount) {
        makeParent(path);
        std::vector<sf::Int16> samples(sampleCount);
        for (std::size_t i = 0; i < sampleCount; ++i) {
            samples[i] = static_cast<sf::Int16>((i % 100) * 300);
        }
        sf::SoundBuffer buffer;
        if (!buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100) ||
            !buffer.saveToFile(path)) {
            throw std::runtime_error("cannot write " + path);
        }
    }

    static void remove(const std::string& path) { std::filesystem::remove(path); }

    std::filesystem::path root;

private:
    // A name nobody holds yet; create_directory answers false when it already exists. Portable
    // where mkdtemp is not (Windows).
    static std::filesystem::path makeUniqueFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("quorvane-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                return candidate;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }

    static void makeParent(const std::string& path) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) {
            std::filesystem::create_directories(parent);
        }
    }

    std::filesystem::path previous;
};
