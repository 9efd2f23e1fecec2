#include "assets/AssetFile.h"

#include "assets/PictureCheck.h"
#include "assets/SoundHeader.h"
#include "compat/SfmlCompat.h"
#include "layout/AssetLimits.h"
#include "platform/System.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <cstdint>
#include <optional>

std::string AssetFile::root;

bool AssetFile::isRegularFile(const std::string& path) {
    return System::fileKind(path) == System::FileKind::RegularFile;
}

bool AssetFile::isFolder(const std::string& path) {
    return System::fileKind(path) == System::FileKind::Folder;
}

bool AssetFile::soundFits(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > AssetLimits::LargestSoundFileBytes ||
        SoundHeader::check(bytes.data(), bytes.size()) == SoundHeader::Verdict::Refused) {
        return false;
    }
    // Whatever the format, the library's own reader has the last word on what it will allocate.
    sf::InputSoundFile file;
    return file.openFromMemory(bytes.data(), bytes.size()) &&
           SoundHeader::fits(file.getChannelCount(), file.getSampleRate(), file.getSampleCount()) &&
           SfmlCompat::buffersSoundOf(file.getChannelCount());
}

std::string AssetFile::chooseRoot(const std::string& executablePath,
                                  const std::function<bool(const std::string&)>& isFolder) {
    if (isFolder("Assets")) {
        return "";
    }
    const std::size_t end = executablePath.find_last_of(System::pathSeparators());
    if (end == std::string::npos || end == 0) {
        return "";
    }
    const std::string folder = executablePath.substr(0, end);
    return isFolder(folder + "/Assets") ? folder : "";
}

std::string AssetFile::located(const std::string& path) {
    return root.empty() ? path : root + "/" + path;
}

bool AssetFile::loadTexture(sf::Texture& texture, const std::string& path) {
    const int side = AssetLimits::largestPictureSide(path);
    const std::optional<std::vector<std::uint8_t>> bytes =
        System::readFile(located(path), AssetLimits::largestPictureFileBytes(side));
    return bytes && PictureCheck::fits(bytes->data(), bytes->size(), side) &&
           texture.loadFromMemory(bytes->data(), bytes->size());
}

bool AssetFile::loadSound(sf::SoundBuffer& buffer, const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes =
        System::readFile(located(path), AssetLimits::LargestSoundFileBytes);
    return bytes && soundFits(*bytes) && buffer.loadFromMemory(bytes->data(), bytes->size());
}

bool AssetFile::loadFont(sf::Font& font, const std::string& path) {
    return isRegularFile(path) && SfmlCompat::loadFont(font, path);
}
