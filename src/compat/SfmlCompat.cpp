#include "compat/SfmlCompat.h"

#include <SFML/Config.hpp>
#include <SFML/Window/ContextSettings.hpp>

#if SFML_VERSION_MAJOR >= 3
#include <SFML/Audio/AudioResource.hpp>
#include <SFML/Audio/PlaybackDevice.hpp>
#include <SFML/Audio/SoundChannel.hpp>
#include <SFML/System/Err.hpp>
#include <sstream>
#include <streambuf>
#include <vector>
#else
#include <SFML/Audio/AlResource.hpp>
#include <alc.h>
#endif

bool SfmlCompat::opensWindowsOnFirstScreenOnly() {
    return SFML_VERSION_MAJOR == 2 && SFML_VERSION_MINOR < 6;
}

bool SfmlCompat::buffersSoundOf(unsigned int channelCount) {
    if (SFML_VERSION_MAJOR >= 3) {
        return channelCount >= 1 && channelCount <= 8;
    }
    return channelCount == 1 || channelCount == 2 || channelCount == 4 ||
           (channelCount >= 6 && channelCount <= 8);
}

namespace {
bool isLetter(char32_t character) {
    return character != U' ' && character != U'\t' && character != U'\n' && character != U'\r';
}
} // namespace

#if SFML_VERSION_MAJOR > 3 || (SFML_VERSION_MAJOR == 3 && SFML_VERSION_MINOR >= 1)

std::vector<SfmlCompat::LetterPlace> SfmlCompat::letterPlaces(const sf::Text& text) {
    std::vector<LetterPlace> places;
    const sf::String& string = text.getString();
    for (const sf::Text::ShapedGlyph& shaped : text.getShapedGlyphs()) {
        if (shaped.cluster < string.getSize() && isLetter(string[shaped.cluster])) {
            places.push_back({shaped.cluster, shaped.position});
        }
    }
    return places;
}

#else

std::vector<SfmlCompat::LetterPlace> SfmlCompat::letterPlaces(const sf::Text& text) {
    std::vector<LetterPlace> places;
    const sf::Font* font = fontOf(text);
    if (font == nullptr) {
        return places;
    }
    const sf::String& string = text.getString();
    const unsigned int size = text.getCharacterSize();
    const sf::Transform toText = text.getInverseTransform();
    char32_t previous = 0;
    for (std::size_t index = 0; index < string.getSize(); ++index) {
        const char32_t letter = string[index];
        // The pen that the text's own layout has before the letter, with the kerning it puts
        // between the two, and the baseline its character size below the line's top.
        const float kerning = font->getKerning(previous, letter, size);
        previous = letter == U'\n' ? 0 : letter;
        if (isLetter(letter)) {
            const sf::Vector2f lineTop = toText.transformPoint(text.findCharacterPos(index));
            places.push_back({index, lineTop + sf::Vector2f(kerning, static_cast<float>(size))});
        }
    }
    return places;
}

#endif

#if SFML_VERSION_MAJOR >= 3

std::optional<sf::Event> SfmlCompat::pollEvent(sf::Window& window) {
    return window.pollEvent();
}

bool SfmlCompat::isClosed(const sf::Event& event) {
    return event.is<sf::Event::Closed>();
}

bool SfmlCompat::isResized(const sf::Event& event) {
    return event.is<sf::Event::Resized>();
}

std::optional<sf::Keyboard::Key> SfmlCompat::pressedKey(const sf::Event& event) {
    if (const auto* pressed = event.getIf<sf::Event::KeyPressed>()) {
        return pressed->code;
    }
    return std::nullopt;
}

void SfmlCompat::createWindow(sf::RenderWindow& window, sf::Vector2u size,
                              unsigned int bitsPerPixel, const std::string& title,
                              std::uint32_t style, sf::Vector2i) {
    window.create(sf::VideoMode(size, bitsPerPixel), title, style, sf::State::Windowed,
                  sf::ContextSettings());
}

void SfmlCompat::setIcon(sf::Window& window, sf::Vector2u size, const std::uint8_t* pixels) {
    window.setIcon(size, pixels);
}

sf::WindowHandle SfmlCompat::nativeHandle(const sf::Window& window) {
    return window.getNativeHandle();
}

