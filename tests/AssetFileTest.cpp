#include "assets/AssetFile.h"

#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "platform/System.h"
#include "support/AssetFolder.h"
#include "support/DeflateWriter.h"
#include "support/PngBytes.h"
#include "support/RiffBytes.h"
#include "support/TableCases.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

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

// The read that the loads take their bytes from: what was opened is asked what it is before a
// byte is read, so a FIFO without a writer or a device never blocks it.
TEST_P(StandInPlaceTest, OnlyARegularFileIsRead) {
    const std::string path = "Assets/thing";
    std::filesystem::create_directories("Assets");
    GetParam().make(path);
    const std::optional<std::vector<std::uint8_t>> bytes = System::readFile(path, 100);
    EXPECT_EQ(bytes.has_value(), GetParam().regular);
    if (bytes) {
        EXPECT_EQ(*bytes, std::vector<std::uint8_t>{'x'});
    }
}

TEST(ReadFileTest, AFileIsReadWholeUpToItsLimitAndNotAtAllPastIt) {
    AssetFolder folder;
    writeBytes("five", {1, 2, 3, 4, 5});
    writeBytes("none", {});
    EXPECT_EQ(System::readFile("five", 5), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(System::readFile("five", 4), std::nullopt);
    EXPECT_EQ(System::readFile("none", 0), std::vector<std::uint8_t>{});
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
    EXPECT_TRUE(AssetFile::soundFits(bytesOf(path)));
    EXPECT_TRUE(AssetFile::loadSound(buffer, path));
    EXPECT_EQ(buffer.getSampleCount(), 1000u);
}

TEST_F(SoundLoadTest, AHeaderClaimingHoursOfSamplesIsRefusedBeforeReading) {
    // 244 bytes in all, claiming about two thousand million samples.
    writeWav(path, 0xFFFFFFE0u, 200);
    ASSERT_EQ(std::filesystem::file_size(path), 244u);
    sf::SoundBuffer buffer;
    EXPECT_FALSE(AssetFile::soundFits(bytesOf(path)));
    EXPECT_FALSE(AssetFile::loadSound(buffer, path));
    EXPECT_EQ(buffer.getSampleCount(), 0u);
}

TEST_F(SoundLoadTest, AHeaderThatFitsButASoundCutShortStillFailsToLoad) {
    writeWav(path, 2000, 1000);
    sf::SoundBuffer buffer;
    EXPECT_TRUE(AssetFile::soundFits(bytesOf(path)));
    EXPECT_FALSE(AssetFile::loadSound(buffer, path));
}

TEST_F(SoundLoadTest, WhatIsNoSoundIsRefused) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "not a sound";
    EXPECT_FALSE(AssetFile::soundFits(bytesOf(path)));
}

// The sound library's WAV reader divides by zero on the first two; each would end the test
// program with SIGFPE.
TEST_F(SoundLoadTest, WavsThatTheLibraryCannotReadFailToLoadAtEitherSoundsPath) {
    const ByteString noFormat = ByteString().text("RIFF").le32(12).text("WAVEdata").le32(0);
    const ByteString dataFirst =
        RiffBytes::riff({RiffBytes::chunk("data", ByteString().zeros(4)),
                         RiffBytes::chunk("fmt ", RiffBytes::pcm(1, 44100, 16))});
    const ByteString noChannels = RiffBytes::wav(0, 44100, 16, 0);
    const ByteString rateOfZero = RiffBytes::wav(1, 0, 16, 0);
    // OpenAL refuses these buffers, each with lines of its own.
    const ByteString twoToThe31Hz = RiffBytes::wav(1, 0x80000000u, 16, 4410 * 2);
    const ByteString nineChannels = RiffBytes::wav(9, 44100, 16, 9 * 2 * 100);
    for (const char* sound : {AssetPaths::BurstSound, AssetPaths::RowSound}) {
        for (const ByteString& bytes :
             {noFormat, dataFirst, noChannels, rateOfZero, twoToThe31Hz, nineChannels}) {
            std::filesystem::create_directories(std::filesystem::path(sound).parent_path());
            std::ofstream(sound, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.bytes.data()),
                       static_cast<std::streamsize>(bytes.bytes.size()));
            sf::SoundBuffer buffer;
            EXPECT_FALSE(AssetFile::loadSound(buffer, sound)) << sound;
        }
    }
}

