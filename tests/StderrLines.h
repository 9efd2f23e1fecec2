#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// The standard error stream carries the game's messages and the libraries' own lines alike;
// tests pick out the game's lines from what they captured.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline long countLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = linesOf(text);
    return std::count(lines.begin(), lines.end(), line);
}

inline long countLinesContaining(const std::string& text, const std::string& part) {
    const std::vector<std::string> lines = linesOf(text);
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}
