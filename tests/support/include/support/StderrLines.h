#pragma once

#include <string>
#include <vector>

// The standard error stream carries the game's messages and the libraries' own lines alike;
// tests pick out the game's lines from what they captured.

// What is left once the graphics and audio libraries' own load-failure lines are taken out.
[[nodiscard]] std::vector<std::string> gameLines(const std::string& text);

[[nodiscard]] long countLine(const std::string& text, const std::string& line);
