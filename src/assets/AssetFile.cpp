#include "assets/AssetFile.h"

#include "compat/SfmlCompat.h"
#include "platform/System.h"

#include <SFML/Audio/InputSoundFile.hpp>

std::string AssetFile::root;

bool AssetFile::isRegularFile(const std::string& path) {
    return System::fileKind(path) == System::FileKind::RegularFile;
}

bool AssetFile::isFolder(const std::string& path) {
    return System::fileKind(path) == System::FileKind::Folder;
}

bool AssetFile::samplesFit(std::uint64_t sampleCount, std::uint64_t fileSize) {
    return sampleCount <= fileSize;
}

bool AssetFile::soundHeaderFits(const std::string& path) {
    std::uint64_t size = 0;
    if (System::fileKind(path, &size) != System::FileKind::RegularFile) {
        return false;
    }
    sf::InputSoundFile file;
    return file.openFromFile(path) && samplesFit(file.getSampleCount(), size);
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
    return isRegularFile(file) && texture.loadFromFile(file);
}

bool AssetFile::loadSound(sf::SoundBuffer& buffer, const std::string& path) {
    const std::string file = located(path);
    return soundHeaderFits(file) && buffer.loadFromFile(file);
}

bool AssetFile::loadFont(sf::Font& font, const std::string& path) {
    return isRegularFile(path) && SfmlCompat::loadFont(font, path);
}
