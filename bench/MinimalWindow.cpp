// The yardstick for the game's start-up: the game's window and font, then empty frames until
// the window is closed. With --picture it also draws the background picture in every frame,
// which shows what drawing any picture at all costs on the machine's renderer. Built with
// QUORVANE_WITH_SOUND it also opens the audio device the way the game does, by loading the
// game's two sounds into buffers that a sound each is bound to.
#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "layout/Layout.h"
#include "platform/DesktopFit.h"
#include "platform/System.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>
#include <cstring>
#include <iostream>
#include <optional>

#ifdef QUORVANE_WITH_SOUND
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#endif

int main(int argc, char** argv) {
    const bool withPicture = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
    // The depth the game asks for on the benchmark's 24-bit screen.
    sf::RenderWindow window;
    SfmlCompat::createWindow(window, {Layout::WindowSize, Layout::WindowSize},
                             DesktopFit::PreferredDepth, Layout::WindowTitle, sf::Style::Close, {});
    sf::Font font;
    if (!SfmlCompat::loadFont(font, System::fontPath())) {
        std::cerr << "Cannot load the font" << std::endl;
        return 1;
    }
#ifdef QUORVANE_WITH_SOUND
    sf::SoundBuffer rowBuffer;
    sf::SoundBuffer burstBuffer;
    if (!rowBuffer.loadFromFile(AssetPaths::RowSound) ||
        !burstBuffer.loadFromFile(AssetPaths::BurstSound)) {
        std::cerr << "Cannot load the sounds" << std::endl;
    }
    const sf::Sound rowSound(rowBuffer);
    const sf::Sound burstSound(burstBuffer);
#endif
    sf::Texture pictureTexture;
    if (withPicture && !pictureTexture.loadFromFile(AssetPaths::Background)) {
        std::cerr << "Cannot load the background picture" << std::endl;
    }
    const sf::Sprite picture(pictureTexture);
    while (window.isOpen()) {
        while (const std::optional<sf::Event> event = SfmlCompat::pollEvent(window)) {
            if (SfmlCompat::isClosed(*event)) {
                window.close();
            }
        }
        window.clear(sf::Color::Black);
        if (withPicture) {
            window.draw(picture);
        }
        window.display();
    }
    return 0;
}
