/*
 * Computes two short sounds from formulas and saves samples to a sound file. Each sound is first
 * built as a wave of doubles, shaped by decays and an edge fade, and scaled to 16-bit samples in
 * one last step. The mix may therefore exceed 1 on the way. Nothing depends on time or outside
 * input, so the formulas alone decide the samples.
 */
#include "art/Synth.h"

#include "compat/SfmlCompat.h"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <cmath>
#include <cstdint>

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double PeakLevel = 0.9;

std::size_t sampleCount(double seconds) {
    // Rounds, because the product may fall just under a whole number such as 6615 and a plain cast
    // would drop a sample.
    return static_cast<std::size_t>(std::lround(seconds * Synth::SampleRate));
}

// Linear fades at both ends; the rest of the shape comes from the sound itself.
double edgeFade(std::size_t index, std::size_t count, double fadeIn, double fadeOut) {
    const double t = static_cast<double>(index) / Synth::SampleRate;
    // Unsigned arithmetic, so index must be below count. The last sample gives 0 here, as the
    // first does for t, so both ends are silent.
    const double left = static_cast<double>(count - 1 - index) / Synth::SampleRate;
    double gain = 1.0;
    if (t < fadeIn) {
        gain *= t / fadeIn;
    }
    if (left < fadeOut) {
        gain *= left / fadeOut;
    }
    return gain;
}

std::vector<std::int16_t> toSamples(const std::vector<double>& wave) {
    double peak = 0.0;
    for (const double value : wave) {
        peak = std::fmax(peak, std::fabs(value));
    }
    // An all-zero wave would divide by zero, so it gets gain 0. Otherwise the loudest sample lands
    // on 0.9 * 32767, about 29490, inside the 16-bit range.
    const double gain = peak > 0.0 ? PeakLevel / peak : 0.0;
    std::vector<std::int16_t> samples;
    samples.reserve(wave.size());
    for (const double value : wave) {
        samples.push_back(static_cast<std::int16_t>(std::lround(value * gain * 32767.0)));
    }
    return samples;
}

// A fixed-seed generator, so every build writes the same burst sound.
class Noise {
public:
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    // Must never be zero: shifts and exclusive-ors of zero give zero, and the noise would stick at
    // -1.
    std::uint32_t state = 0x2545F491u;
};
} // namespace

std::vector<std::int16_t> Synth::rowBlip() {
    const double seconds = 0.15;
    const std::size_t count = sampleCount(seconds);
    std::vector<double> wave(count);
    double phase = 0.0;
    for (std::size_t index = 0; index < count; ++index) {
        const double t = static_cast<double>(index) / SampleRate;
        // A gentle fall from 740 Hz towards 560 Hz: noticeable, never alarming.
        const double frequency = 560.0 + 180.0 * std::exp(-t / 0.04);
        // Summing small steps keeps the wave continuous while the pitch changes; multiplying t by
        // the current frequency would give a different pitch.
        phase += 2.0 * Pi * frequency / SampleRate;
        const double tone = std::sin(phase) + 0.18 * std::sin(2.0 * phase);
        wave[index] = tone * std::exp(-t / 0.05) * edgeFade(index, count, 0.006, 0.02);
    }
    return toSamples(wave);
}

std::vector<std::int16_t> Synth::burstPop() {
    const double seconds = 0.1;
    const std::size_t count = sampleCount(seconds);
    std::vector<double> wave(count);
    Noise noise;
    double phase = 0.0;
    double previousNoise = 0.0;
    for (std::size_t index = 0; index < count; ++index) {
        const double t = static_cast<double>(index) / SampleRate;
        // A fast downward sweep is what makes a pop; a dash of bright noise makes it crisp.
        const double frequency = 260.0 + 1300.0 * std::exp(-t / 0.018);
        phase += 2.0 * Pi * frequency / SampleRate;
        const double body = std::sin(phase) * std::exp(-t / 0.03);
        const double rawNoise = noise.next();
        // The difference of neighbouring values favours high frequencies; halving brings it back
        // within -1 to 1.
        const double crackle = (rawNoise - previousNoise) * 0.5 * std::exp(-t / 0.005);
        previousNoise = rawNoise;
        wave[index] = (body + crackle) * edgeFade(index, count, 0.0008, 0.01);
    }
    return toSamples(wave);
}

bool Synth::write(const std::string& path, const std::vector<std::int16_t>& samples) {
    sf::OutputSoundFile file;
    if (!SfmlCompat::openSoundFile(file, path, SampleRate, 1)) {
        return false;
    }
    file.write(samples.data(), samples.size());
    return true;
}
