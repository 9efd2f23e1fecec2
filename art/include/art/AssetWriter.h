#pragma once

#include "art/Canvas.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writes the generated files below one output folder, making the folders on the way. A file
// that cannot be written is reported on the standard error stream and the rest still go out.
class AssetWriter {
public:
    explicit AssetWriter(const std::string& outputDir);

    void picture(const std::string& relativePath, const Canvas& canvas);
    void sound(const std::string& relativePath, const std::vector<std::int16_t>& samples);
    void text(const std::string& relativePath, const std::string& contents);

    bool failed;

private:
    // The full path of a file, with its folder already made; empty when that failed.
    std::filesystem::path prepare(const std::string& relativePath);
    void report(const std::filesystem::path& path);

    std::filesystem::path root;
};
