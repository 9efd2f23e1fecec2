#include "assets/ByteReader.h"

#include <cstring>

namespace {
// Where no bytes are given: a read of none still answers a place.
constexpr std::uint8_t None = 0;
} // namespace

ByteReader::ByteReader(const std::uint8_t* bytes, std::size_t count)
    : bytes(bytes == nullptr ? &None : bytes), count(bytes == nullptr ? 0 : count) {}

const std::uint8_t* ByteReader::take(std::uint64_t wanted) {
    if (wanted > left()) {
        return nullptr;
    }
    const std::uint8_t* taken = bytes + at;
    at += static_cast<std::size_t>(wanted);
    return taken;
}

std::optional<std::uint32_t> ByteReader::bigEndian(std::size_t width) {
    const std::uint8_t* taken = width >= 1 && width <= 4 ? take(width) : nullptr;
    if (taken == nullptr) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < width; ++index) {
        value = value << 8 | taken[index];
    }
    return value;
}

std::optional<std::uint32_t> ByteReader::littleEndian(std::size_t width) {
    const std::uint8_t* taken = width >= 1 && width <= 4 ? take(width) : nullptr;
    if (taken == nullptr) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t index = width; index > 0; --index) {
        value = value << 8 | taken[index - 1];
    }
    return value;
}

bool ByteReader::skipText(const char* text) {
    const std::size_t length = std::strlen(text);
    if (length > left() || std::memcmp(bytes + at, text, length) != 0) {
        return false;
    }
    at += length;
    return true;
}

bool ByteReader::skipTo(std::uint8_t value) {
    const void* found = std::memchr(bytes + at, value, left());
    at = found == nullptr
             ? count
             : static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes);
    return found != nullptr;
}
