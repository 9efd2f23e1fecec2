#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Deflate streams written by hand, with the fixed code and stored blocks: literals, and copies
// of the byte before, so that a few bytes stand for as many as a test likes.
class DeflateWriter {
public:
    std::vector<std::uint8_t> bytes;

    DeflateWriter& fixedBlock(bool last) {
        bits(last ? 1 : 0, 1);
        bits(1, 2);
        return *this;
    }
    DeflateWriter& literal(std::uint8_t value) {
        if (value < 144) {
            code(0x30u + value, 8);
        } else {
            code(0x190u + value - 144u, 9);
        }
        return *this;
    }
    // A copy of length bytes (3 to 258) from one byte back.
    DeflateWriter& copy(std::uint32_t length) {
        std::size_t index = LengthBase.size() - 1;
        while (LengthBase[index] > length) {
            --index;
        }
        symbol(257 + static_cast<std::uint32_t>(index));
        bits(length - LengthBase[index], LengthExtra[index]);
        code(0, 5);
        return *this;
    }
    DeflateWriter& endBlock() {
        symbol(256);
        return *this;
    }
    DeflateWriter& stored(const std::vector<std::uint8_t>& data, bool last) {
        bits(last ? 1 : 0, 1);
        bits(0, 2);
        toByte();
        const auto length = static_cast<std::uint32_t>(data.size());
        bits(length, 16);
        bits(length ^ 0xFFFFu, 16);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    // The stream so far, its last byte filled up.
    [[nodiscard]] std::vector<std::uint8_t> deflate() {
        toByte();
        return bytes;
    }
    // The same behind a zlib header (deflate, a 32 KiB window, no dictionary). The checksum that
    // would follow is left out: no reader of sizes looks at it.
    [[nodiscard]] std::vector<std::uint8_t> zlib() {
        toByte();
        std::vector<std::uint8_t> stream(bytes.size() + 2);
        stream[0] = 0x78;
        stream[1] = 0x01;
        std::copy(bytes.begin(), bytes.end(), stream.begin() + 2);
        return stream;
    }

private:
    static constexpr std::array<std::uint32_t, 29> LengthBase = {
        3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

    void symbol(std::uint32_t value) {
        if (value < 280) {
            code(value - 256, 7);
        } else {
            code(0xC0u + value - 280u, 8);
        }
    }
    // A code goes most significant bit first.
    void code(std::uint32_t value, int length) {
        for (int bit = length - 1; bit >= 0; --bit) {
            bits((value >> bit) & 1u, 1);
        }
    }
    // Other fields go least significant bit first.
    void bits(std::uint32_t value, int count) {
        for (int bit = 0; bit < count; ++bit) {
            if (used == 0) {
                bytes.push_back(0);
            }
            bytes.back() = static_cast<std::uint8_t>(bytes.back() | ((value >> bit) & 1u) << used);
            used = (used + 1) % 8;
        }
    }
    void toByte() { used = 0; }

    int used = 0;
};
