#include "assets/InflatedSize.h"

#include <array>

namespace {
// The stream's bits, least significant first, across the pieces.
class Bits {
public:
    explicit Bits(const std::vector<InflatedSize::Piece>& pieces) : pieces(pieces) {}

    // The next count bits (at most 16) as a number, first bit lowest; false at the end.
    [[nodiscard]] bool take(int count, std::uint32_t& value) {
        while (held < count) {
            std::uint8_t byte = 0;
            if (!nextByte(byte)) {
                return false;
            }
            buffer |= static_cast<std::uint32_t>(byte) << held;
            held += 8;
        }
        value = buffer & ((1u << count) - 1u);
        buffer >>= count;
        held -= count;
        return true;
    }

    // Stored blocks start at a byte.
    void toByte() {
        buffer = 0;
        held = 0;
    }

private:
    [[nodiscard]] bool nextByte(std::uint8_t& byte) {
        while (piece < pieces.size() && at >= pieces[piece].count) {
            ++piece;
            at = 0;
        }
        if (piece >= pieces.size()) {
            return false;
        }
        byte = pieces[piece].bytes[at++];
        return true;
    }

    const std::vector<InflatedSize::Piece>& pieces;
    std::size_t piece = 0;
    std::size_t at = 0;
    std::uint32_t buffer = 0;
    int held = 0;
};

constexpr std::size_t LongestCode = 15;
constexpr std::size_t LiteralSymbols = 288;
constexpr std::size_t DistanceSymbols = 32;
constexpr std::uint32_t EndOfBlock = 256;

// A canonical Huffman code: how many codes each length has, and the symbols in code order.
struct Code {
    std::array<std::uint16_t, LongestCode + 1> counts{};
    std::array<std::uint16_t, LiteralSymbols> symbols{};
};

// The code of these lengths; false where more codes are asked than the lengths can hold. An
// incomplete code is taken, as inflaters take one: its unused codes fail when read.
bool build(Code& code, const std::uint8_t* lengths, std::size_t symbolCount) {
    code.counts.fill(0);
    for (std::size_t symbol = 0; symbol < symbolCount; ++symbol) {
        ++code.counts[lengths[symbol]];
    }
    code.counts[0] = 0;
    int left = 1;
    for (std::size_t length = 1; length <= LongestCode; ++length) {
        left = left * 2 - code.counts[length];
        if (left < 0) {
            return false;
        }
    }
    std::array<std::uint16_t, LongestCode + 1> offsets{};
    for (std::size_t length = 1; length < LongestCode; ++length) {
        offsets[length + 1] = static_cast<std::uint16_t>(offsets[length] + code.counts[length]);
    }
    for (std::size_t symbol = 0; symbol < symbolCount; ++symbol) {
        if (lengths[symbol] != 0) {
            code.symbols[offsets[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
        }
    }
    return true;
}

// The next symbol, read a bit at a time, codes being stored most significant bit first.
bool decode(Bits& bits, const Code& code, std::uint32_t& symbol) {
    std::uint32_t value = 0;
    std::uint32_t first = 0;
    std::uint32_t index = 0;
    for (std::size_t length = 1; length <= LongestCode; ++length) {
        std::uint32_t bit = 0;
        if (!bits.take(1, bit)) {
            return false;
        }
        value |= bit;
        const std::uint32_t count = code.counts[length];
        if (value - first < count) {
            symbol = code.symbols[index + value - first];
            return true;
        }
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return false;
}

constexpr std::array<std::uint16_t, 29> LengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> DistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                        4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                        9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Adds up a block's literals and copies, until its end or until the total passes the limit;
// false where it breaks off or holds a symbol that stands for nothing.
bool countBlock(Bits& bits, const Code& literals, const Code& distances, std::uint64_t& total,
                std::uint64_t limit) {
    while (total <= limit) {
        std::uint32_t symbol = 0;
        if (!decode(bits, literals, symbol)) {
            return false;
        }
        if (symbol < EndOfBlock) {
            ++total;
            continue;
        }
        if (symbol == EndOfBlock) {
            return true;
        }
        // A copy: its length, then the distance, whose value the count does not need.
        const std::uint32_t length = symbol - EndOfBlock - 1;
        std::uint32_t lengthExtra = 0;
        std::uint32_t distance = 0;
        std::uint32_t distanceExtra = 0;
        if (length >= LengthBase.size() || !bits.take(LengthExtra[length], lengthExtra) ||
            !decode(bits, distances, distance) || distance >= DistanceExtra.size() ||
            !bits.take(DistanceExtra[distance], distanceExtra)) {
            return false;
        }
        total += LengthBase[length] + lengthExtra;
    }
    return true;
}

// A stored block: its length and that length's complement, then as many bytes.
bool countStored(Bits& bits, std::uint64_t& total) {
    bits.toByte();
    std::uint32_t length = 0;
    std::uint32_t complement = 0;
    if (!bits.take(16, length) || !bits.take(16, complement) || (length ^ 0xFFFFu) != complement) {
        return false;
    }
    for (std::uint32_t index = 0; index < length; ++index) {
        std::uint32_t ignored = 0;
        if (!bits.take(8, ignored)) {
            return false;
        }
    }
    total += length;
    return true;
}

bool fixedCodes(Code& literals, Code& distances) {
    std::array<std::uint8_t, LiteralSymbols> lengths{};
    for (std::size_t symbol = 0; symbol < LiteralSymbols; ++symbol) {
        lengths[symbol] = static_cast<std::uint8_t>(symbol < 144   ? 8
                                                    : symbol < 256 ? 9
                                                    : symbol < 280 ? 7
                                                                   : 8);
    }
    std::array<std::uint8_t, DistanceSymbols> distanceLengths{};
    distanceLengths.fill(5);
    return build(literals, lengths.data(), LiteralSymbols) &&
           build(distances, distanceLengths.data(), DistanceSymbols);
}

// A dynamic block's codes: the lengths of the code lengths' code, then the lengths of both
// codes, run-length coded with it.
bool dynamicCodes(Bits& bits, Code& literals, Code& distances) {
    constexpr std::array<std::uint8_t, 19> Order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                    11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::uint32_t literalCount = 0;
    std::uint32_t distanceCount = 0;
    std::uint32_t lengthCount = 0;
    if (!bits.take(5, literalCount) || !bits.take(5, distanceCount) || !bits.take(4, lengthCount)) {
        return false;
    }
    literalCount += 257;
    distanceCount += 1;
    lengthCount += 4;
    if (literalCount > 286 || distanceCount > 30) {
        return false;
    }
    std::array<std::uint8_t, 19> codeLengths{};
    for (std::uint32_t index = 0; index < lengthCount; ++index) {
        std::uint32_t length = 0;
        if (!bits.take(3, length)) {
            return false;
        }
        codeLengths[Order[index]] = static_cast<std::uint8_t>(length);
    }
    Code lengthCode;
    if (!build(lengthCode, codeLengths.data(), codeLengths.size())) {
        return false;
    }
    std::array<std::uint8_t, 286 + 30> lengths{};
    std::uint32_t filled = 0;
    while (filled < literalCount + distanceCount) {
        std::uint32_t symbol = 0;
        if (!decode(bits, lengthCode, symbol)) {
            return false;
        }
        if (symbol < 16) {
            lengths[filled++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        // 16 repeats the length before 3 to 6 times, 17 and 18 give 3 to 10 and 11 to 138 zeros.
        std::uint32_t repeat = 0;
        std::uint8_t value = 0;
        if (symbol == 16) {
            if (filled == 0 || !bits.take(2, repeat)) {
                return false;
            }
            value = lengths[filled - 1];
            repeat += 3;
        } else if (symbol == 17) {
            if (!bits.take(3, repeat)) {
                return false;
            }
            repeat += 3;
        } else {
            if (!bits.take(7, repeat)) {
                return false;
            }
            repeat += 11;
        }
        if (filled + repeat > literalCount + distanceCount) {
            return false;
        }
        while (repeat-- > 0) {
            lengths[filled++] = value;
        }
    }
    return build(literals, lengths.data(), literalCount) &&
           build(distances, lengths.data() + literalCount, distanceCount);
}
} // namespace

std::optional<std::uint64_t> InflatedSize::deflate(const std::vector<Piece>& pieces,
                                                   std::uint64_t limit) {
    Bits bits(pieces);
    std::uint64_t total = 0;
    std::uint32_t last = 0;
    while (last == 0) {
        std::uint32_t type = 0;
        if (!bits.take(1, last) || !bits.take(2, type)) {
            return std::nullopt;
        }
        bool read = false;
        if (type == 0) {
            read = countStored(bits, total);
        } else if (type == 1 || type == 2) {
            Code literals;
            Code distances;
            read = (type == 1 ? fixedCodes(literals, distances)
                              : dynamicCodes(bits, literals, distances)) &&
                   countBlock(bits, literals, distances, total, limit);
        }
        if (!read) {
            return std::nullopt;
        }
        if (total > limit) {
            return limit + 1;
        }
    }
    return total;
}

std::optional<std::uint64_t> InflatedSize::zlib(const std::vector<Piece>& pieces,
                                                std::uint64_t limit) {
    std::vector<Piece> rest = pieces;
    std::array<std::uint8_t, 2> header{};
    std::size_t found = 0;
    for (Piece& piece : rest) {
        while (found < header.size() && piece.count > 0) {
            header[found++] = *piece.bytes++;
            --piece.count;
        }
    }
    // Deflate (method 8), no preset dictionary, and the check bits right.
    const bool deflated = found == header.size() && (header[0] & 0x0F) == 8 &&
                          (header[1] & 0x20) == 0 && (header[0] * 256 + header[1]) % 31 == 0;
    if (!deflated) {
        return std::nullopt;
    }
    return deflate(rest, limit);
}
