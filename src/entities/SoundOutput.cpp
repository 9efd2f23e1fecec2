#include "entities/SoundOutput.h"

#include <SFML/Audio/AlResource.hpp>
#include <alc.h>

namespace {
// The audio library opens its device when its first resource is made; holding one makes sure
// it has tried, without an OpenAL call that would fail and print.
class DeviceUser : public sf::AlResource {};
} // namespace

bool SoundOutput::available() {
    static const bool deviceOpen = [] {
        DeviceUser user;
        // The library makes its context current only once a device has opened.
        return alcGetCurrentContext() != nullptr;
    }();
    return deviceOpen;
}

void SoundOutput::play(sf::Sound& sound) {
    if (available()) {
        sound.play();
    }
}
