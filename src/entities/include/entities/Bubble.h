#pragma once

#include "entities/DrawableEntity.h"
#include "layout/BubbleColours.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <cstdint>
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
    // Which picture the bubble shows, taken from its pixels when it is first drawn and 0 until
    // then: the bubbles of one picture are drawn together.
    std::uint64_t pictureKey = 0;

    // Whether a bubble has set up the burst sound, so that it is never loaded again.
    static bool burstSoundSetUp;
};

// Every burst of every bubble goes through this one voice.
void playBurstSound();

// The shared burst sound, made at first use: a sound made before main would open the audio
// device, and write its errors, before the game could say anything. The first bubble loads the
// buffer and, where a device is open, gives the voice its buffer; a voice that can never play
// would only make the audio library write errors as it is made and destroyed.
sf::SoundBuffer& burstSoundBuffer();
// Made after the buffer, so it is destroyed before the buffer it plays from.
std::optional<sf::Sound>& burstSound();
