/*
 * Checks how AssetFile judges and loads what it finds at the game's asset paths: odd things in
 * place of files, sounds and pictures that claim or hold too much, and the choice of the root
 * folder. Most tests build a file byte by byte or through AssetFolder, then ask the cheap check
 * (soundFits, pictureFits), the real load or both. The two can disagree, as a file may fit by its
 * header and still fail to load. The fixtures hold an AssetFolder for as long as a test runs, and
 * the last test changes the shared AssetFile::root and puts it back.
 */
#include "assets/AssetFile.h"

#include "layout/AssetLimits.h"
#include "layout/AssetPaths.h"
#include "support/AssetFolder.h"
#include "support/PngBytes.h"
#include "support/RiffBytes.h"
#include "support/TableCases.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// A mono 16-bit PCM WAV whose data chunk claims dataBytes but holds only the bytes given.
void writeWav(const std::string& path, std::uint32_t dataBytes, std::size_t heldBytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    // Writes the lowest byte first, as RIFF wants, whatever the machine's own order: 44100 is
    // 0xAC44 and goes out in 4 bytes as 44 AC 00 00.
    const auto word = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    out << "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36. It counts the bytes really held, so the data chunk's size is
    // the only number that can be untrue.
    word(static_cast<std::uint32_t>(36 + heldBytes), 4);
    out << "WAVEfmt ";
    word(16, 4);
    word(1, 2);         // PCM
    word(1, 2);         // mono
    word(44100, 4);     // samples per second
    word(44100 * 2, 4); // bytes per second
    word(2, 2);         // bytes per frame
    word(16, 2);        // bits per sample
    out << "data";
    word(dataBytes, 4);
    out << std::string(heldBytes, '\0');
}

// What can stand where a file should be. Each must fail without blocking: a FIFO with no writer
// would block whoever opens it, and a link to /dev/zero never ends.
struct Stand : NamedCase {
    // Puts the thing at the path given, whose parent folder must already exist for all but the
    // missing one and the folder.
    std::function<void(const std::string&)> make;
    // What isRegularFile must answer; notRegularFiles also picks its cases by it.
    bool regular;
};

// The kinds that need POSIX calls or links are added only off Windows, so the number of cases
// differs between platforms.
std::vector<Stand> stands() {
    std::vector<Stand> all = {
        {{"Missing"}, [](const std::string&) {}, false},
        {{"Folder"},
         [](const std::string& path) { std::filesystem::create_directories(path); },
         false},
        {{"RegularFile"}, [](const std::string& path) { std::ofstream(path) << "x"; }, true},
    };
#ifndef _WIN32
    // The assertion works here because the lambda returns void. When it fails it leaves only the
    // lambda, and the test goes on.
    all.push_back({{"Fifo"},
                   [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
                   false});
    all.push_back(
        {{"LinkToDevZero"},
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         false});
    all.push_back(
        {{"Socket"},
         [](const std::string& path) {
             const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The address was zeroed, and copying at most one byte less than the field holds
             // keeps a terminating zero. The name has to be short, since a longer one would be cut
             // and the socket bound elsewhere.
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             // Closing the descriptor leaves the socket's name in the folder, which is what the
             // test looks at.
             close(socketFd);
         },
         false});
    all.push_back({{"LinkToRegularFile"},
                   [](const std::string& path) {
                       std::ofstream(path + ".target") << "x";
                       // A relative link is resolved from the folder it lies in, so it names the
                       // target without its folder: Assets/thing points to thing.target, not to
                       // Assets/thing.target.
                       std::filesystem::create_symlink(
                           std::filesystem::path(path).filename().string() + ".target", path);
                   },
                   true});
#endif
    return all;
}

std::vector<Stand> notRegularFiles() {
    std::vector<Stand> found;
    for (const Stand& stand : stands()) {
        if (!stand.regular) {
            found.push_back(stand);
        }
    }
    return found;
}

class StandInPlaceTest : public testing::TestWithParam<Stand> {
protected:
    // Built with the fixture, so once for each case and before the test creates anything at its
    // relative paths.
    AssetFolder folder;
};

// What is no regular file, where every load must fail.
class NotAFileTest : public StandInPlaceTest {};

TEST_P(StandInPlaceTest, OnlyARegularFileCountsAndNothingElseIsOpened) {
    const std::string path = "Assets/thing";
    std::filesystem::create_directories("Assets");
    GetParam().make(path);
    EXPECT_EQ(AssetFile::isRegularFile(path), GetParam().regular);
}

TEST_P(NotAFileTest, ImageAndSoundLoadsFailWithoutBlocking) {
    // Both places are filled before either load, so one case covers the image path and the sound
    // path.
    for (const std::string path : {AssetPaths::PlayerImage, AssetPaths::BurstSound}) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        GetParam().make(path);
    }
    sf::Texture texture;
    sf::SoundBuffer buffer;
    EXPECT_FALSE(AssetFile::loadTexture(texture, AssetPaths::PlayerImage));
    EXPECT_FALSE(AssetFile::loadSound(buffer, AssetPaths::BurstSound));
    // A refused load must leave the buffer as empty as it began.
    EXPECT_EQ(buffer.getSampleCount(), 0u);
}

