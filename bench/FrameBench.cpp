// Times three frames in the game's own window: the bare frame, the floor that one texture per
// entity allows, and the game's full frame with a full board. Without the game's frame among
// the scenes the game is not started at all, and the window is opened the way the game opens it,
// so that a run of the floor alone shows what the floor itself holds in memory.
#include "art/GameAssets.h"
#include "compat/SfmlCompat.h"
#include "entities/Bubble.h"
#include "layout/AssetPaths.h"
#include "layout/Layout.h"
#include "main/Game.h"
#include "main/Hud.h"
#include "platform/Desktop.h"
#include "platform/System.h"
#include "platform/WindowPlan.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {
constexpr int heldColour = BubbleColour::Blue;
constexpr int heldCount = 3;
constexpr int warmUpFrames = 30;
constexpr int boardCells = Grid::Rows * Grid::Columns;

sf::Vector2f at(Layout::Point point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

sf::Color tintOf(int colour) {
    return BubbleColour::looks[colour].tint;
}

sf::Texture loaded(const std::string& path) {
    sf::Texture texture;
    if (!texture.loadFromFile(path)) {
        std::cerr << "Cannot load " << path << std::endl;
    }
    return texture;
}

// The least a frame of the game can cost: the same sprites and texts in the same order, each
// sprite with a texture of its own, and nothing else.
class FloorScene {
public:
    FloorScene()
        : backgroundTexture(loaded(AssetPaths::Background)), background(backgroundTexture),
          npcTexture(loaded(AssetPaths::faceImage(NpcFace::Neutral))), npc(npcTexture),
          playerTexture(loaded(AssetPaths::PlayerImage)), player(playerTexture),
          previewTexture(loaded(AssetPaths::BubbleImage)), preview(previewTexture), font(),
          scoreText(SfmlCompat::text(font)), heldCountText(SfmlCompat::text(font)) {
        constexpr float bubbleScale = static_cast<float>(Layout::BubbleScale);
        npc.setPosition(at({Layout::NpcBox.left, Layout::NpcBox.top}));
        npc.setScale({static_cast<float>(Layout::NpcScale), static_cast<float>(Layout::NpcScale)});
        bubbleTextures.reserve(boardCells);
        bubbleSprites.reserve(boardCells);
        for (int cell = 0; cell < boardCells; ++cell) {
            // Reserved up front, so the sprites' textures never move.
            bubbleTextures.push_back(loaded(AssetPaths::BubbleImage));
            sf::Sprite& sprite = bubbleSprites.emplace_back(bubbleTextures.back());
            sprite.setPosition(
                at({cell % Grid::Columns * Grid::CellSize, cell / Grid::Columns * Grid::CellSize}));
            sprite.setScale({bubbleScale, bubbleScale});
            sprite.setColor(tintOf(BubbleColour::random()));
        }
        player.setPosition(at(Layout::PlayerStart));
        player.setScale(
            {static_cast<float>(Layout::PlayerScale), static_cast<float>(Layout::PlayerScale)});
        preview.setPosition(at({Layout::HeldPreview.left, Layout::HeldPreview.top}));
        preview.setScale({bubbleScale, bubbleScale});
        preview.setColor(tintOf(heldColour));
        if (!SfmlCompat::loadFont(font, System::fontPath())) {
            std::cerr << "Cannot load the font for the floor frame" << std::endl;
        }
        Hud::setUpText(scoreText, font, at(Layout::ScoreText), Hud::scoreString(0));
        Hud::setUpText(heldCountText, font, at(Layout::HeldCountText), std::to_string(heldCount));
    }
    FloorScene(const FloorScene&) = delete;
    FloorScene& operator=(const FloorScene&) = delete;

    void drawBare(sf::RenderWindow& window) const {
        window.clear(sf::Color::Black);
        window.draw(background);
        window.display();
    }

    void drawFloor(sf::RenderWindow& window) const {
        window.clear(sf::Color::Black);
        window.draw(background);
        window.draw(npc);
        for (const sf::Sprite& sprite : bubbleSprites) {
            window.draw(sprite);
        }
        window.draw(player);
        window.draw(preview);
        window.draw(heldCountText);
        window.draw(scoreText);
        window.display();
    }

private:
    sf::Texture backgroundTexture;
    sf::Sprite background;
    sf::Texture npcTexture;
    sf::Sprite npc;
    std::vector<sf::Texture> bubbleTextures;
    std::vector<sf::Sprite> bubbleSprites;
    sf::Texture playerTexture;
    sf::Sprite player;
    sf::Texture previewTexture;
    sf::Sprite preview;
    sf::Font font;
    sf::Text scoreText;
    sf::Text heldCountText;
};

// A full board of resting bubbles, and the player holding some, so every step of the frame draws.
void fillBoard(Game& game) {
    for (int row = 0; row < Grid::Rows; ++row) {
        for (int column = 0; column < Grid::Columns; ++column) {
            Bubble*& cell = game.board->grid[row][column];
            delete cell;
            cell = new Bubble(static_cast<float>(column * Grid::CellSize),
                              static_cast<float>(row * Grid::CellSize), BubbleColour::random());
        }
    }
    game.player->heldColour = heldColour;
    game.player->heldCount = heldCount;
}

struct Scene {
    const char* name;
    std::function<void()> drawFrame;
    std::vector<double> milliseconds;
    // The processor time of the whole process, the renderer's threads included: on a loaded
    // machine it changes less than the time on the clock.
    std::vector<double> processorMilliseconds;
};

double processorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t index =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

void drainEvents(sf::RenderWindow& window) {
    while (SfmlCompat::pollEvent(window)) {
    }
}

void timeRound(sf::RenderWindow& window, Scene& scene, int frames) {
    for (int i = 0; i < warmUpFrames; ++i) {
        scene.drawFrame();
        drainEvents(window);
    }
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = processorMilliseconds();
        scene.drawFrame();
        const auto end = std::chrono::steady_clock::now();
        scene.processorMilliseconds.push_back(processorMilliseconds() - processorStart);
        scene.milliseconds.push_back(
            std::chrono::duration<double, std::milli>(end - start).count());
        drainEvents(window);
    }
}

