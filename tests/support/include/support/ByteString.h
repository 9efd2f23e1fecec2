#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The bytes of a file header, written field by field in the order and byte order its format
// gives, so a test's case reads as the header it stands for.
class ByteString {
public:
    std::vector<std::uint8_t> bytes;

    ByteString& text(const char* letters) { return raw(letters, std::strlen(letters)); }
    ByteString& raw(const void* data, std::size_t count) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + count);
        return *this;
    }
    ByteString& byte(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    ByteString& zeros(std::size_t count) {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    ByteString& le16(std::uint32_t value) { return little(value, 2); }
    ByteString& le32(std::uint32_t value) { return little(value, 4); }
    ByteString& be16(std::uint32_t value) { return big(value, 2); }
    ByteString& be32(std::uint32_t value) { return big(value, 4); }
    ByteString& append(const ByteString& more) {
        bytes.insert(bytes.end(), more.bytes.begin(), more.bytes.end());
        return *this;
    }

private:
    ByteString& little(std::uint32_t value, int count) {
        for (int index = 0; index < count; ++index) {
            byte(static_cast<std::uint8_t>(value >> (8 * index)));
        }
        return *this;
    }
    ByteString& big(std::uint32_t value, int count) {
        for (int index = count - 1; index >= 0; --index) {
            byte(static_cast<std::uint8_t>(value >> (8 * index)));
        }
        return *this;
    }
};
