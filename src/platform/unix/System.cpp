#include "platform/System.h"

#include "layout/AssetPaths.h"

#include "FileBytes.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {
// The open file's bytes, where it is a regular file of at most most bytes.
std::optional<std::vector<std::uint8_t>> regularFileBytes(int descriptor, std::uint64_t most) {
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        return std::nullopt;
    }
    return FileBytes::read(static_cast<std::uint64_t>(status.st_size), most,
                           [descriptor](std::uint8_t* into, std::size_t room) {
                               ssize_t got = 0;
                               do {
                                   got = ::read(descriptor, into, room);
                               } while (got < 0 && errno == EINTR);
                               return got < 0 ? std::nullopt
                                              : std::optional(static_cast<std::size_t>(got));
                           });
}
} // namespace

System::FileKind System::fileKind(const std::string& path) {
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0) {
        return FileKind::Missing;
    }
    if (S_ISDIR(status.st_mode)) {
        return FileKind::Folder;
    }
    return S_ISREG(status.st_mode) ? FileKind::RegularFile : FileKind::Other;
}

std::optional<std::vector<std::uint8_t>> System::readFile(const std::string& path,
                                                          std::uint64_t most) {
    // A FIFO opens at once without a writer, and a terminal without becoming the game's own.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = regularFileBytes(descriptor, most);
    close(descriptor);
    return bytes;
}

std::string System::executablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? "" : path.string();
}

const char* System::pathSeparators() {
    return "/";
}

std::string System::fontPath() {
    std::string path = AssetPaths::Font;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return path;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(AssetPaths::FontFamily));
    if (pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            file != nullptr) {
            path = reinterpret_cast<const char*>(file);
        }
        if (match != nullptr) {
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

void System::guardStandardStreams() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free number is the one just found closed.
            const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (opened != descriptor && opened >= 0) {
                close(opened);
            }
        }
    }
}
