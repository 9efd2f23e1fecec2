#pragma once

#include <SFML/Audio/Sound.hpp>

// Whether the audio library could open a device. Without one, every sound played makes it
// write several lines to the standard error stream, all game long, so the game plays nothing.
namespace SoundOutput {
// Asked once; the answer holds for the whole run.
[[nodiscard]] bool available();
// Plays the sound where a device is open, and does nothing otherwise.
void play(sf::Sound& sound);
} // namespace SoundOutput