bool SfmlCompat::loadFont(sf::Font& font, const std::string& path) {
    return font.openFromFile(path);
}

sf::Text SfmlCompat::text(const sf::Font& font) {
    return sf::Text(font);
}

const sf::Texture* SfmlCompat::textureOf(const sf::Sprite& sprite) {
    return &sprite.getTexture();
}

const sf::Font* SfmlCompat::fontOf(const sf::Text& text) {
    return &text.getFont();
}

const sf::SoundBuffer* SfmlCompat::bufferOf(const sf::Sound& sound) {
    return &sound.getBuffer();
}

sf::Vector2i SfmlCompat::rectSize(const sf::IntRect& rect) {
    return rect.size;
}

sf::Vector2i SfmlCompat::rectPosition(const sf::IntRect& rect) {
    return rect.position;
}

sf::Vector2f SfmlCompat::rectSize(const sf::FloatRect& rect) {
    return rect.size;
}

sf::Vector2f SfmlCompat::rectPosition(const sf::FloatRect& rect) {
    return rect.position;
}

sf::Image SfmlCompat::image(sf::Vector2u size, sf::Color fill) {
    return sf::Image(size, fill);
}

void SfmlCompat::setPixel(sf::Image& image, unsigned int x, unsigned int y, sf::Color colour) {
    image.setPixel({x, y}, colour);
}

sf::Color SfmlCompat::pixel(const sf::Image& image, unsigned int x, unsigned int y) {
    return image.getPixel({x, y});
}

bool SfmlCompat::resize(sf::RenderTexture& target, sf::Vector2u size) {
    return target.resize(size);
}

bool SfmlCompat::resize(sf::Texture& texture, sf::Vector2u size) {
    return texture.resize(size);
}

void SfmlCompat::update(sf::Texture& texture, const std::uint8_t* pixels, sf::Vector2u size,
                        sf::Vector2u place) {
    texture.update(pixels, size, place);
}

bool SfmlCompat::openSoundFile(sf::OutputSoundFile& file, const std::string& path,
                               unsigned int sampleRate, unsigned int channelCount) {
    const std::vector<sf::SoundChannel> channels =
        channelCount == 1 ? std::vector<sf::SoundChannel>{sf::SoundChannel::Mono}
                          : std::vector<sf::SoundChannel>{sf::SoundChannel::FrontLeft,
                                                          sf::SoundChannel::FrontRight};
    return file.openFromFile(path, sampleRate, channelCount, channels);
}

namespace {
// An audio resource makes the library open its device, as the game's first sound would. One is
// held for the whole run, so the device opens once and is not closed and opened again between
// this check and the first sound.
class DeviceUser : public sf::AudioResource {};

// Collects what the library writes and ends every message it flushes with a newline: the sound
// back-end flushes its messages without one, so whatever came next would run on behind them.
class WholeLines : public std::stringbuf {
protected:
    int sync() override {
        const std::string& text = str();
        if (!text.empty() && text.back() != '\n') {
            sputc('\n');
        }
        return 0;
    }
};
} // namespace

bool SfmlCompat::audioDeviceOpen() {
    // The sound back-end reports on the devices it tries while the device opens.
    WholeLines messages;
    std::streambuf* const errorStream = sf::err().rdbuf(&messages);
    static const DeviceUser user;
    sf::err().rdbuf(errorStream);
    sf::err() << messages.str() << std::flush;
    // Without a real device the library falls back to a null one of its own, which it does not
    // count as the system's default.
    return sf::PlaybackDevice::getDevice().has_value() && sf::PlaybackDevice::isDefaultDevice();
}

#else

std::optional<sf::Event> SfmlCompat::pollEvent(sf::Window& window) {
    sf::Event event;
    if (window.pollEvent(event)) {
        return event;
    }
    return std::nullopt;
}

bool SfmlCompat::isClosed(const sf::Event& event) {
    return event.type == sf::Event::Closed;
}

bool SfmlCompat::isResized(const sf::Event& event) {
    return event.type == sf::Event::Resized;
}

std::optional<sf::Keyboard::Key> SfmlCompat::pressedKey(const sf::Event& event) {
    if (event.type == sf::Event::KeyPressed) {
        return event.key.code;
    }
    return std::nullopt;
}

