#include "FileBytes.h"

#include <algorithm>

std::optional<std::vector<std::uint8_t>> FileBytes::read(std::uint64_t claimed, std::uint64_t most,
                                                         const ReadSome& readSome) {
    if (claimed > most) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(claimed) + 1);
    std::size_t held = 0;
    while (true) {
        if (held == bytes.size()) {
            if (held > most) {
                return std::nullopt;
            }
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(most + 1, held * 2)));
        }
        const std::optional<std::size_t> got = readSome(bytes.data() + held, bytes.size() - held);
        if (!got) {
            return std::nullopt;
        }
        if (*got == 0) {
            break;
        }
        held += *got;
    }
    bytes.resize(held);
    return bytes;
}
