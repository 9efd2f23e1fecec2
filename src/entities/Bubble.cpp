#include "entities/Bubble.h"

#include "assets/AssetFile.h"
#include "entities/SoundOutput.h"
#include "layout/AssetPaths.h"
#include "layout/Layout.h"
#include "layout/Messages.h"

#include <iostream>

namespace {
constexpr float BubbleScale = static_cast<float>(Layout::BubbleScale);
constexpr float BurstVolume = 10.f;
} // namespace

bool Bubble::burstSoundSetUp = false;

sf::SoundBuffer& burstSoundBuffer() {
    static sf::SoundBuffer buffer;
    return buffer;
}

std::optional<sf::Sound>& burstSound() {
    static_cast<void>(burstSoundBuffer());
    static std::optional<sf::Sound> sound;
    return sound;
}

Bubble::Bubble(float x, float y, int colour)
    : DrawableEntity(AssetPaths::BubbleImage, x, y), colour(colour) {
    setColour(colour);
    finishSetup();
}

void Bubble::setColour(int newColour) {
    colour = newColour;
    if (BubbleColour::isColour(newColour)) {
        sprite.setColor(BubbleColour::looks[newColour].tint);
    }
}

void Bubble::finishSetup() {
    sprite.setScale(scaleToBox(sprite, static_cast<float>(Grid::CellSize), BubbleScale));
    if (burstSoundSetUp) {
        return;
    }
    burstSoundSetUp = true;
    if (!AssetFile::loadSound(burstSoundBuffer(), AssetPaths::BurstSound)) {
        std::cerr << Messages::SoundFailure.about(AssetPaths::BurstSound) << '\n' << std::flush;
    }
    // Made even after a failed load: it plays nothing then, as the rules want.
    if (SoundOutput::available()) {
        burstSound().emplace(burstSoundBuffer());
        burstSound()->setVolume(BurstVolume);
    }
}

void playBurstSound() {
    std::optional<sf::Sound>& sound = burstSound();
    if (sound.has_value()) {
        SoundOutput::play(*sound);
    }
}
