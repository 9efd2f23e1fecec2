#include "platform/System.h"

#include "layout/AssetPaths.h"

#include "FileBytes.h"

#include <windows.h>

#include <algorithm>

namespace {
// The open file's bytes, where it is a file on a disk of at most most bytes.
std::optional<std::vector<std::uint8_t>> diskFileBytes(HANDLE file, std::uint64_t most) {
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        return std::nullopt;
    }
    return FileBytes::read(static_cast<std::uint64_t>(size.QuadPart), most,
                           [file](std::uint8_t* into, std::size_t room) {
                               constexpr std::size_t MostAtOnce = std::size_t{1} << 30;
                               DWORD got = 0;
                               if (!ReadFile(file, into,
                                             static_cast<DWORD>(std::min(room, MostAtOnce)), &got,
                                             nullptr)) {
                                   return std::optional<std::size_t>();
                               }
                               return std::optional<std::size_t>(got);
                           });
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
