#include "assets/AssetFile.h"

#include "assets/PictureHeader.h"
#include "assets/PngData.h"
#include "assets/SoundHeader.h"
#include "compat/SfmlCompat.h"
#include "layout/AssetLimits.h"
#include "platform/System.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

std::string AssetFile::root;

namespace {
// At most the first most bytes of a regular file of that size.
std::vector<std::uint8_t> firstBytes(const std::string& path, std::uint64_t size,
                                     std::size_t most) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, most)));
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}
} // namespace

bool AssetFile::isRegularFile(const std::string& path) {
    return System::fileKind(path) == System::FileKind::RegularFile;
}

bool AssetFile::isFolder(const std::string& path) {
    return System::fileKind(path) == System::FileKind::Folder;
}

bool AssetFile::pictureFits(const std::string& path, int largestSide) {
    std::uint64_t size = 0;
    if (System::fileKind(path, &size) != System::FileKind::RegularFile ||
        size > AssetLimits::largestPictureFileBytes(largestSide)) {
        return false;
    }
    const std::vector<std::uint8_t> header = firstBytes(path, size, PictureHeader::MostHeaderBytes);
    const std::optional<PictureHeader::Size> pictureSize =
        PictureHeader::size(header.data(), header.size());
    if (!pictureSize || !PictureHeader::fits(*pictureSize, largestSide)) {
        return false;
    }
    if (!PngData::isPng(header.data(), header.size())) {
        return true;
    }
    // The size may be honest and the data a bomb: its codes are counted, the whole file read.
    const std::vector<std::uint8_t> whole = firstBytes(path, size, static_cast<std::size_t>(size));
    return PngData::fitsItsHeader(whole.data(), whole.size());
}

bool AssetFile::soundFits(const std::string& path) {
    std::uint64_t size = 0;
    if (System::fileKind(path, &size) != System::FileKind::RegularFile ||
        size > AssetLimits::LargestSoundFileBytes) {
        return false;
    }
    const std::vector<std::uint8_t> header = firstBytes(path, size, SoundHeader::MostHeaderBytes);
    if (SoundHeader::check(header.data(), header.size()) == SoundHeader::Verdict::Refused) {
        return false;
    }
    // Whatever the format, the library's own reader has the last word on what it will allocate.
    sf::InputSoundFile file;
    return file.openFromFile(path) &&
           SoundHeader::fits(file.getChannelCount(), file.getSampleRate(), file.getSampleCount());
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
    const std::string file = located(path);
    return pictureFits(file, AssetLimits::largestPictureSide(path)) && texture.loadFromFile(file);
}

bool AssetFile::loadSound(sf::SoundBuffer& buffer, const std::string& path) {
    const std::string file = located(path);
    return soundFits(file) && buffer.loadFromFile(file);
}

bool AssetFile::loadFont(sf::Font& font, const std::string& path) {
    return isRegularFile(path) && SfmlCompat::loadFont(font, path);
}
