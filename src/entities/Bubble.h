#pragma once

#include "entities/DrawableEntity.h"
#include "layout/BubbleColours.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <optional>

// One bubble image, tinted by its colour and drawn at twice its size.
class Bubble : public DrawableEntity {
public:
    Bubble(float x, float y, int colour);

    // Stores any value; only the four bubble colours change the tint.
    void setColour(int colour);
    // Scales the sprite; the very first bubble also sets up the shared burst sound.
    void finishSetup();

    int colour;
};

// Every burst of every bubble goes through this one voice.
void playBurstSound();

// The shared burst sound. The buffer is declared before the sound, so the sound goes first at exit.
// The sound is made by the first bubble: until then it has no buffer to play.
extern sf::SoundBuffer burstSoundBuffer;
extern std::optional<sf::Sound> burstSound;
