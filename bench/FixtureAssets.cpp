/*
 * Makes a set of simple pictures and tones in code and saves it as a tree of asset files. Each
 * image function returns a finished picture in memory, and the write step then puts it on disk.
 * That step makes the folders first, since saving a file does not create them, then stops at the
 * first failed save and reports one error. The temporary-folder variant picks a fresh directory
 * and passes it to the same write step.
 */
#include "FixtureAssets.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {
constexpr unsigned int bubbleSize = 32;
constexpr unsigned int glorpSize = 32;
constexpr unsigned int faceSize = 40;
constexpr unsigned int pictureSize = 768;
constexpr unsigned int sampleRate = 44100;

sf::Uint8 channel(float value) {
    // Clamped before the cast, because converting a float far outside 0 to 255 to this type is
    // undefined. Fractions are cut off.
    return static_cast<sf::Uint8>(std::clamp(value, 0.f, 255.f));
}

// A light, shaded disc with a highlight: bubbles are tinted by multiplication.
sf::Image bubbleImage() {
    sf::Image image;
    image.create(bubbleSize, bubbleSize, sf::Color::Transparent);
    // This is 15.5, halfway between pixels 15 and 16, which keeps the disc symmetrical in an
    // even-sized picture.
    const float centre = bubbleSize / 2.f - 0.5f;
    for (unsigned int y = 0; y < bubbleSize; ++y) {
        for (unsigned int x = 0; x < bubbleSize; ++x) {
            const float dx = x - centre;
            const float dy = y - centre;
            const float distance = std::sqrt(dx * dx + dy * dy) / (bubbleSize / 2.f);
            if (distance > 1.f) {
                continue;
            }
            const float hx = dx + 6.f;
            const float hy = dy + 6.f;
            const float highlight = std::max(0.f, 1.f - std::sqrt(hx * hx + hy * hy) / 7.f);
            // Pixel (9, 9) is near the highlight's centre: distance 0.57 and highlight 0.90 give
            // 150 + 38 + 54, a level of 242.
            const float shade = 150.f + 90.f * (1.f - distance) + 60.f * highlight;
            const sf::Uint8 level = channel(shade);
            // The rim is slightly see-through, which softens the edge.
            image.setPixel(x, y, sf::Color(level, level, level, distance > 0.9f ? 200 : 255));
        }
    }
    return image;
}

// A round green creature with two eyes.
sf::Image glorpImage() {
    sf::Image image;
    image.create(glorpSize, glorpSize, sf::Color::Transparent);
    for (unsigned int y = 4; y < glorpSize; ++y) {
        for (unsigned int x = 0; x < glorpSize; ++x) {
            const float dx = x - 15.5f;
            // Stretching dy flattens the disc: it fills rows 9 to 31 but columns 1 to 30.
            const float dy = (y - 20.f) * 1.3f;
            if (dx * dx + dy * dy < 15.f * 15.f) {
                image.setPixel(x, y, sf::Color(60, channel(140.f + y * 3.f), 70));
            }
        }
    }
    // Each eye is a white column with a black one to its right, in rows 12 to 16.
    for (unsigned int x : {10u, 20u}) {
        for (unsigned int y = 12; y < 17; ++y) {
            image.setPixel(x, y, sf::Color::White);
            image.setPixel(x + 1, y, sf::Color::Black);
        }
    }
    return image;
}

// A yellow face whose mouth bends with the mood, from -2 (sad) to 2 (happy).
sf::Image faceImage(int mood) {
    sf::Image image;
    image.create(faceSize, faceSize, sf::Color::Transparent);
    for (unsigned int y = 0; y < faceSize; ++y) {
        for (unsigned int x = 0; x < faceSize; ++x) {
            const float dx = x - 19.5f;
            const float dy = y - 19.5f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < 19.f) {
                image.setPixel(x, y, sf::Color(240, channel(210.f - distance * 2.f), 60));
            }
        }
    }
    for (unsigned int x = 10; x < 30; ++x) {
        const float offset = (x - 19.5f) / 10.f;
        const int y = 28 - static_cast<int>(std::lround(mood * (1.f - offset * offset) * 2.f));
        image.setPixel(x, static_cast<unsigned int>(y), sf::Color::Black);
    }
    // Columns 13 and 26 lie equally far from the centre at 19.5.
    for (unsigned int x : {13u, 26u}) {
        image.setPixel(x, 14, sf::Color::Black);
        image.setPixel(x, 15, sf::Color::Black);
    }
    return image;
}