// The list is built before any test runs, but make is called only in a test's body, so nothing is
// put on disk while the cases are being registered.
INSTANTIATE_TEST_SUITE_P(Stands, StandInPlaceTest, testing::ValuesIn(stands()),
                         [](const auto& info) { return testName(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Stands, NotAFileTest, testing::ValuesIn(notRegularFiles()),
                         [](const auto& info) { return testName(info.param.name); });

class SoundLoadTest : public testing::Test {
protected:
    AssetFolder folder;
    const std::string path = AssetPaths::BurstSound;

    // Binary mode keeps Windows from turning each byte of 10 into two. The stream is a temporary
    // and closes at the end of the statement, so the file is complete when the test reads it.
    void write(const ByteString& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.bytes.data()),
                   static_cast<std::streamsize>(bytes.bytes.size()));
    }

    // A sound of another format under the game's WAV name: the library reads a sound by its
    // bytes, not by its name.
    void writeAs(const char* extension, std::size_t sampleCount, unsigned int sampleRate) const {
        const std::string made = path + extension;
        AssetFolder::writeSound(made, sampleCount, sampleRate);
        // Renaming replaces a file already at the path, so a test can call this twice in a row.
        std::filesystem::rename(made, path);
    }
};

TEST_F(SoundLoadTest, AWellMadeSoundLoads) {
    AssetFolder::writeSound(path, 1000);
    sf::SoundBuffer buffer;
    EXPECT_TRUE(AssetFile::soundFits(path));
    EXPECT_TRUE(AssetFile::loadSound(buffer, path));
    EXPECT_EQ(buffer.getSampleCount(), 1000u);
}

// 0xFFFFFFE0 bytes at 2 bytes a sample are 2147483632 samples, some 13 hours at 44100 a second.
TEST_F(SoundLoadTest, AHeaderClaimingHoursOfSamplesIsRefusedBeforeReading) {
    // 244 bytes in all, claiming about two thousand million samples.
    writeWav(path, 0xFFFFFFE0u, 200);
    // 44 bytes of headers and 200 of data: the file itself is small, so its size on disk cannot be
    // what gets it refused.
    ASSERT_EQ(std::filesystem::file_size(path), 244u);
    sf::SoundBuffer buffer;
    EXPECT_FALSE(AssetFile::soundFits(path));
    EXPECT_FALSE(AssetFile::loadSound(buffer, path));
    EXPECT_EQ(buffer.getSampleCount(), 0u);
}

TEST_F(SoundLoadTest, AHeaderThatFitsButASoundCutShortStillFailsToLoad) {
    // Claims 1000 samples and holds 500. The check weighs only the claim against the limits, so it
    // passes, and the missing half shows up in the load.
    writeWav(path, 2000, 1000);
    sf::SoundBuffer buffer;
    EXPECT_TRUE(AssetFile::soundFits(path));
    EXPECT_FALSE(AssetFile::loadSound(buffer, path));
}

TEST_F(SoundLoadTest, WhatIsNoSoundIsRefused) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "not a sound";
    EXPECT_FALSE(AssetFile::soundFits(path));
}

// The sound library's WAV reader divides by zero on the first two; each would end the test
// program with SIGFPE.
TEST_F(SoundLoadTest, WavsThatTheLibraryCannotReadFailToLoadAtEitherSoundsPath) {
    // The size of 12 is right for WAVE and an empty data chunk's header, so the missing format
    // chunk is the only flaw.
    const ByteString noFormat = ByteString().text("RIFF").le32(12).text("WAVEdata").le32(0);
    // Both chunks are there, but the data comes before the format that says how to read it.
    const ByteString dataFirst =
        RiffBytes::riff({RiffBytes::chunk("data", ByteString().zeros(4)),
                         RiffBytes::chunk("fmt ", RiffBytes::pcm(1, 44100, 16))});
    // These two have their chunks in order and a zero in the format itself: no channels here, no
    // samples a second in the next.
    const ByteString noChannels = RiffBytes::wav(0, 44100, 16, 0);
    const ByteString rateOfZero = RiffBytes::wav(1, 0, 16, 0);
    // Each of the four is tried at both sounds' paths, and each write replaces the one before it.
    for (const char* sound : {AssetPaths::BurstSound, AssetPaths::RowSound}) {
        for (const ByteString& bytes : {noFormat, dataFirst, noChannels, rateOfZero}) {
            std::filesystem::create_directories(std::filesystem::path(sound).parent_path());
            std::ofstream(sound, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.bytes.data()),
                       static_cast<std::streamsize>(bytes.bytes.size()));
            sf::SoundBuffer buffer;
            EXPECT_FALSE(AssetFile::loadSound(buffer, sound)) << sound;
        }
    }
}