// SFML 2 refuses the channel counts that OpenAL has no format for with a line of its own, and the
// row sound must fail silently: the game refuses them first.
TEST_F(SoundLoadTest, ASoundLoadsWhereTheAudioLibraryMakesBuffersOfItsChannels) {
    for (unsigned int channels = 1; channels <= 9; ++channels) {
        write(RiffBytes::riff({RiffBytes::chunk("fmt ", RiffBytes::pcm(channels, 44100, 16)),
                               RiffBytes::chunk("data", ByteString().zeros(channels * 2 * 100))}));
        sf::SoundBuffer buffer;
        EXPECT_EQ(AssetFile::loadSound(buffer, path),
                  channels <= 8 && SfmlCompat::buffersSoundOf(channels))
            << channels;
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
    constexpr unsigned int Rate = 8000;
    writeAs(".flac", Rate * 60, Rate);
    EXPECT_TRUE(AssetFile::soundFits(bytesOf(path)));
    writeAs(".flac", Rate * 61, Rate);
    EXPECT_FALSE(AssetFile::soundFits(bytesOf(path)));
}

TEST_F(SoundLoadTest, AFileLargerThanAnyHonestSoundIsRefusedUnread) {
    // Its header claims a second; the rest of the file could hold anything, and a reader that
    // looks for its format's marks scans it to the end. A minute of 48 kHz stereo at 32 bits and
    // a mebibyte is the most an honest one takes.
    constexpr std::uintmax_t Largest = 60 * 48000 * 2 * 4 + 1024 * 1024;
    write(RiffBytes::wav(1, 44100, 16, 88200));
    std::filesystem::resize_file(path, Largest);
    sf::SoundBuffer buffer;
    EXPECT_TRUE(AssetFile::loadSound(buffer, path));
    std::filesystem::resize_file(path, Largest + 1);
    EXPECT_FALSE(AssetFile::loadSound(buffer, path));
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

// The sides that the README promises: four times the game's own art.
INSTANTIATE_TEST_SUITE_P(
    Roles, PictureLimitTest,
    testing::Values(PictureRole{{"Background"}, AssetPaths::Background, 3072},
                    PictureRole{{"Banner"}, AssetPaths::GameOverBanner, 3072},
                    PictureRole{{"Bubble"}, AssetPaths::BubbleImage, 128},
                    PictureRole{{"Player"}, AssetPaths::PlayerImage, 128},
                    PictureRole{{"NeutralFace"}, AssetPaths::faceImage(NpcFace::Neutral), 160},
                    PictureRole{{"HappiestFace"}, AssetPaths::faceImage(NpcFace::Count - 1), 160}),
    CaseName());

// The largest file of each role: its side's pixels at 16 bits a channel and a byte more, and a
// mebibyte of metadata. A small picture padded with an ancillary chunk to that size loads.
struct FileLimit : NamedCase {
    std::string path;
    std::uint32_t bytes;
};

class PictureFileLimitTest : public testing::TestWithParam<FileLimit> {
protected:
    AssetFolder folder;
};

std::vector<std::uint8_t> paddedPicture(std::uint32_t size) {
    const std::vector<std::uint8_t> unpadded =
        PngBytes::picture(16, 16, PngBytes::rowsBytes(16, 16));
    // The padding chunk's length, type and checksum take 12 bytes.
    const std::vector<std::uint8_t> padding(size - unpadded.size() - 12);
    return PngBytes::png({PngBytes::ihdr(16, 16), PngBytes::chunk("zzZz", padding),
                          PngBytes::chunk("IDAT", PngBytes::zeros(PngBytes::rowsBytes(16, 16))),
                          PngBytes::chunk("IEND", {})});
}

TEST_P(PictureFileLimitTest, AFileLargerThanItsRolesLargestPictureIsRefusedUnread) {
    sf::Texture texture;
    writeBytes(GetParam().path, paddedPicture(GetParam().bytes));
    ASSERT_EQ(std::filesystem::file_size(GetParam().path), GetParam().bytes);
    EXPECT_TRUE(AssetFile::loadTexture(texture, GetParam().path));
    writeBytes(GetParam().path, paddedPicture(GetParam().bytes + 1));
    EXPECT_FALSE(AssetFile::loadTexture(texture, GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(
    Roles, PictureFileLimitTest,
    testing::Values(
        FileLimit{{"Background"}, AssetPaths::Background, 3072 * 3072 * 9 + 1048576},
        FileLimit{{"Bubble"}, AssetPaths::BubbleImage, 128 * 128 * 9 + 1048576},
        FileLimit{{"Face"}, AssetPaths::faceImage(NpcFace::Neutral), 160 * 160 * 9 + 1048576}),
    CaseName());

// Files within their role's limits whose decoding would cost far more than their pictures show,
// beside honest ones of each format. Each file stands in the bubble's place, which loads most.
struct PictureFile : NamedCase {
    std::function<std::vector<std::uint8_t>()> make;
    bool loads;
};

// A picture of that size in the format the extension names, as SFML's image library writes it.
std::vector<std::uint8_t> written(const char* extension, unsigned int side = 32) {
    const std::string path = std::string("picture") + extension;
    AssetFolder::writeImage(path, side, side);
    return bytesOf(path);
}

// A JPEG whose first scan header comes count times more before the real one: each is a pass over
// the whole picture.
std::vector<std::uint8_t> repeatedScanHeader(int count) {
    std::vector<std::uint8_t> file = written(".jpg", 128);
    const std::vector<std::uint8_t> scanMarker = {0xFF, 0xDA};
    const auto scan = std::search(file.begin(), file.end(), scanMarker.begin(), scanMarker.end());
    const std::size_t length = 2 + (static_cast<std::size_t>(scan[2]) << 8 | scan[3]);
    const std::vector<std::uint8_t> header(scan, scan + static_cast<std::ptrdiff_t>(length));
    std::vector<std::uint8_t> copies;
    for (int index = 0; index < count; ++index) {
        copies.insert(copies.end(), header.begin(), header.end());
    }
    file.insert(scan, copies.begin(), copies.end());
    return file;
}

// A 1x1 grey PNG whose data is that many empty blocks before a stored one with its two bytes.
std::vector<std::uint8_t> emptyBlocksPng(std::uint32_t emptyBlocks) {
    DeflateWriter writer;
    for (std::uint32_t block = 0; block < emptyBlocks; ++block) {
        writer.fixedBlock(false).endBlock();
    }
    writer.stored({0, 0x80}, true);
    const ByteString header = ByteString().be32(1).be32(1).byte(8).byte(0).zeros(3);
    return PngBytes::png({PngBytes::chunk("IHDR", header.bytes),
                          PngBytes::chunk("IDAT", writer.zlib()), PngBytes::chunk("IEND", {})});
}

// The smallest GIF: one white pixel.
const std::vector<std::uint8_t> OnePixelGif = {
    'G',  'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0,    0,    0, 0xFF, 0xFF,
    0xFF, 0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B};

std::vector<PictureFile> pictureFiles() {
    return {
        {{"Png"}, [] { return written(".png"); }, true},
        {{"Jpeg"}, [] { return written(".jpg"); }, true},
        {{"Bmp"}, [] { return written(".bmp"); }, true},
        {{"Tga"}, [] { return written(".tga"); }, true},
        // The library decodes a GIF, but past its frame its decoder goes on walking every code.
        {{"Gif"}, [] { return OnePixelGif; }, false},
        {{"AJpegWhoseScanHeaderComesTwiceMore"}, [] { return repeatedScanHeader(2); }, true},
        {{"AJpegWhoseScanHeaderComes60000TimesMore"},
         [] { return repeatedScanHeader(60'000); },
         false},
        {{"APngOf900000EmptyBlocks"}, [] { return emptyBlocksPng(900'000); }, false},
        {{"APngOfAThousandEmptyBlocks"}, [] { return emptyBlocksPng(1000); }, true},
        {{"APngOf23000x23000"},
         [] { return PngBytes::png({PngBytes::ihdr(23000, 23000)}); },
         false},
        // 50 KB whose data stands for a hundred megabytes, in a picture of 16x16.
        {{"APngWhoseDataInflatesTo100MB"},
         [] { return PngBytes::picture(16, 16, 100'000'000); },
         false},
    };
}

class PictureFileTest : public testing::TestWithParam<PictureFile> {
protected:
    AssetFolder folder;
};

TEST_P(PictureFileTest, WhatTheImageLibraryWouldGrindThroughIsRefused) {
    writeBytes(AssetPaths::BubbleImage, GetParam().make());
    ASSERT_LE(std::filesystem::file_size(AssetPaths::BubbleImage), 128u * 128u * 9u + 1048576u);
    sf::Texture texture;
    EXPECT_EQ(AssetFile::loadTexture(texture, AssetPaths::BubbleImage), GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(Files, PictureFileTest, testing::ValuesIn(pictureFiles()), CaseName());

TEST(PictureFileTest, TheGifIsTheGamesRefusalNotTheLibrarys) {
    sf::Texture texture;
    EXPECT_TRUE(texture.loadFromMemory(OnePixelGif.data(), OnePixelGif.size()));
}

TEST(PictureFileTest, AMillionEmptyDataChunksAreRefusedInTheLargestRole) {
    AssetFolder folder;
    ByteString chunks = PngBytes::ihdr(16, 16);
    for (int index = 0; index < 1'000'000; ++index) {
        chunks.append(PngBytes::chunk("IDAT", {}));
    }
    writeBytes(AssetPaths::Background,
               PngBytes::png({chunks,
                              PngBytes::chunk("IDAT", PngBytes::zeros(PngBytes::rowsBytes(16, 16))),
                              PngBytes::chunk("IEND", {})}));
    sf::Texture texture;
    EXPECT_FALSE(AssetFile::loadTexture(texture, AssetPaths::Background));
}

// A file renamed over the picture while it loads, again and again: the bytes checked are the bytes
// decoded, so every load is of the small picture or fails, and none decodes the huge one, whose
// 16000x16000 pixels cost a gigabyte. The small picture stands there from the start, and the loads
// go on until the pictures have been swapped many times, however the threads are scheduled.
TEST(PictureFileTest, AFileSwappedWhileItLoadsIsLoadedWholeOrNotAtAll) {
    AssetFolder folder;
    AssetFolder::writeImage("small.png", 16, 16);
    writeBytes("huge.png", PngBytes::picture(16000, 16000, 16000 * 2));
    std::filesystem::create_directories("Assets");
    std::filesystem::copy_file("small.png", AssetPaths::BubbleImage,
                               std::filesystem::copy_options::overwrite_existing);
    constexpr int Swaps = 20;
    std::atomic<int> swapped{0};
    std::atomic<bool> done{false};
    std::thread swapper([&done, &swapped] {
        for (int turn = 0; !done; ++turn) {
            const char* source = turn % 2 == 0 ? "huge.png" : "small.png";
            // Windows refuses to replace a file that is open, which keeps it whole there.
            std::error_code refused;
            std::filesystem::copy_file(source, "swapped.png",
                                       std::filesystem::copy_options::overwrite_existing, refused);
            std::filesystem::rename("swapped.png", AssetPaths::BubbleImage, refused);
            if (!refused) {
                ++swapped;
            }
        }
    });
    int loaded = 0;
    // Bounded, so that a swapper that never gets to run fails the test instead of hanging it.
    for (int load = 0; load < 100'000 && (load < 100 || swapped < Swaps); ++load) {
        sf::Texture texture;
        if (AssetFile::loadTexture(texture, AssetPaths::BubbleImage)) {
            ++loaded;
            EXPECT_EQ(texture.getSize(), sf::Vector2u(16, 16));
        }
    }
    done = true;
    swapper.join();
    EXPECT_GE(swapped, Swaps);
    EXPECT_GT(loaded, 0);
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
