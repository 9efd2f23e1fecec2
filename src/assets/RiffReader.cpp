#include "assets/RiffReader.h"

#include "assets/ByteReader.h"

#include <cstring>

namespace {
std::array<char, 4> idAt(const std::uint8_t* bytes) {
    std::array<char, 4> id{};
    std::memcpy(id.data(), bytes, id.size());
    return id;
}
} // namespace

bool RiffReader::Chunk::named(const char* name) const {
    return std::strlen(name) == id.size() && std::memcmp(id.data(), name, id.size()) == 0;
}

std::optional<RiffReader::Contents> RiffReader::read(const std::uint8_t* bytes, std::size_t count) {
    ByteReader reader(bytes, count);
    if (!reader.skipText("RIFF") || !reader.littleEndian(4)) {
        return std::nullopt;
    }
    const std::uint8_t* form = reader.take(4);
    if (form == nullptr) {
        return std::nullopt;
    }
    Contents contents{idAt(form), {}};
    while (contents.chunks.size() < MostChunks) {
        const std::uint8_t* id = reader.take(4);
        const std::optional<std::uint32_t> size = reader.littleEndian(4);
        if (id == nullptr || !size) {
            break;
        }
        contents.chunks.push_back({idAt(id), reader.offset(), *size});
        if (reader.take(*size) == nullptr) {
            break;
        }
    }
    return contents;
}
