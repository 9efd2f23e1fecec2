#include "assets/RiffReader.h"

#include <cstring>

namespace {
constexpr std::size_t HeaderBytes = 12;
constexpr std::size_t ChunkHeaderBytes = 8;

std::array<char, 4> idAt(const std::uint8_t* bytes) {
    std::array<char, 4> id{};
    std::memcpy(id.data(), bytes, id.size());
    return id;
}

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
} // namespace

bool RiffReader::Chunk::named(const char* name) const {
    return std::strlen(name) == id.size() && std::memcmp(id.data(), name, id.size()) == 0;
}

std::optional<RiffReader::Contents> RiffReader::read(const std::uint8_t* bytes, std::size_t count) {
    if (bytes == nullptr || count < HeaderBytes || std::memcmp(bytes, "RIFF", 4) != 0) {
        return std::nullopt;
    }
    Contents contents{idAt(bytes + 8), {}};
    std::uint64_t offset = HeaderBytes;
    while (offset + ChunkHeaderBytes <= count && contents.chunks.size() < MostChunks) {
        const std::uint8_t* header = bytes + offset;
        const Chunk chunk{idAt(header), offset + ChunkHeaderBytes, littleEndian32(header + 4)};
        contents.chunks.push_back(chunk);
        offset = chunk.end();
    }
    return contents;
}
