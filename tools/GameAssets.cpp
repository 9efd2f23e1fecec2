/*
 * Paints each picture and synthesizes each sound in memory, then hands it to one shared writer
 * together with its path. No step checks for an error, so a failed write does not stop the later
 * ones, and the result is read from the writer once at the end.
 */
#include "GameAssets.h"

#include "AssetWriter.h"
#include "BoardArt.h"
#include "BubbleArt.h"
#include "FaceArt.h"
#include "GlorpArt.h"
#include "Synth.h"
#include "layout/AssetPaths.h"

namespace {
void writeIcons(AssetWriter& writer) {
    const Canvas glorp = GlorpArt::paint();
    // Whole-number blow-ups of Glorp keep every icon size crisp.
    for (const int scale : {2, 4, 8}) {
        // The one size sets both the canvas and the file path, so an icon's name matches its
        // pixels.
        const int size = GlorpArt::Size * scale;
        Canvas icon(size, size);
        icon.paste(glorp, 0, 0, scale);
        writer.picture(AssetPaths::icon(size), icon);
    }
}
} // namespace

bool GameAssets::writeAll(const std::string& outputDir) {
    AssetWriter writer(outputDir);
    writer.picture(AssetPaths::BubbleImage, BubbleArt::paint());
    writer.picture(AssetPaths::PlayerImage, GlorpArt::paint());
    // The neutral face is also the picture the mood character starts with.
    for (int face = 0; face < Face::Count; ++face) {
        writer.picture(AssetPaths::faceImage(face), FaceArt::paint(face));
    }
    writer.picture(AssetPaths::Background, BoardArt::paintBackground());
    writer.picture(AssetPaths::GameOverBanner, BoardArt::paintBanner());
    writer.sound(AssetPaths::RowSound, Synth::rowBlip());
    writer.sound(AssetPaths::BurstSound, Synth::burstPop());
    writeIcons(writer);
    // Read this only after the last write, icons included, or a late failure would be missed.
    return !writer.failed;
}
