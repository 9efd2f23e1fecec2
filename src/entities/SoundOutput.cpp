#include "entities/SoundOutput.h"

#include "compat/SfmlCompat.h"

bool SoundOutput::available() {
    static const bool deviceOpen = SfmlCompat::audioDeviceOpen();
    return deviceOpen;
}

void SoundOutput::play(sf::Sound& sound) {
    if (available()) {
        sound.play();
    }
}
