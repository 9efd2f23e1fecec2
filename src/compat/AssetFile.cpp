/*
 * Finds the folder that holds the assets and loads textures, sounds and fonts, asking the system
 * what a path names before SFML opens it. Texture and sound paths are put under the shared root,
 * so it must be set before they load; a font's path is used as given. A sound must also pass a
 * check of its header's sample count before its samples are read.
 */
#include "compat/AssetFile.h"

#include "compat/SfmlCompat.h"

#include <SFML/Audio/InputSoundFile.hpp>

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#endif

// While empty, asset paths are relative to the working directory.
std::string AssetFile::root;

namespace {
#ifdef _WIN32
constexpr const char* pathSeparators = "\\/";
#else
constexpr const char* pathSeparators = "/";
#endif

enum class Kind { Missing, RegularFile, Folder, Other };

// Asked by the same narrow name that SFML opens the file by: on Windows a name in the system's
// code page, which the wide interfaces of the standard library would read otherwise.
Kind kindOf(const std::string& path, std::uint64_t* size) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Any failure to read the attributes counts as missing, not only an absent file.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return Kind::Missing;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Kind::Folder;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        return Kind::Other;
    }
    // The size is written for a regular file alone; for other kinds the caller's value stays as it
    // was.
    if (size != nullptr) {
        *size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    return Kind::RegularFile;
#else
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    if (stat(path.c_str(), &status) != 0) {
        return Kind::Missing;
    }
    if (S_ISDIR(status.st_mode)) {
        return Kind::Folder;
    }
    if (!S_ISREG(status.st_mode)) {
        return Kind::Other;
    }
    if (size != nullptr) {
        *size = static_cast<std::uint64_t>(status.st_size);
    }
    return Kind::RegularFile;
#endif
}
} // namespace

bool AssetFile::isRegularFile(const std::string& path) {
    return kindOf(path, nullptr) == Kind::RegularFile;
}

bool AssetFile::isFolder(const std::string& path) {
    return kindOf(path, nullptr) == Kind::Folder;
}

bool AssetFile::samplesFit(std::uint64_t sampleCount, std::uint64_t fileSize) {
    // At most one sample for each byte of the file: 1000 bytes may claim 1000 samples but not
    // 1001.
    return sampleCount <= fileSize;
}

bool AssetFile::soundHeaderFits(const std::string& path) {
    std::uint64_t size = 0;
    if (kindOf(path, &size) != Kind::RegularFile) {
        return false;
    }
    sf::InputSoundFile file;
    // The count is asked for only once the file has opened; a file that does not open is refused.
    return file.openFromFile(path) && samplesFit(file.getSampleCount(), size);
}

std::string AssetFile::chooseRoot(const std::string& executablePath,
                                  const std::function<bool(const std::string&)>& isFolder) {
    // The working directory wins over the executable's folder, and the empty answer stands for it.
    if (isFolder("Assets")) {
        return "";
    }
    const std::size_t end = executablePath.find_last_of(pathSeparators);
    // No separator means no folder to try, and one at the very start would leave an empty folder
    // name.
    if (end == std::string::npos || end == 0) {
        return "";
    }
    // For /opt/game/run this gives /opt/game, which is the answer if /opt/game/Assets is a folder.
    const std::string folder = executablePath.substr(0, end);
    return isFolder(folder + "/Assets") ? folder : "";
}

std::string AssetFile::executablePath() {
#ifdef _WIN32
    // SFML opens files by narrow names in the system's code page, so the path is handed on in it.
    wchar_t wide[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, wide, MAX_PATH);
    // A length of 0 is a failure, and one of MAX_PATH means that the path was cut short.
    if (length == 0 || length == MAX_PATH) {
        return "";
    }
    char narrow[MAX_PATH * 4];
    BOOL lossy = FALSE;
    const int written = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), narrow,
                                            sizeof narrow, nullptr, &lossy);
    // A name the code page cannot spell would name some other file.
    if (written <= 0 || lossy) {
        return "";
    }
    // The length was passed without a terminator, so none is written and the string is built by
    // count.
    return std::string(narrow, static_cast<std::size_t>(written));
#else
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where the link cannot be read, the empty path leaves chooseRoot with only the working
    // directory.
    return error ? "" : path.string();
#endif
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
    // The header check comes first because loading allocates the samples that the header claims.
    return soundHeaderFits(file) && buffer.loadFromFile(file);
}

bool AssetFile::loadFont(sf::Font& font, const std::string& path) {
    return isRegularFile(path) && SfmlCompat::loadFont(font, path);
}
