/*
 * Saves pictures, sounds and text under one root directory, creating a file's parent directories
 * before the file itself. A failure prints the path to standard error and sets failed, which
 * nothing here clears again, so a caller can write many files and check the flag once at the end.
 */
#include "art/AssetWriter.h"

#include "art/Synth.h"

#include <fstream>
#include <iostream>
#include <system_error>

AssetWriter::AssetWriter(const std::string& outputDir) : failed(false), root(outputDir) {}

void AssetWriter::picture(const std::string& relativePath, const Canvas& canvas) {
    const std::filesystem::path path = prepare(relativePath);
    if (!path.empty() && !canvas.save(path.string())) {
        report(path);
    }
}

void AssetWriter::sound(const std::string& relativePath, const std::vector<std::int16_t>& samples) {
    const std::filesystem::path path = prepare(relativePath);
    if (!path.empty() && !Synth::write(path.string(), samples)) {
        report(path);
    }
}

void AssetWriter::text(const std::string& relativePath, const std::string& contents) {
    const std::filesystem::path path = prepare(relativePath);
    if (path.empty()) {
        return;
    }
    std::ofstream file(path, std::ios::binary);
    file << contents;
    // Closing flushes what is still buffered, so the check below also catches an error that shows
    // only then, such as a full disk.
    file.close();
    if (!file) {
        report(path);
    }
}

std::filesystem::path AssetWriter::prepare(const std::string& relativePath) {
    std::filesystem::path path = root / relativePath;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        report(path);
        // An empty path tells the caller that the failure is already reported and that there is
        // nothing to write.
        return {};
    }
    return path;
}

void AssetWriter::report(const std::filesystem::path& path) {
    std::cerr << "Could not write '" << path.string() << "'" << std::endl;
    failed = true;
}
