#include "platform/System.h"

#include "layout/AssetPaths.h"

#include <windows.h>

// Asked by the same narrow name that SFML opens the file by: a name in the system's code page,
// which the wide interfaces of the standard library would read otherwise.
System::FileKind System::fileKind(const std::string& path, std::uint64_t* size) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return FileKind::Missing;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileKind::Folder;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        return FileKind::Other;
    }
    if (size != nullptr) {
        *size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    return FileKind::RegularFile;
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