TEST_F(SoundLoadTest, OggAndFlacUnderTheWavNameLoad) {
    for (const char* extension : {".ogg", ".flac"}) {
        // A tenth of a second. The exact count checked below shows that the whole sound was
        // decoded, not just that a header was accepted.
        writeAs(extension, 4410, 44100);
        sf::SoundBuffer buffer;
        EXPECT_TRUE(AssetFile::loadSound(buffer, path)) << extension;
        EXPECT_EQ(buffer.getSampleCount(), 4410u) << extension;
    }
}

TEST_F(SoundLoadTest, OtherFormatsAreHeldToTheSameMinute) {
    // A low rate keeps the files small: 480000 samples last exactly 60 seconds and must pass,
    // 488000 last 61 and must not.
    constexpr unsigned int Rate = 8000;
    writeAs(".flac", Rate * 60, Rate);
    EXPECT_TRUE(AssetFile::soundFits(path));
    writeAs(".flac", Rate * 61, Rate);
    EXPECT_FALSE(AssetFile::soundFits(path));
}

TEST_F(SoundLoadTest, AFileLargerThanAnyHonestSoundIsRefusedUnread) {
    // Its header claims a second; the rest of the file could hold anything, and a reader that
    // looks for its format's marks scans it to the end.
    write(RiffBytes::wav(1, 44100, 16, 88200));
    // Passing here shows that the header is acceptable: 88200 bytes at 2 bytes a sample and 44100
    // samples a second are one second. Only the length changes before the next check, so only the
    // length can explain the refusal.
    EXPECT_TRUE(AssetFile::soundFits(path));
    std::filesystem::resize_file(path, AssetLimits::LargestSoundFileBytes + 1);
    EXPECT_FALSE(AssetFile::soundFits(path));
}

// What a picture's role allows: a picture of the largest side loads, one a pixel wider or taller
// is refused, so that a hundred bubbles cannot each cost gigabytes.
struct PictureRole : NamedCase {
    std::string path;
    // The largest width and also the largest height, in pixels, that the role accepts.
    unsigned int side;
};

class PictureLimitTest : public testing::TestWithParam<PictureRole> {
protected:
    AssetFolder folder;
};

TEST_P(PictureLimitTest, APictureLoadsUpToItsRolesLargestSide) {
    const PictureRole& role = GetParam();
    sf::Texture texture;
    // Strips one pixel thick try each direction by itself and stay cheap to write, where a full
    // square would test both at once and cost far more.
    AssetFolder::writeImage(role.path, role.side, 1);
    EXPECT_TRUE(AssetFile::loadTexture(texture, role.path));
    AssetFolder::writeImage(role.path, 1, role.side);
    EXPECT_TRUE(AssetFile::loadTexture(texture, role.path));
    AssetFolder::writeImage(role.path, role.side + 1, 1);
    EXPECT_FALSE(AssetFile::loadTexture(texture, role.path));
    AssetFolder::writeImage(role.path, 1, role.side + 1);
    EXPECT_FALSE(AssetFile::loadTexture(texture, role.path));
}

// The sides come from AssetLimits, not from numbers written here, so the cases follow when a limit
// is changed.
INSTANTIATE_TEST_SUITE_P(
    Roles, PictureLimitTest,
    testing::Values(PictureRole{{"Background"}, AssetPaths::Background, AssetLimits::SceneSide},
                    PictureRole{{"Banner"}, AssetPaths::GameOverBanner, AssetLimits::SceneSide},
                    PictureRole{{"Bubble"}, AssetPaths::BubbleImage, AssetLimits::BubbleSide},
                    PictureRole{{"Player"}, AssetPaths::PlayerImage, AssetLimits::PlayerSide},
                    PictureRole{{"NeutralFace"},
                                AssetPaths::faceImage(NpcFace::Neutral),
                                AssetLimits::FaceSide},
                    PictureRole{{"HappiestFace"},
                                AssetPaths::faceImage(NpcFace::Count - 1),
                                AssetLimits::FaceSide}),
    CaseName());

