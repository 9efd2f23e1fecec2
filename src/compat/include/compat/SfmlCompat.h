#pragma once

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/WindowHandle.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The few places where SFML 2.5, 2.6 and 3 spell the same thing differently, each written once
// for all three. Everything else the game calls has the same form in every version: scoped key
// names (sf::Keyboard::Key::Left), vector arguments (setScale({2.f, 2.f})), and sprites, texts
// and sounds constructed with their texture, font or buffer.
namespace SfmlCompat {
// Events: SFML 3 hands out an optional event of variant type.
[[nodiscard]] std::optional<sf::Event> pollEvent(sf::Window& window);
[[nodiscard]] bool isClosed(const sf::Event& event);
// The window's client area took another size.
[[nodiscard]] bool isResized(const sf::Event& event);
// The key of a key press, and nothing for every other event.
[[nodiscard]] std::optional<sf::Keyboard::Key> pressedKey(const sf::Event& event);

// The window, on a screen of the given size, where SFML places it at first; it shows before this
// returns.
void createWindow(sf::RenderWindow& window, sf::Vector2u size, unsigned int bitsPerPixel,
                  const std::string& title, std::uint32_t style, sf::Vector2i screen);
void setIcon(sf::Window& window, sf::Vector2u size, const std::uint8_t* pixels);
// The window system's own handle: an X window, or a Windows HWND.
[[nodiscard]] sf::WindowHandle nativeHandle(const sf::Window& window);

// Resources. SFML 3 hands out references where SFML 2 hands out pointers.
[[nodiscard]] bool loadFont(sf::Font& font, const std::string& path);
[[nodiscard]] sf::Text text(const sf::Font& font);
[[nodiscard]] const sf::Texture* textureOf(const sf::Sprite& sprite);
[[nodiscard]] const sf::Font* fontOf(const sf::Text& text);
[[nodiscard]] const sf::SoundBuffer* bufferOf(const sf::Sound& sound);
[[nodiscard]] sf::Vector2i rectSize(const sf::IntRect& rect);
[[nodiscard]] sf::Vector2i rectPosition(const sf::IntRect& rect);
[[nodiscard]] sf::Vector2f rectSize(const sf::FloatRect& rect);
[[nodiscard]] sf::Vector2f rectPosition(const sf::FloatRect& rect);

// Where each letter of a text stands as the text itself lays it out: its place in the string, and
// the pen's place on its line's baseline, in the text's own coordinates. Spaces and line breaks
// are no letters. SFML 3.1 shapes a text's letters; earlier versions advance and kern them.
struct LetterPlace {
    std::size_t index;
    sf::Vector2f pen;
};
[[nodiscard]] std::vector<LetterPlace> letterPlaces(const sf::Text& text);

// Images, and targets drawn off the screen.
[[nodiscard]] sf::Image image(sf::Vector2u size, sf::Color fill);
void setPixel(sf::Image& image, unsigned int x, unsigned int y, sf::Color colour);
[[nodiscard]] sf::Color pixel(const sf::Image& image, unsigned int x, unsigned int y);
[[nodiscard]] bool resize(sf::RenderTexture& target, sf::Vector2u size);
// A texture of that size whose pixels are yet to be written.
[[nodiscard]] bool resize(sf::Texture& texture, sf::Vector2u size);
// Writes the pixels of an area of that size, four bytes each, row by row, at that place.
void update(sf::Texture& texture, const std::uint8_t* pixels, sf::Vector2u size,
            sf::Vector2u place);

// A sound file to write 16-bit samples into, mono or stereo, as the generator and the tests
// make them. Writing opens no audio device.
[[nodiscard]] bool openSoundFile(sf::OutputSoundFile& file, const std::string& path,
                                 unsigned int sampleRate, unsigned int channelCount);

// Whether the audio library makes a sound buffer of that many channels: SFML 2 has an OpenAL
// format for 1, 2, 4, 6, 7 and 8 channels alone, and refuses the others with a line of its own;
// SFML 3 maps every count from 1 to 8.
[[nodiscard]] bool buffersSoundOf(unsigned int channelCount);

// Whether the audio library opened a real playback device. It has tried once this returns.
[[nodiscard]] bool audioDeviceOpen();

// Whether the library opens windows on an X server's first screen only: SFML 2.5 picks its
// OpenGL format among every screen's, and the first screen's win.
[[nodiscard]] bool opensWindowsOnFirstScreenOnly();
} // namespace SfmlCompat