// A dark blue playfield of 64-pixel cells beside a lighter side panel.
sf::Image backgroundImage() {
    sf::Image image;
    image.create(pictureSize, pictureSize);
    for (unsigned int y = 0; y < pictureSize; ++y) {
        for (unsigned int x = 0; x < pictureSize; ++x) {
            // True on the first row and column of each 64-pixel cell. The panel starts at 576 = 9
            // * 64, so the playfield ends on a whole cell.
            const bool line = x % 64 == 0 || y % 64 == 0;
            // Brightens downwards, from 30 in the top row to 77 in the bottom one.
            const sf::Uint8 base = channel(30.f + y / 16.f);
            if (x >= 576) {
                image.setPixel(x, y, sf::Color(base, base, channel(base + 60.f)));
            } else {
                image.setPixel(x, y, line ? sf::Color(70, 70, 110) : sf::Color(10, 10, base));
            }
        }
    }
    return image;
}

// A translucent red curtain with a solid band across its middle.
sf::Image bannerImage() {
    sf::Image image;
    image.create(pictureSize, pictureSize, sf::Color(80, 0, 0, 160));
    // Rows 320 to 447 leave 320 rows above and below; the band's three-part colour is fully
    // opaque.
    for (unsigned int y = 320; y < 448; ++y) {
        for (unsigned int x = 0; x < pictureSize; ++x) {
            image.setPixel(x, y, sf::Color(200, channel(20.f + (y - 320)), 20));
        }
    }
    return image;
}

// A short decaying tone, the length of a game sound effect.
bool writeTone(const std::filesystem::path& path, float frequency) {
    // A fifth of a second, which is 8820 samples.
    std::vector<sf::Int16> samples(sampleRate / 5);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // Falls to about 0.03 by the end, so the tone has almost died away when it is cut off.
        const float envelope = std::exp(-t * 18.f);
        samples[i] =
            static_cast<sf::Int16>(12000.f * envelope * std::sin(6.2831853f * frequency * t));
    }
    sf::SoundBuffer buffer;
    return buffer.loadFromSamples(samples.data(), samples.size(), 1, sampleRate) &&
           buffer.saveToFile(path.string());
}

bool saveImage(const sf::Image& image, const std::filesystem::path& path) {
    return image.saveToFile(path.string());
}
} // namespace

bool FixtureAssets::write(const std::string& folder) {
    const std::filesystem::path assets = std::filesystem::path(folder) / "Assets";
    const std::filesystem::path sounds = assets / "Sounds" / "General Sounds";
    std::error_code error;
    std::filesystem::create_directories(assets / "npc", error);
    std::filesystem::create_directories(sounds / "Neutral Sounds", error);
    std::filesystem::create_directories(sounds / "Simple Damage Sounds", error);
    if (error) {
        std::cerr << "Cannot make the fixture folders under " << folder << ": " << error.message()
                  << std::endl;
        return false;
    }
    bool written = saveImage(bubbleImage(), assets / "Bubble Base.png") &&
                   saveImage(glorpImage(), assets / "Glorp.png") &&
                   saveImage(backgroundImage(), assets / "Background.png") &&
                   saveImage(bannerImage(), assets / "GameOver.png");
    // Names the files from -2.png to 2.png; a failed save ends the loop, and the && chains skip
    // whatever follows.
    for (int mood = -2; mood <= 2 && written; ++mood) {
        written = saveImage(faceImage(mood), assets / "npc" / (std::to_string(mood) + ".png"));
    }
    written = written && writeTone(sounds / "Neutral Sounds" / "sfx_sound_neutral6.wav", 440.f) &&
              writeTone(sounds / "Simple Damage Sounds" / "sfx_damage_hit7.wav", 180.f);
    if (!written) {
        std::cerr << "Cannot write the fixture assets under " << folder << std::endl;
    }
    return written;
}

std::string FixtureAssets::writeToTemporaryFolder() {
    // mkdtemp replaces the six X characters in place, so this string must be writable and
    // afterwards holds the real folder name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvane-assets-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "Cannot make a temporary folder for the fixture assets" << std::endl;
        return {};
    }
    // Empty on failure. On success the folder stays on disk, since nothing here removes it, and
    // the caller gets its path.
    return write(pattern) ? pattern : std::string();
}
