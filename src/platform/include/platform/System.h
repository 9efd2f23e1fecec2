#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the game asks of the operating system, apart from its desktop.
namespace System {
enum class FileKind { Missing, RegularFile, Folder, Other };

// What stands at the path, links followed, asked without opening anything: a FIFO or a device
// in a file's place is told apart before any reader could block on it.
[[nodiscard]] FileKind fileKind(const std::string& path);

// The whole regular file at the path, links followed, where it holds at most most bytes;
// nothing for a larger file, for anything else and where it cannot be read. What was opened is
// asked what it is before a byte is read, and it is opened without waiting for a writer or a
// device, so nothing blocks; a file replaced meanwhile is either read whole or not at all.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readFile(const std::string& path,
                                                                std::uint64_t most);

// The running program's own file, links resolved, in the narrow encoding that SFML opens files
// by; empty when the system does not say or cannot spell it so.
[[nodiscard]] std::string executablePath();

// The characters that end a folder's name in a path.
[[nodiscard]] const char* pathSeparators();

// The game's font: at its fixed path where the system has it there, else the nearest font that
// the system's font matching offers; the fixed path where it offers none.
[[nodiscard]] std::string fontPath();

// Opens any of the standard streams that the program was started without onto the null device,
// before any library opens a file or a socket that would take its number and receive the
// game's messages.
void guardStandardStreams();
} // namespace System
