#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's two sounds, synthesised as mono 16-bit samples at 44.1 kHz. The game plays them
// very quietly (the row sound at volume 5, the burst at 10), so both are made close to full
// scale; each starts and ends with a short fade so that neither clicks.
class Synth {
public:
    static constexpr unsigned int SampleRate = 44100;

    // A soft, round blip of about 0.15 s for every row pushed in from the top.
    [[nodiscard]] static std::vector<std::int16_t> rowBlip();
    // A crisp pop of about 0.1 s for every burst.
    [[nodiscard]] static std::vector<std::int16_t> burstPop();
    [[nodiscard]] static bool write(const std::string& path,
                                    const std::vector<std::int16_t>& samples);
};
