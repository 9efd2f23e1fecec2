#include "StderrLines.h"

#include <algorithm>
#include <sstream>

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> gameLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(text)) {
        if (line.rfind("Failed to load image \"", 0) != 0 &&
            line.rfind("Failed to open sound file \"", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

long countLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = linesOf(text);
    return std::count(lines.begin(), lines.end(), line);
}
