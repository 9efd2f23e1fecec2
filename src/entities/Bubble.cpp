#include "entities/Bubble.h"

#include "entities/SoundOutput.h"
#include "layout/AssetPaths.h"
#include "layout/Layout.h"
#include "layout/Messages.h"

#include <iostream>

namespace {
constexpr float bubbleScale = static_cast<float>(Layout::BubbleScale);
constexpr float burstVolume = 10.f;
} // namespace

sf::SoundBuffer burstSoundBuffer;
std::optional<sf::Sound> burstSound;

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
    sprite.setScale({bubbleScale, bubbleScale});
    if (burstSound.has_value()) {
        return;
    }
    if (!burstSoundBuffer.loadFromFile(AssetPaths::BurstSound)) {
        std::cerr << Messages::SoundFailure.about(AssetPaths::BurstSound) << '\n' << std::flush;
    }
    // Made even after a failed load, so the set-up is never tried again.
    burstSound.emplace(burstSoundBuffer);
    burstSound->setVolume(burstVolume);
}

void playBurstSound() {
    if (burstSound.has_value()) {
        SoundOutput::play(*burstSound);
    }
}
