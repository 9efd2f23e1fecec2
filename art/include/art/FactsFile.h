#pragma once

#include <string>

// What the end-to-end tests, the benchmarks and the scripts need to know of the game, as JSON:
// the window, the grid and the panel's places, the bubble colours, the faces, the files the game
// reads and the lines it writes. The build writes it from the layout, so each fact is written
// once, in C++, for them too.
class FactsFile {
public:
    [[nodiscard]] static std::string text();
};
