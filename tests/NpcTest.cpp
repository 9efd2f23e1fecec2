#include "entities/Npc.h"

#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "support/AssetFolder.h"
#include "support/StderrLines.h"

#include <gtest/gtest.h>

#include <string>

// The sprite points at the Npc's own texture, so the sprite of a plain copy would still point into
// the original.
static_assert(!std::is_copy_constructible_v<Npc>);

namespace {

// Each face gets its own size, so a texture's size tells which file it came from. The
// character's own image is the neutral face's file.
sf::Vector2u faceSize(int index) {
    // Widths run from 10 to 14, so the neutral face, index 2, is 12 by 20.
    return {10u + static_cast<unsigned int>(index), 20u};
}

// The faces are shared by the whole process and loaded by the first Npc. Each test empties and
// forgets them, so that the Npc it builds first is the first of a run.
class NpcTest : public testing::Test {
protected:
    void SetUp() override {
        for (int index = 0; index < Npc::FaceCount; ++index) {
            AssetFolder::writeImage(AssetPaths::faceImage(index), faceSize(index).x,
                                    faceSize(index).y);
            Npc::faceTextures()[index] = sf::Texture();
        }
        // Cleared along with the textures: left true, the next Npc would take the emptied faces as
        // loaded.
        Npc::facesLoaded = false;
    }

    // Built before SetUp runs, which writes the images, and kept until the test ends.
    AssetFolder folder;
};

// Whatever its picture's size, the face fills its box of 160 pixels.
TEST_F(NpcTest, StandsAtItsPlaceInItsBoxWithItsOwnImage) {
    Npc npc(608.f, 160.f);
    EXPECT_EQ(npc.faceIndex, 2);
    EXPECT_EQ(npc.sprite.getGlobalBounds(), sf::FloatRect({608.f, 160.f}, {160.f, 160.f}));
    EXPECT_EQ(npc.sprite.getPosition(), sf::Vector2f(608.f, 160.f));
    EXPECT_FALSE(npc.gliding);
    EXPECT_EQ(SfmlCompat::textureOf(npc.sprite), &npc.texture);
    EXPECT_EQ(npc.texture.getSize(), faceSize(2));
}

TEST_F(NpcTest, FirstNpcLoadsTheFiveFacesInOrder) {
    Npc npc(608.f, 160.f);
    EXPECT_TRUE(Npc::facesLoaded);
    for (int index = 0; index < Npc::FaceCount; ++index) {
        EXPECT_EQ(Npc::faceTextures()[index].getSize(), faceSize(index)) << "face " << index;
        EXPECT_FALSE(Npc::faceTextures()[index].isSmooth()) << "face " << index;
    }
}

TEST_F(NpcTest, SecondNpcReadsOnlyItsOwnImage) {
    Npc first(608.f, 160.f);
    for (int index = 0; index < Npc::FaceCount; ++index) {
        // A size no face has, so a shared texture that was read again would show 50 by 50.
        AssetFolder::writeImage(AssetPaths::faceImage(index), 50, 50);
    }
    Npc second(0.f, 0.f);
    for (int index = 0; index < Npc::FaceCount; ++index) {
        EXPECT_EQ(Npc::faceTextures()[index].getSize(), faceSize(index))
            << "face " << index << " was read again";
    }
    EXPECT_EQ(second.texture.getSize(), sf::Vector2u(50, 50));
}

TEST_F(NpcTest, MissingFaceStaysEmptyWithoutAMessageAndIsNotRetried) {
    AssetFolder::remove(AssetPaths::faceImage(NpcFace::Unhappy));
    testing::internal::CaptureStderr();
    Npc first(608.f, 160.f);
    const std::string captured = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameLines(captured), std::vector<std::string>{}) << captured;
    // Loading counts as done even with a face missing, which is why the second Npc below does not
    // pick up the file written after it.
    EXPECT_TRUE(Npc::facesLoaded);
    EXPECT_EQ(Npc::faceTextures()[NpcFace::Unhappy].getSize(), sf::Vector2u(0, 0));

    AssetFolder::writeImage(AssetPaths::faceImage(NpcFace::Unhappy), 50, 50);
    Npc second(608.f, 160.f);
    EXPECT_EQ(Npc::faceTextures()[NpcFace::Unhappy].getSize(), sf::Vector2u(0, 0));
}

TEST_F(NpcTest, SetFaceShowsASharedFaceThroughTheOwnImagesRectangle) {
    Npc npc(608.f, 160.f);
    const sf::IntRect ownRectangle = npc.sprite.getTextureRect();
    ASSERT_EQ(ownRectangle, sf::IntRect({0, 0}, {12, 20}));
    for (const int index : {4, 3, 2, 0, 1}) {
        npc.setFace(index);
        EXPECT_EQ(npc.faceIndex, index);
        EXPECT_EQ(SfmlCompat::textureOf(npc.sprite), &Npc::faceTextures()[index]);
        EXPECT_EQ(npc.sprite.getTextureRect(), ownRectangle) << "face " << index;
        EXPECT_EQ(npc.sprite.getGlobalBounds(), sf::FloatRect({608.f, 160.f}, {160.f, 160.f}));
    }
}

} // namespace
