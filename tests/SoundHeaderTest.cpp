#include "assets/SoundHeader.h"

#include "support/RiffBytes.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

// Found by the tests' printer beside the type, so a failure names the verdicts.
namespace SoundHeader {
void PrintTo(Verdict verdict, std::ostream* out) {
    *out << (verdict == Verdict::Fits      ? "Fits"
             : verdict == Verdict::Refused ? "Refused"
                                           : "OtherFormat");
}
} // namespace SoundHeader

namespace {
using RiffBytes::chunk;
using RiffBytes::claimed;
using RiffBytes::extensible;
using RiffBytes::pcm;
using RiffBytes::riff;
using RiffBytes::wav;
using Verdict = SoundHeader::Verdict;

struct HeaderCase : NamedCase {
    ByteString file;
    Verdict verdict;
};

// A second of 44.1 kHz mono at 16 bits.
constexpr std::uint32_t OneSecond = 44100 * 2;

std::vector<HeaderCase> headerCases() {
    const ByteString four = ByteString().zeros(4);
    const ByteString mono = pcm(1, 44100, 16);
    return {
        {{"PlainPcm"}, wav(1, 44100, 16, OneSecond), Verdict::Fits},
        {{"TwentyFourBitStereo"}, wav(2, 22050, 24, 22050 * 6), Verdict::Fits},
        {{"EightBitsAtTheLongestTime"}, wav(1, 8000, 8, 8000 * 60), Verdict::Fits},
        {{"OneSampleLongerThanAMinute"}, wav(1, 8000, 8, 8000 * 60 + 1), Verdict::Refused},
        {{"ClaimingFourGibibytes"}, wav(1, 44100, 16, 0xFFFFFF00u), Verdict::Refused},
        {{"AMinuteAt96kHzStereoHoldsTooManySamples"},
         wav(2, 96000, 16, 96000 * 4 * 60),
         Verdict::Refused},
        // The library's reader divides by a sample size that only a format chunk gives.
        {{"DataAndNoFormatChunk"},
         ByteString().text("RIFF").le32(12).text("WAVEdata").le32(0),
         Verdict::Refused},
        {{"DataBeforeTheFormatChunk"},
         riff({chunk("data", four), chunk("fmt ", mono)}),
         Verdict::Refused},
        {{"NoDataChunk"}, riff({chunk("fmt ", mono)}), Verdict::Refused},
        {{"NoChannels"}, wav(0, 44100, 16, OneSecond), Verdict::Refused},
        {{"NineChannels"}, wav(9, 44100, 16, 9 * 2 * 4410), Verdict::Refused},
        {{"RateOfZero"}, wav(1, 0, 16, OneSecond), Verdict::Refused},
        // OpenAL refuses such a buffer with lines of its own, after the game's check.
        {{"TwoToThe31Hz"}, wav(1, 0x80000000u, 16, 4410 * 2), Verdict::Refused},
        {{"At384kHz"}, wav(2, 384000, 16, 384000 * 4), Verdict::Fits},
        {{"TwelveBitSamples"}, wav(1, 44100, 12, OneSecond), Verdict::Refused},
        {{"FloatSamples"},
         riff({chunk("fmt ", pcm(1, 44100, 32, 3)), claimed("data", OneSecond)}),
         Verdict::Refused},
        {{"ExtensiblePcm"},
         riff({chunk("fmt ", extensible(2, 48000, 16, 16, RiffBytes::PcmGuid)),
               claimed("data", 48000 * 4)}),
         Verdict::Fits},
        {{"ExtensibleFloat"},
         riff({chunk("fmt ", extensible(2, 48000, 32, 32, RiffBytes::FloatGuid)),
               claimed("data", 48000 * 8)}),
         Verdict::Refused},
        {{"ExtensibleWithFewerValidBits"},
         riff({chunk("fmt ", extensible(2, 48000, 32, 24, RiffBytes::PcmGuid)),
               claimed("data", 48000 * 8)}),
         Verdict::Refused},
        {{"ExtensibleCutAfterItsPlainFields"},
         riff({chunk("fmt ", pcm(2, 48000, 16, 0xFFFE).le16(0)), claimed("data", 48000 * 4)}),
         Verdict::Refused},
        // The library reads 16 bytes of fields from a format chunk of any size.
        {{"FormatChunkShorterThanItsFields"},
         riff({chunk("fmt ", ByteString().zeros(14)), claimed("data", OneSecond)}),
         Verdict::Refused},
        {{"FormatChunkCutOffByTheEndOfTheBytes"},
         riff({}).append(claimed("fmt ", 16)).append(ByteString().zeros(8)),
         Verdict::Refused},
        {{"AnEvenChunkBeforeTheData"},
         riff({chunk("fmt ", mono), chunk("LIST", four), claimed("data", OneSecond)}),
         Verdict::Fits},
        // With or without a pad byte after it, two readers would find two different data chunks.
        {{"AnOddChunkBeforeTheData"},
         riff({chunk("fmt ", mono), chunk("LIST", ByteString().zeros(3)),
               claimed("data", OneSecond)}),
         Verdict::Refused},
        {{"AnOddDataChunk"},
         riff({chunk("fmt ", pcm(1, 44100, 8)), claimed("data", 44101)}),
         Verdict::Fits},
        // The library takes the last format chunk before the data: 30 s at 44.1 kHz, not 1323 s
        // at 1 kHz.
        {{"TheLastFormatChunkCounts"},
         riff({chunk("fmt ", pcm(1, 1000, 16)), chunk("fmt ", mono),
               claimed("data", OneSecond * 30)}),
         Verdict::Fits},
        // ...but stops at one that it cannot read.
        {{"AnUnreadableFormatChunkBeforeAGoodOne"},
         riff({chunk("fmt ", pcm(1, 44100, 12)), chunk("fmt ", mono), claimed("data", OneSecond)}),
         Verdict::Refused},
        {{"OggVorbis"}, ByteString().text("OggS").zeros(60), Verdict::OtherFormat},
        {{"Flac"}, ByteString().text("fLaC").zeros(60), Verdict::OtherFormat},
        {{"RiffOfAnotherForm"}, riff({chunk("LIST", four)}, "AVI "), Verdict::OtherFormat},
        {{"NoBytes"}, ByteString(), Verdict::OtherFormat},
    };
}

class SoundHeaderCheckTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(SoundHeaderCheckTest, AWavIsJudgedByItsOwnHeaderAndAnythingElseIsLeftToTheLibrary) {
    const std::vector<std::uint8_t>& bytes = GetParam().file.bytes;
    EXPECT_EQ(SoundHeader::check(bytes.data(), bytes.size()), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(Headers, SoundHeaderCheckTest, testing::ValuesIn(headerCases()),
                         CaseName());

struct LengthCase : NamedCase {
    std::uint64_t channels;
    std::uint64_t rate;
    std::uint64_t samples;
    bool fits;
};

// A minute of 48 kHz stereo, as the README promises.
constexpr std::uint64_t Most = 60 * 48000 * 2;
constexpr std::uint64_t Huge = std::numeric_limits<std::uint64_t>::max();

class SoundLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(SoundLengthTest, AMinuteAtMostOfWhatTheAudioLibrariesPlay) {
    const LengthCase& length = GetParam();
    EXPECT_EQ(SoundHeader::fits(length.channels, length.rate, length.samples), length.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, SoundLengthTest,
    testing::Values(LengthCase{{"Empty"}, 1, 44100, 0, true},
                    LengthCase{{"AMinuteOf48kHzStereo"}, 2, 48000, Most, true},
                    LengthCase{{"TwoSamplesMore"}, 2, 48000, Most + 2, false},
                    LengthCase{{"AMinuteOf8kHzMono"}, 1, 8000, 480000, true},
                    LengthCase{{"ASampleLongerThanAMinute"}, 1, 8000, 480001, false},
                    LengthCase{{"EightChannelsAtOneSampleASecond"}, 8, 1, 8 * 61, false},
                    LengthCase{{"NoChannel"}, 0, 44100, 10, false},
                    LengthCase{{"EightChannels"}, 8, 44100, 8 * 44100, true},
                    LengthCase{{"NineChannels"}, 9, 44100, 9 * 44100, false},
                    LengthCase{{"RateOfZero"}, 1, 0, 10, false},
                    LengthCase{{"At384kHz"}, 1, 384000, 384000, true},
                    LengthCase{{"Above384kHz"}, 1, 384001, 384001, false},
                    LengthCase{{"TwoToThe31Hz"}, 1, 1u << 31, 4410, false},
                    LengthCase{{"TheLargestRate"}, 1, Huge, Most, false},
                    LengthCase{{"TheLargestSampleCount"}, 1, Huge, Huge, false}),
    CaseName());
} // namespace
