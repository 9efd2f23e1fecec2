// The sound header check: any bytes as a sound file's first bytes, and the limits' decision on
// any three numbers.
#include "assets/SoundHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(SoundHeader::check(data, size));
    std::uint64_t numbers[3] = {};
    std::memcpy(numbers, data, size < sizeof numbers ? size : sizeof numbers);
    static_cast<void>(SoundHeader::fits(numbers[0], numbers[1], numbers[2]));
    return 0;
}
