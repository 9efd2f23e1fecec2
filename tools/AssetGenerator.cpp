// Paints the game's pictures and synthesises its sounds into <outputDir>/Assets, at the paths
// the game reads them from, and the desktop icons into <outputDir>/icons.
#include "GameAssets.h"

#include <iostream>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "Usage: quorvane-assets <outputDir>" << std::endl;
        return 2;
    }
    return GameAssets::writeAll(argv[1]) ? 0 : 1;
}
