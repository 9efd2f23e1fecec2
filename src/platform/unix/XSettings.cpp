#include "XSettings.h"

namespace {
enum Kind : std::uint8_t { Integer = 0, Text = 1, Colour = 2 };
enum ByteOrder : std::uint8_t { LeastFirst = 0, MostFirst = 1 };

constexpr std::size_t HeaderSize = 12;
constexpr std::size_t ColourSize = 8;

// Reads the blob front to back; every read first checks that the bytes are there, so no
// length that the blob claims can lead past its end.
class Reader {
public:
    Reader(std::string_view blob, bool mostFirst) : blob(blob), mostFirst(mostFirst) {}

    [[nodiscard]] bool skip(std::size_t count) {
        if (count > blob.size() - offset) {
            return false;
        }
        offset += count;
        return true;
    }

    // Lengths are padded to whole 32-bit words.
    [[nodiscard]] bool skipPadded(std::size_t count) {
        return skip(count) && skip((4 - count % 4) % 4);
    }

    [[nodiscard]] std::optional<std::uint32_t> number(std::size_t size) {
        if (size > blob.size() - offset) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t index = 0; index < size; ++index) {
            const std::size_t at = mostFirst ? index : size - 1 - index;
            value = value << 8U | static_cast<unsigned char>(blob[offset + at]);
        }
        offset += size;
        return value;
    }

    [[nodiscard]] std::optional<std::string_view> text(std::size_t length) {
        const std::size_t start = offset;
        if (!skipPadded(length)) {
            return std::nullopt;
        }
        return blob.substr(start, length);
    }

private:
    std::string_view blob;
    bool mostFirst;
    std::size_t offset = 0;
};
} // namespace

std::optional<std::int32_t> XSettings::integer(std::string_view blob, std::string_view name) {
    if (blob.size() < HeaderSize) {
        return std::nullopt;
    }
    const auto order = static_cast<unsigned char>(blob[0]);
    if (order != LeastFirst && order != MostFirst) {
        return std::nullopt;
    }
    Reader reader(blob, order == MostFirst);
    // The byte order and three unused bytes, then the serial.
    const auto count = reader.skip(8) ? reader.number(4) : std::nullopt;
    if (!count) {
        return std::nullopt;
    }
    std::optional<std::int32_t> found;
    bool named = false;
    // Each setting takes at least 12 bytes, so a claimed count past what the blob holds ends
    // at its end, as a blob cut short.
    for (std::uint32_t index = 0; index < *count; ++index) {
        // The kind of setting, an unused byte, the name's length and the name.
        const auto kind = reader.number(1);
        if (!kind || !reader.skip(1)) {
            return std::nullopt;
        }
        const auto nameLength = reader.number(2);
        const auto settingName = nameLength ? reader.text(*nameLength) : std::nullopt;
        // Then the serial of the setting's last change.
        if (!settingName || !reader.skip(4)) {
            return std::nullopt;
        }
        const bool wanted = *settingName == name;
        if (wanted && named) {
            return std::nullopt;
        }
        named = named || wanted;
        if (*kind == Integer) {
            const auto value = reader.number(4);
            if (!value) {
                return std::nullopt;
            }
            if (wanted) {
                found = static_cast<std::int32_t>(*value);
            }
        } else if (*kind == Text) {
            const auto length = reader.number(4);
            if (!length || !reader.skipPadded(*length)) {
                return std::nullopt;
            }
        } else if (*kind != Colour || !reader.skip(ColourSize)) {
            return std::nullopt;
        }
    }
    return found;
}
