#include "platform/System.h"

#include "layout/AssetPaths.h"

#include <windows.h>

#include <algorithm>

namespace {
// The open file's bytes, where it is a file on a disk of at most most bytes. One byte more than
// its size is asked for, so that a file that grew since is seen to, up to one byte past most.
std::optional<std::vector<std::uint8_t>> diskFileBytes(HANDLE file, std::uint64_t most) {
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > most) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart) + 1);
    std::size_t held = 0;
    while (true) {
        if (held == bytes.size()) {
            if (held > most) {
                return std::nullopt;
            }
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(most + 1, held * 2)));
        }
        constexpr std::size_t MostAtOnce = std::size_t{1} << 30;
        const auto asked = static_cast<DWORD>(std::min(bytes.size() - held, MostAtOnce));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + held, asked, &got, nullptr)) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        held += got;
    }
    bytes.resize(held);
    return bytes;
}
} // namespace

// Asked by the narrow name that the game's paths are spelt in: a name in the system's code
// page, which the wide interfaces of the standard library would read otherwise.
System::FileKind System::fileKind(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return FileKind::Missing;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileKind::Folder;
    }
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0 ? FileKind::Other
                                                                : FileKind::RegularFile;
}

// A folder does not open without backup semantics, and a device or a pipe is told by its type
// before anything is read from it.
std::optional<std::vector<std::uint8_t>> System::readFile(const std::string& path,
                                                          std::uint64_t most) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = diskFileBytes(file, most);
    CloseHandle(file);
    return bytes;
}

std::string System::executablePath() {
    // SFML opens files by narrow names in the system's code page, so the path is handed on in it.
    wchar_t wide[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, wide, MAX_PATH);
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
    return std::string(narrow, static_cast<std::size_t>(written));
}

const char* System::pathSeparators() {
    return "\\/";
}

// Windows has the game's font at its fixed path.
std::string System::fontPath() {
    return AssetPaths::Font;
}

// A program of the Windows subsystem starts without standard streams, and writes to them go
// nowhere without harm.
void System::guardStandardStreams() {}
