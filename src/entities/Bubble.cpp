#include "entities/Bubble.h"

#include "entities/SoundOutput.h"

#include <SFML/Graphics/Color.hpp>
#include <iostream>

namespace {
const std::string bubbleImagePath = "Assets/Bubble Base.png";
constexpr float bubbleScale = 2.f;
constexpr float burstVolume = 10.f;

// Bubbles are tinted by multiplication, so pure colours over a light image.
const sf::Color colourTints[BubbleColour::Count] = {
    sf::Color::Red,
    sf::Color::Green,
    sf::Color::Blue,
    sf::Color::Yellow,
};
} // namespace

const std::string burstSoundPath =
    "Assets/Sounds/General Sounds/Simple Damage Sounds/sfx_damage_hit7.wav";
sf::SoundBuffer burstSoundBuffer;
sf::Sound burstSound;

Bubble::Bubble(float x, float y, int colour)
    : DrawableEntity(bubbleImagePath, x, y), colour(colour) {
    setColour(colour);
    finishSetup();
}

void Bubble::setColour(int newColour) {
    colour = newColour;
    if (newColour >= 0 && newColour < BubbleColour::Count) {
        sprite.setColor(colourTints[newColour]);
    }
}

void Bubble::finishSetup() {
    sprite.setScale(bubbleScale, bubbleScale);
    if (burstSound.getBuffer() != nullptr) {
        return;
    }
    if (!burstSoundBuffer.loadFromFile(burstSoundPath)) {
        std::cerr << "Error loading sound: " << burstSoundPath << '\n' << std::flush;
    }
    // Bound even after a failed load, so the set-up is never tried again.
    burstSound = sf::Sound(burstSoundBuffer);
    burstSound.setVolume(burstVolume);
}

void playBurstSound() {
    SoundOutput::play(burstSound);
}
