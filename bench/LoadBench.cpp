// How long one load of a picture takes, its checks and SFML's decoding together, as the game
// makes it: the file is copied to the game's path for its role, whose limits it is held to, in
// a folder of its own, and loaded LOADS times (10). Prints whether it loaded, then the median,
// fastest and slowest milliseconds. Textures need an X display:
//   ALSOFT_DRIVERS=null xvfb-run -a build/dev/bench/quorvane_load_bench ROLE FILE [LOADS]
// bench/hostile_bench.py --loads runs it for every hostile and largest honest picture.

#include "assets/AssetFile.h"
#include "support/AssetFolder.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROLE FILE [LOADS]\n", argv[0]);
        return 2;
    }
    const std::string role = argv[1];
    const std::filesystem::path file = std::filesystem::absolute(argv[2]);
    const int loads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    const sf::Context context;
    AssetFolder folder;
    std::filesystem::create_directories(std::filesystem::path(role).parent_path());
    std::filesystem::copy_file(file, role);
    std::vector<double> times;
    bool loaded = false;
    for (int load = 0; load < loads; ++load) {
        sf::Texture texture;
        const auto started = std::chrono::steady_clock::now();
        loaded = AssetFile::loadTexture(texture, role);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - started;
        times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%s %.2f %.2f %.2f\n", loaded ? "loaded" : "refused", times[times.size() / 2],
                times.front(), times.back());
    return 0;
}