void SfmlCompat::createWindow(sf::RenderWindow& window, sf::Vector2u size,
                              unsigned int bitsPerPixel, const std::string& title,
                              std::uint32_t style, [[maybe_unused]] sf::Vector2i screen) {
    sf::Vector2u made = size;
#if SFML_VERSION_MINOR < 6
    // SFML 2.5 centres a new window by the screen's width on both axes, and waits until it shows.
    // On a screen so wide that this puts it wholly below the bottom, with no manager to move it,
    // it would wait for ever; a window tall enough to reach onto the screen shows at once, and
    // takes its own size next.
    const long long top = (static_cast<long long>(screen.x) - size.y) / 2;
    if (top >= screen.y) {
        made.y = static_cast<unsigned int>(static_cast<long long>(screen.x) - 2LL * screen.y + 2);
    }
#endif
    window.create(sf::VideoMode(made.x, made.y, bitsPerPixel), title, style, sf::ContextSettings());
    if (made != size) {
        window.setSize(size);
    }
}

void SfmlCompat::setIcon(sf::Window& window, sf::Vector2u size, const std::uint8_t* pixels) {
    window.setIcon(size.x, size.y, pixels);
}

sf::WindowHandle SfmlCompat::nativeHandle(const sf::Window& window) {
    return window.getSystemHandle();
}

bool SfmlCompat::loadFont(sf::Font& font, const std::string& path) {
    return font.loadFromFile(path);
}

sf::Text SfmlCompat::text(const sf::Font& font) {
    sf::Text text;
    text.setFont(font);
    return text;
}

const sf::Texture* SfmlCompat::textureOf(const sf::Sprite& sprite) {
    return sprite.getTexture();
}

const sf::Font* SfmlCompat::fontOf(const sf::Text& text) {
    return text.getFont();
}

const sf::SoundBuffer* SfmlCompat::bufferOf(const sf::Sound& sound) {
    return sound.getBuffer();
}

sf::Vector2i SfmlCompat::rectSize(const sf::IntRect& rect) {
    return {rect.width, rect.height};
}

sf::Vector2i SfmlCompat::rectPosition(const sf::IntRect& rect) {
    return {rect.left, rect.top};
}

sf::Vector2f SfmlCompat::rectSize(const sf::FloatRect& rect) {
    return {rect.width, rect.height};
}

sf::Vector2f SfmlCompat::rectPosition(const sf::FloatRect& rect) {
    return {rect.left, rect.top};
}

sf::Image SfmlCompat::image(sf::Vector2u size, sf::Color fill) {
    sf::Image image;
    image.create(size.x, size.y, fill);
    return image;
}

void SfmlCompat::setPixel(sf::Image& image, unsigned int x, unsigned int y, sf::Color colour) {
    image.setPixel(x, y, colour);
}

sf::Color SfmlCompat::pixel(const sf::Image& image, unsigned int x, unsigned int y) {
    return image.getPixel(x, y);
}

bool SfmlCompat::resize(sf::RenderTexture& target, sf::Vector2u size) {
    return target.create(size.x, size.y);
}

bool SfmlCompat::resize(sf::Texture& texture, sf::Vector2u size) {
    return texture.create(size.x, size.y);
}

void SfmlCompat::update(sf::Texture& texture, const std::uint8_t* pixels, sf::Vector2u size,
                        sf::Vector2u place) {
    texture.update(pixels, size.x, size.y, place.x, place.y);
}

bool SfmlCompat::openSoundFile(sf::OutputSoundFile& file, const std::string& path,
                               unsigned int sampleRate, unsigned int channelCount) {
    return file.openFromFile(path, sampleRate, channelCount);
}

namespace {
// A resource makes the library open its device, without an OpenAL call that would fail and
// print. One is held for the whole run, so the device opens once and is not closed and opened
// again between this check and the first sound.
class DeviceUser : public sf::AlResource {};
} // namespace

bool SfmlCompat::audioDeviceOpen() {
    static const DeviceUser user;
    // The library makes its context current only once a device has opened.
    return alcGetCurrentContext() != nullptr;
}

#endif
