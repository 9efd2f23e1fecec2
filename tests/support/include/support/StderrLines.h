#pragma once

#include <string>
#include <vector>

// The standard error stream carries the game's messages and the libraries' own lines alike;
// tests pick out the game's lines from what they captured.

// The lines that are the game's own messages, in their order; the libraries' lines are left out.
[[nodiscard]] std::vector<std::string> gameLines(const std::string& text);

[[nodiscard]] long countLine(const std::string& text, const std::string& line);
