#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Every picture, sound and font the game reads goes through here, so that no reader of SFML's
// is ever handed something it cannot finish or that costs more than the game can show: a
// folder, a FIFO or a device in a file's place blocks it or keeps it reading for ever, a header
// that claims a huge picture or sound makes it allocate all of it before decoding any, and data
// can make it repeat its work without end. A picture or a sound is read into memory once, and
// the checks and SFML's decoder see those same bytes, so a file that changes on disk meanwhile
// cannot pass a check that it did not take.
namespace AssetFile {
// The folder that "Assets/..." paths are read from: empty for the working folder.
extern std::string root;

// Whether the path names a regular file, links followed. Asked without opening anything, so a
// FIFO cannot block the asking.
[[nodiscard]] bool isRegularFile(const std::string& path);
[[nodiscard]] bool isFolder(const std::string& path);
// Whether a file's bytes are a sound within the limits (AssetLimits), as its header says, of
// channels that the audio library makes a buffer of: a WAV's header by the game's own reader
// first, then every format's by the library's, reading no sample.
[[nodiscard]] bool soundFits(const std::vector<std::uint8_t>& bytes);

// The folder to read Assets from: the working folder when it has an Assets folder, else the
// executable's folder when that has one, else the working folder, where every load then fails
// with its usual message. isFolder is asked about the Assets folders.
[[nodiscard]] std::string chooseRoot(const std::string& executablePath,
                                     const std::function<bool(const std::string&)>& isFolder);
// Where a path relative to the Assets' folder stands.
[[nodiscard]] std::string located(const std::string& path);

// The loads, each false for anything but a regular file within its limits that the library
// reads whole. A picture's limit is its role's, told by its path (AssetLimits), and its checks
// are PictureCheck's. The file is read once (System::readFile), and its bytes go to the checks
// and to SFML.
[[nodiscard]] bool loadTexture(sf::Texture& texture, const std::string& path);
[[nodiscard]] bool loadSound(sf::SoundBuffer& buffer, const std::string& path);
// The font's path is absolute and never moves with the Assets.
[[nodiscard]] bool loadFont(sf::Font& font, const std::string& path);
} // namespace AssetFile
