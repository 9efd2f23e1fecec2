#pragma once

#include <string>

// Every picture and sound of the game, at the paths the game reads them from below a folder,
// and the desktop icons beside them.
class GameAssets {
public:
    // False when a file could not be written; each such file has been reported.
    [[nodiscard]] static bool writeAll(const std::string& outputDir);
};
