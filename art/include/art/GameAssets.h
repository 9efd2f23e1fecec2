#pragma once

#include <string>
#include <vector>

// Every picture and sound of the game, at the paths the game reads them from below a folder,
// and the desktop icons beside them; and the window icon that the game is built with.
class GameAssets {
public:
    // False when a file could not be written; each such file has been reported.
    [[nodiscard]] static bool writeAll(const std::string& outputDir);
    // The window icon's pixels as C++ source, written to one file.
    [[nodiscard]] static bool writeWindowIcon(const std::string& sourceFile);
    // What the tests and scripts need to know of the game, as JSON in one file (FactsFile).
    [[nodiscard]] static bool writeFacts(const std::string& file);
    // The desktop icons' sizes in pixels; the first is also the window's icon.
    [[nodiscard]] static std::vector<int> iconSizes();
};
