// The unit tests' main. Many tests make bubbles, faces and pictures without caring about their
// files, and the game reads those from "Assets/..." in the working directory. The whole run
// works in a copy of the generated assets, so those loads succeed and the error stream carries
// only the lines that a test provokes and checks.
#include "platform/Desktop.h"
#include "support/AssetFolder.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {
class GeneratedAssets : public testing::Environment {
public:
    void SetUp() override {
        folder = new AssetFolder();
        if (!AssetFolder::copyAssetsFrom(QUORVANE_ASSET_ROOT)) {
            std::cerr << "No generated Assets in " << QUORVANE_ASSET_ROOT
                      << ": tests that read no files of their own will report missing ones\n";
        }
    }
    void TearDown() override {
        delete folder;
        folder = nullptr;
    }

private:
    AssetFolder* folder = nullptr;
};
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // An X server started without -noreset, as plain xvfb-run starts it, resets whenever its
    // last client leaves. SFML closes its connection once its last window or texture is gone,
    // and aborts when the next one finds the server resetting. The desktop's connection, held
    // for the whole run as the game holds it, keeps the server from resetting under the tests.
    const Desktop display;
    // The framework owns and deletes the environment.
    testing::AddGlobalTestEnvironment(new GeneratedAssets());
    return RUN_ALL_TESTS();
}
