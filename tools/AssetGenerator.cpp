// Paints the game's pictures and synthesises its sounds into <outputDir>/Assets, at the paths
// the game reads them from, and the desktop icons into <outputDir>/icons.
#include "AssetWriter.h"
#include "BoardArt.h"
#include "BubbleArt.h"
#include "FaceArt.h"
#include "GlorpArt.h"
#include "Synth.h"

#include <iostream>
#include <string>

namespace {
void writeIcons(AssetWriter& writer) {
    const Canvas glorp = GlorpArt::paint();
    // Whole-number blow-ups of Glorp keep every icon size crisp.
    for (const int scale : {2, 4, 8}) {
        const int size = GlorpArt::Size * scale;
        Canvas icon(size, size);
        icon.paste(glorp, 0, 0, scale);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        writer.picture("icons/hicolor/" + folder + "/apps/quorvane.png", icon);
    }
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "Usage: quorvane-assets <outputDir>" << std::endl;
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
