#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The bytes of a file that claims a size, read by the platform's own read. One byte more than
// the claim is asked for, so that a file that grew since is seen to, up to one byte past most.
class FileBytes {
public:
    // How many bytes one read put at the place given, at most the room given; 0 at the end,
    // nothing where the read failed.
    using ReadSome = std::function<std::optional<std::size_t>(std::uint8_t*, std::size_t)>;

    static std::optional<std::vector<std::uint8_t>> read(std::uint64_t claimed, std::uint64_t most,
                                                         const ReadSome& readSome);
};
