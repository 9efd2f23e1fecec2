// Times three frames in the game's own window: the bare frame, the floor that one texture per
// entity allows, and the game's full frame with a full board.
#include "FixtureAssets.h"

#include "board/Grid.h"
#include "entities/Bubble.h"
#include "main/FontLocator.h"
#include "main/Game.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {
constexpr int heldColour = BubbleColour::Blue;
constexpr int heldCount = 3;
constexpr int warmUpFrames = 30;
constexpr int boardCells = Grid::Rows * Grid::Columns;

const sf::Color bubbleTints[BubbleColour::Count] = {sf::Color::Red, sf::Color::Green,
                                                    sf::Color::Blue, sf::Color::Yellow};

void setUpText(sf::Text& text, const sf::Font& font, float x, float y, const std::string& first) {
    text.setFont(font);
    text.setPosition(x, y);
    text.setCharacterSize(24);
    text.setFillColor(sf::Color::Yellow);
    text.setOutlineColor(sf::Color::Black);
    text.setOutlineThickness(3.f);
    text.setString(first);
}

void loadTexture(sf::Texture& texture, const std::string& path) {
    if (!texture.loadFromFile(path)) {
        std::cerr << "Cannot load " << path << std::endl;
    }
}

// The least a frame of the game can cost: the same sprites and texts in the same order, each
// sprite with a texture of its own, and nothing else.
class FloorScene {
public:
    FloorScene() : bubbleTextures(boardCells), bubbleSprites(boardCells) {
        loadTexture(backgroundTexture, "Assets/Background.png");
        background.setTexture(backgroundTexture);
        loadTexture(npcTexture, "Assets/npc/0.png");
        npc.setTexture(npcTexture);
        npc.setPosition(608.f, 160.f);
        npc.setScale(4.f, 4.f);
        for (int cell = 0; cell < boardCells; ++cell) {
            loadTexture(bubbleTextures[cell], "Assets/Bubble Base.png");
            sf::Sprite& sprite = bubbleSprites[cell];
            sprite.setTexture(bubbleTextures[cell]);
            sprite.setPosition(static_cast<float>(cell % Grid::Columns * Grid::CellSize),
                               static_cast<float>(cell / Grid::Columns * Grid::CellSize));
            sprite.setScale(2.f, 2.f);
            sprite.setColor(bubbleTints[std::rand() & 3]);
        }
        loadTexture(playerTexture, "Assets/Glorp.png");
        player.setTexture(playerTexture);
        player.setPosition(0.f, 704.f);
        player.setScale(2.f, 2.f);
        loadTexture(previewTexture, "Assets/Bubble Base.png");
        preview.setTexture(previewTexture);
        preview.setPosition(584.f, 64.f);
        preview.setScale(2.f, 2.f);
        preview.setColor(bubbleTints[heldColour]);
        if (!font.loadFromFile(FontLocator::fontPath())) {
            std::cerr << "Cannot load the font for the floor frame" << std::endl;
        }
        setUpText(scoreText, font, 584.f, 8.f, "Score: 0\nLevel: 0");
        setUpText(heldCountText, font, 616.f, 96.f, std::to_string(heldCount));
    }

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
                              static_cast<float>(row * Grid::CellSize), std::rand() & 3);
        }
    }
    game.player->heldColour = heldColour;
    game.player->heldCount = heldCount;
}

struct Scene {
    const char* name;
    std::function<void()> drawFrame;
    std::vector<double> milliseconds;
};

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t index = static_cast<std::size_t>(fraction * (values.size() - 1) + 0.5);
    return values[index];
}

void drainEvents(sf::RenderWindow& window) {
    sf::Event event;
    while (window.pollEvent(event)) {
    }
}

void timeRound(sf::RenderWindow& window, Scene& scene, int frames) {
    for (int i = 0; i < warmUpFrames; ++i) {
        scene.drawFrame();
        drainEvents(window);
    }
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        scene.drawFrame();
        const auto end = std::chrono::steady_clock::now();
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

// Runs from a folder with an Assets folder; without one, from fresh fixtures of the same sizes.
// Answers the fixture folder to remove at the end, empty when the real Assets are used.
bool enterAssetsFolder(std::string& fixtureFolder) {
    if (std::filesystem::exists(FixtureAssets::ProbeFile)) {
        return true;
    }
    fixtureFolder = FixtureAssets::writeToTemporaryFolder();
    if (fixtureFolder.empty()) {
        return false;
    }
    std::cerr << "No Assets here: using fixture assets in " << fixtureFolder << std::endl;
    std::filesystem::current_path(fixtureFolder);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (const char* folder = textOption(argc, argv, "--write-fixtures")) {
        return FixtureAssets::write(folder) ? 0 : 1;
    }
    const int rounds = intOption(argc, argv, "--rounds", 5);
    const int frames = intOption(argc, argv, "--frames", 300);
    // "--scenes c" times the game's frame alone, for a profiler.
    const char* chosen = textOption(argc, argv, "--scenes");
    const std::string sceneLetters = chosen != nullptr ? chosen : "abc";
    std::string fixtureFolder;
    if (!enterAssetsFolder(fixtureFolder)) {
        return 1;
    }

    Game game;
    if (!game.startUp()) {
        return 1;
    }
    fillBoard(game);
    const FloorScene floor;
    // Everything is loaded by now: the fixtures are not read again.
    if (!fixtureFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(fixtureFolder, ignored);
    }

    std::vector<Scene> scenes;
    scenes.push_back({"a bare", [&] { floor.drawBare(game.window); }, {}});
    scenes.push_back({"b floor", [&] { floor.drawFloor(game.window); }, {}});
    scenes.push_back({"c game", [&] { game.drawFrame(); }, {}});
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (sceneLetters.find(static_cast<char>('a' + i)) == std::string::npos) {
            scenes[i].drawFrame = nullptr;
        }
    }
    // Rounds take turns, so a slow spell of the machine falls on every scene alike.
    for (int round = 0; round < rounds; ++round) {
        for (Scene& scene : scenes) {
            if (scene.drawFrame) {
                timeRound(game.window, scene, frames);
            }
        }
    }

    std::printf("%d rounds of %d frames per scene, window %ux%u\n", rounds, frames,
                game.window.getSize().x, game.window.getSize().y);
    std::printf("%-8s %12s %12s\n", "scene", "median ms", "p99 ms");
    std::vector<double> medians(scenes.size());
    std::vector<double> highs(scenes.size());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].milliseconds.empty()) {
            continue;
        }
        medians[i] = percentile(scenes[i].milliseconds, 0.5);
        highs[i] = percentile(scenes[i].milliseconds, 0.99);
        std::printf("%-8s %12.3f %12.3f\n", scenes[i].name, medians[i], highs[i]);
    }
    if (std::all_of(medians.begin(), medians.end(), [](double median) { return median > 0.; })) {
        std::printf("c/b median %.3f  p99 %.3f\n", medians[2] / medians[1], highs[2] / highs[1]);
        std::printf("c/a median %.3f  p99 %.3f\n", medians[2] / medians[0], highs[2] / highs[0]);
    }
    return 0;
}
