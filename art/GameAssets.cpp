/*
 * Paints or synthesises each asset in memory and hands it to an AssetWriter, which stores it and
 * remembers failures. The icon list and the sizes reported to the facts both come from IconScales,
 * so they cannot drift apart.
 */
#include "art/GameAssets.h"

#include "art/AssetWriter.h"
#include "art/BoardArt.h"
#include "art/BubbleArt.h"
#include "art/FactsFile.h"
#include "art/GlorpArt.h"
#include "art/IconSource.h"
#include "art/NpcArt.h"
#include "art/Synth.h"
#include "layout/AssetPaths.h"

#include <filesystem>

namespace {
// The window's icon is the smallest desktop icon; task bars show it at about that size.
constexpr int WindowIconScale = 2;
// The window icon's scale must stay first, because the facts name the icon at iconSizes().front()
// as the window's.
constexpr int IconScales[] = {WindowIconScale, 4, 8};

void writeIcons(AssetWriter& writer) {
    for (const int scale : IconScales) {
        writer.picture(AssetPaths::icon(GlorpArt::Size * scale), GlorpArt::paintIcon(scale));
    }
}

// Splits the path so that the file's own directory is the writer's root and only its name is
// relative.
bool writeOneText(const std::string& file, const std::string& contents) {
    const std::filesystem::path path(file);
    AssetWriter writer(path.parent_path().string());
    writer.text(path.filename().string(), contents);
    return !writer.failed;
}
} // namespace

// A failed file does not stop the rest, so one run reports every file that could not be written.
bool GameAssets::writeAll(const std::string& outputDir) {
    AssetWriter writer(outputDir);
    writer.picture(AssetPaths::BubbleImage, BubbleArt::paint());
    writer.picture(AssetPaths::PlayerImage, GlorpArt::paint());
    // The neutral face is also the picture the mood character starts with.
    for (int face = 0; face < NpcFace::Count; ++face) {
        writer.picture(AssetPaths::faceImage(face), NpcArt::paint(face));
    }
    writer.picture(AssetPaths::Background, BoardArt::paintBackground());
    writer.picture(AssetPaths::GameOverBanner, BoardArt::paintBanner());
    writer.sound(AssetPaths::RowSound, Synth::rowBlip());
    writer.sound(AssetPaths::BurstSound, Synth::burstPop());
    writeIcons(writer);
    return !writer.failed;
}

bool GameAssets::writeWindowIcon(const std::string& sourceFile) {
    return writeOneText(sourceFile, IconSource::text(GlorpArt::paintIcon(WindowIconScale)));
}

bool GameAssets::writeFacts(const std::string& file) {
    return writeOneText(file, FactsFile::text());
}

// Sizes are in pixels, in the order of IconScales.
std::vector<int> GameAssets::iconSizes() {
    std::vector<int> sizes;
    for (const int scale : IconScales) {
        sizes.push_back(GlorpArt::Size * scale);
    }
    return sizes;
}
