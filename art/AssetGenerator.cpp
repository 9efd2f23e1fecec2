// Paints the game's pictures and synthesises its sounds into <outputDir>/Assets, at the paths
// the game reads them from, and the desktop icons into <outputDir>/icons. With --window-icon it
// writes only the window icon's pixels, as the C++ source that the game is built with; with
// --facts, only the facts that the tests and scripts read, as JSON.
#include "art/GameAssets.h"

#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--window-icon") {
        return GameAssets::writeWindowIcon(argv[2]) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--facts") {
        return GameAssets::writeFacts(argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::cerr << "Usage: quorvane-assets <outputDir> | --window-icon <sourceFile> | "
                     "--facts <jsonFile>"
                  << std::endl;
        return 2;
    }
    return GameAssets::writeAll(argv[1]) ? 0 : 1;
}
