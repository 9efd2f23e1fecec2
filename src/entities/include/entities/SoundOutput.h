#pragma once

#include <SFML/Audio/Sound.hpp>

// Whether the audio library could open a device. Without one, every sound played makes it
// write several lines to the standard error stream, all game long, so the game plays nothing.
class SoundOutput {
public:
    // Asked once; the answer holds for the whole run.
    [[nodiscard]] static bool available();
    // Plays the sound where a device is open, and does nothing otherwise.
    static void play(sf::Sound& sound);
};