// Writes to the bubble's path, but hands pictureFits the side to judge by as an argument.
class PictureHeaderFileTest : public testing::Test {
protected:
    AssetFolder folder;
    const std::string path = AssetPaths::BubbleImage;

    void write(const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

// Nothing is decoded to judge a picture: the header gives its size, and a PNG's data is
// counted, not inflated.
TEST_F(PictureHeaderFileTest, APictureIsJudgedByItsHeaderAndItsDatasCodes) {
    const std::uint32_t side = AssetLimits::BubbleSide;
    write(PngBytes::picture(side, side, PngBytes::rowsBytes(side, side)));
    EXPECT_TRUE(AssetFile::pictureFits(path, side));
    // A header with no picture data at all. At four bytes a pixel, 23000 by 23000 would take about
    // 2.1 GB.
    write(PngBytes::png({PngBytes::ihdr(23000, 23000)}));
    EXPECT_FALSE(AssetFile::pictureFits(path, side));
    // 50 KB whose data stands for a hundred megabytes, in a picture of 16x16.
    write(PngBytes::picture(16, 16, 100'000'000));
    EXPECT_FALSE(AssetFile::pictureFits(path, side));
}

TEST_F(PictureHeaderFileTest, AFileLargerThanSuchAPictureCanTakeIsRefused) {
    AssetFolder::writeImage(path, 32, 32);
    EXPECT_TRUE(AssetFile::pictureFits(path, AssetLimits::BubbleSide));
    // Growing the file adds zeros after the picture and leaves its header as it was, so the same
    // 32x32 picture is now refused for the file's size alone.
    std::filesystem::resize_file(path,
                                 AssetLimits::largestPictureFileBytes(AssetLimits::BubbleSide) + 1);
    EXPECT_FALSE(AssetFile::pictureFits(path, AssetLimits::BubbleSide));
}

struct RootChoice : NamedCase {
    // The program's own path as the system reports it; empty where that is unknown.
    std::string executable;
    // The only folders that exist as far as chooseRoot is told.
    std::set<std::string> folders;
    // The expected answer, where empty stands for the working folder.
    std::string root;
};

class ChooseRootTest : public testing::TestWithParam<RootChoice> {};

TEST_P(ChooseRootTest, WorkingFolderFirstThenTheExecutablesOwn) {
    const std::set<std::string>& folders = GetParam().folders;
    // The question is answered from the case's set and not from the disk, so absolute paths such
    // as /opt/game can be tried on any machine.
    const auto isFolder = [&folders](const std::string& path) { return folders.count(path) > 0; };
    EXPECT_EQ(AssetFile::chooseRoot(GetParam().executable, isFolder), GetParam().root);
}

// The last two cases offer /Assets and still expect an empty root: neither an unknown executable
// nor one directly under / has a folder name to put in front of the asset paths.
INSTANTIATE_TEST_SUITE_P(
    Choices, ChooseRootTest,
    testing::Values(RootChoice{{"WorkingFolderHasAssets"},
                               "/opt/game/quorvane",
                               {"Assets", "/opt/game/Assets"},
                               ""},
                    RootChoice{{"OnlyTheExecutablesFolderHasAssets"},
                               "/opt/game/quorvane",
                               {"/opt/game/Assets"},
                               "/opt/game"},
                    RootChoice{{"NeitherHasAssets"}, "/opt/game/quorvane", {}, ""},
                    RootChoice{{"ExecutableUnknown"}, "", {"/Assets"}, ""},
                    RootChoice{{"ExecutableInTheRootFolder"}, "/quorvane", {"/Assets"}, ""}),
    [](const auto& info) { return testName(info.param.name); });

TEST(AssetFileTest, PathsMoveWithTheRootAndStayWhenItIsEmpty) {
    // The root is static and outlives this test, so it is restored at the end. The checks between
    // are EXPECT and not ASSERT, because a failed ASSERT would return before the restoring line
    // and leave later tests with /opt/game.
    const std::string before = AssetFile::root;
    AssetFile::root = "";
    EXPECT_EQ(AssetFile::located(AssetPaths::PlayerImage), AssetPaths::PlayerImage);
    AssetFile::root = "/opt/game";
    EXPECT_EQ(AssetFile::located(AssetPaths::PlayerImage),
              std::string("/opt/game/Assets/Glorp.png"));
    AssetFile::root = before;
}

} // namespace
