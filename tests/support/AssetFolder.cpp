#include "support/AssetFolder.h"

#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {
// A name nobody holds yet; create_directory answers false when it already exists. Portable
// where mkdtemp is not (Windows).
std::filesystem::path makeUniqueFolder() {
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

void makeParent(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent);
    }
}
} // namespace

AssetFolder::AssetFolder() : root(makeUniqueFolder()), previous(std::filesystem::current_path()) {
    std::filesystem::current_path(root);
}

AssetFolder::~AssetFolder() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void AssetFolder::writeImage(const std::string& path, unsigned int width, unsigned int height,
                             sf::Color colour) {
    makeParent(path);
    const sf::Image image = SfmlCompat::image({width, height}, colour);
    if (!image.saveToFile(path)) {
        throw std::runtime_error("cannot write " + path);
    }
}

void AssetFolder::writeSound(const std::string& path, std::size_t sampleCount,
                             unsigned int sampleRate) {
    makeParent(path);
    std::vector<std::int16_t> samples(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        samples[i] = static_cast<std::int16_t>((i % 100) * 300);
    }
    sf::OutputSoundFile file;
    if (!SfmlCompat::openSoundFile(file, path, sampleRate, 1)) {
        throw std::runtime_error("cannot write " + path);
    }
    file.write(samples.data(), samples.size());
}

void AssetFolder::writeStandIns() {
    for (const std::string& path : AssetPaths::images()) {
        writeImage(path, 2, 2);
    }
    for (const std::string& path : AssetPaths::sounds()) {
        writeSound(path, 64);
    }
}

bool AssetFolder::copyAssetsFrom(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::copy(folder / "Assets", "Assets", std::filesystem::copy_options::recursive,
                          error);
    return !error;
}

void AssetFolder::remove(const std::string& path) {
    std::filesystem::remove(path);
}
