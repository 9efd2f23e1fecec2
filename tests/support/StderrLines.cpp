#include "support/StderrLines.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace {
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// How the libraries' own lines begin: SFML 2 writes one line for a file it cannot read, SFML 3 a
// block of lines, and SFML 3's sound back-end reports on the devices it tries.
const char* const libraryLineStarts[] = {
    "Failed to load image", "Failed to open sound file", "Failed to open sound buffer",
    "    Provided path: ",  "    Absolute path: ",       "Reason: ",
    "miniaudio ",
};

bool fromALibrary(const std::string& line) {
    return std::any_of(std::begin(libraryLineStarts), std::end(libraryLineStarts),
                       [&line](const char* start) { return line.rfind(start, 0) == 0; });
}
} // namespace

std::vector<std::string> gameLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(text)) {
        if (!fromALibrary(line)) {
            lines.push_back(line);
        }
    }
    return lines;
}

long countLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = linesOf(text);
    return static_cast<long>(std::count(lines.begin(), lines.end(), line));
}
