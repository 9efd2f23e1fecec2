// Paints the game's pictures and synthesises its sounds into <outputDir>/Assets, at the paths
// the game reads them from, and the desktop icons into <outputDir>/icons. With --window-icon it
// writes only the window icon's pixels, as the C++ source that the game is built with.
#include "AssetWriter.h"
#include "BoardArt.h"
#include "BubbleArt.h"
#include "FaceArt.h"
#include "GlorpArt.h"
#include "IconSource.h"
#include "Synth.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {
// The window's icon is the smallest desktop icon; task bars show it at about that size.
constexpr int windowIconScale = 2;

void writeIcons(AssetWriter& writer) {
    for (const int scale : {windowIconScale, 4, 8}) {
        const int size = GlorpArt::Size * scale;
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        writer.picture("icons/hicolor/" + folder + "/apps/quorvane.png",
                       GlorpArt::paintIcon(scale));
    }
}

int writeWindowIcon(const std::filesystem::path& sourceFile) {
    AssetWriter writer(sourceFile.parent_path().string());
    writer.text(sourceFile.filename().string(),
                IconSource::text(GlorpArt::paintIcon(windowIconScale)));
    return writer.failed ? 1 : 0;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--window-icon") {
        return writeWindowIcon(argv[2]);
    }
    if (argc != 2) {
        std::cerr << "Usage: quorvane-assets <outputDir> | --window-icon <sourceFile>" << std::endl;
        return 2;
    }
    AssetWriter writer(argv[1]);
    writer.picture("Assets/Bubble Base.png", BubbleArt::paint());
    writer.picture("Assets/Glorp.png", GlorpArt::paint());
    // Mood 0 is also the picture the mood character starts with.
    for (int mood = FaceArt::SaddestMood; mood <= FaceArt::HappiestMood; ++mood) {
        writer.picture("Assets/npc/" + std::to_string(mood) + ".png", FaceArt::paint(mood));
    }
    writer.picture("Assets/Background.png", BoardArt::paintBackground());
    writer.picture("Assets/GameOver.png", BoardArt::paintBanner());
    writer.sound("Assets/Sounds/General Sounds/Neutral Sounds/sfx_sound_neutral6.wav",
                 Synth::rowBlip());
    writer.sound("Assets/Sounds/General Sounds/Simple Damage Sounds/sfx_damage_hit7.wav",
                 Synth::burstPop());
    writeIcons(writer);
    return writer.failed ? 1 : 0;
}