int intOption(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return std::max(1, std::atoi(argv[i + 1]));
        }
    }
    return fallback;
}

const char* textOption(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return argv[i + 1];
        }
    }
    return nullptr;
}

// Runs from a folder with an Assets folder; without one, the generator paints a fresh set into
// a temporary folder. Answers that folder to remove at the end, empty when the Assets were here.
// The game's window as Game::startUp opens it, with the scene's view, for the floor alone.
void openLikeTheGame(sf::RenderWindow& window, Desktop& desktop) {
    const WindowPlan planned = desktop.plan(Layout::WindowSize);
    const auto size = static_cast<unsigned int>(planned.clientSize);
    SfmlCompat::createWindow(window, {size, size}, planned.bitsPerPixel, Layout::WindowTitle,
                             sf::Style::Close, {planned.screen.width, planned.screen.height});
    window.setPosition({planned.left, planned.top});
    const auto side = static_cast<float>(Layout::WindowSize);
    window.setView(sf::View(sf::FloatRect({0.f, 0.f}, {side, side})));
}

bool enterAssetsFolder(std::string& paintedFolder) {
    if (std::filesystem::exists(AssetPaths::BubbleImage)) {
        return true;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvane-assets-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "Cannot make a temporary folder for the assets" << std::endl;
        return false;
    }
    paintedFolder = pattern;
    if (!GameAssets::writeAll(paintedFolder)) {
        return false;
    }
    std::cerr << "No Assets here: using freshly painted assets in " << paintedFolder << std::endl;
    std::filesystem::current_path(paintedFolder);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    const int rounds = intOption(argc, argv, "--rounds", 5);
    const int frames = intOption(argc, argv, "--frames", 300);
    // "--scenes c" times the game's frame alone, for a profiler.
    const char* chosen = textOption(argc, argv, "--scenes");
    const std::string sceneLetters = chosen != nullptr ? chosen : "abc";
    std::string paintedFolder;
    if (!enterAssetsFolder(paintedFolder)) {
        return 1;
    }

    Desktop desktop;
    if (!desktop.problem.empty()) {
        std::cerr << desktop.problem << std::endl;
        return 1;
    }
    const bool withGame = sceneLetters.find('c') != std::string::npos;
    const bool withFloor = sceneLetters.find_first_of("ab") != std::string::npos;
    Game game(desktop);
    if (withGame) {
        if (!game.startUp()) {
            return 1;
        }
        fillBoard(game);
    } else {
        openLikeTheGame(game.window, desktop);
    }
    const std::unique_ptr<const FloorScene> floor =
        withFloor ? std::make_unique<FloorScene>() : nullptr;
    // Everything is loaded by now: the painted files are not read again.
    if (!paintedFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(paintedFolder, ignored);
    }

    std::vector<Scene> scenes;
    if (sceneLetters.find('a') != std::string::npos) {
        scenes.push_back({"a bare", [&] { floor->drawBare(game.window); }, {}, {}});
    }
    if (sceneLetters.find('b') != std::string::npos) {
        scenes.push_back({"b floor", [&] { floor->drawFloor(game.window); }, {}, {}});
    }
    if (withGame) {
        scenes.push_back({"c game", [&] { game.drawFrame(); }, {}, {}});
    }
    // Rounds take turns, so a slow spell of the machine falls on every scene alike.
    for (int round = 0; round < rounds; ++round) {
        for (Scene& scene : scenes) {
            timeRound(game.window, scene, frames);
        }
    }

    std::printf("%d rounds of %d frames per scene, window %ux%u\n", rounds, frames,
                game.window.getSize().x, game.window.getSize().y);
    std::printf("%-8s %12s %12s %12s\n", "scene", "median ms", "p99 ms", "processor ms");
    std::vector<double> medians;
    std::vector<double> highs;
    std::vector<double> processor;
    for (const Scene& scene : scenes) {
        medians.push_back(percentile(scene.milliseconds, 0.5));
        highs.push_back(percentile(scene.milliseconds, 0.99));
        processor.push_back(percentile(scene.processorMilliseconds, 0.5));
        std::printf("%-8s %12.3f %12.3f %12.3f\n", scene.name, medians.back(), highs.back(),
                    processor.back());
    }
    // The game's over each other scene, the game being last.
    for (std::size_t i = 0; withGame && i + 1 < scenes.size(); ++i) {
        std::printf("c/%c median %.3f  p99 %.3f  processor %.3f\n", scenes[i].name[0],
                    medians.back() / medians[i], highs.back() / highs[i],
                    processor.back() / processor[i]);
    }
    return 0;
}
