#include "platform/System.h"

#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "support/AssetFolder.h"

#include <SFML/Graphics/Font.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Points fontconfig at another configuration for one test and puts the old one back after.
class FontConfigFile {
public:
    explicit FontConfigFile(const std::string& path) {
        if (const char* old = std::getenv("FONTCONFIG_FILE")) {
            previous = old;
        }
        setenv("FONTCONFIG_FILE", path.c_str(), 1);
    }
    ~FontConfigFile() {
        if (previous) {
            setenv("FONTCONFIG_FILE", previous->c_str(), 1);
        } else {
            unsetenv("FONTCONFIG_FILE");
        }
    }
    FontConfigFile(const FontConfigFile&) = delete;
    FontConfigFile& operator=(const FontConfigFile&) = delete;

private:
    std::optional<std::string> previous;
};

// The configuration is read afresh on every call: the normal font comes back once it is restored.
TEST(SystemFontTest, SystemWithoutFontsAnswersTheFixedPath) {
    {
        AssetFolder folder;
        const std::filesystem::path configPath = folder.root / "no-fonts.conf";
        std::ofstream(configPath) << "<fontconfig><cachedir>" << (folder.root / "cache").string()
                                  << "</cachedir></fontconfig>\n";
        FontConfigFile noFonts(configPath.string());
        EXPECT_EQ(System::fontPath(), std::string(AssetPaths::Font));
    }
    EXPECT_NE(System::fontPath(), std::string(AssetPaths::Font));
}
TEST(SystemFontTest, SystemFontIsAFileThatLoads) {
    const std::string path = System::fontPath();
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    sf::Font font;
    EXPECT_TRUE(SfmlCompat::loadFont(font, path)) << path;
}

TEST(SystemTest, TheExecutablePathNamesTheRunningProgram) {
    const std::string path = System::executablePath();
    EXPECT_EQ(System::fileKind(path), System::FileKind::RegularFile) << path;
    EXPECT_NE(path.find("quorvane_tests"), std::string::npos) << path;
}

} // namespace
