// The RIFF reader: whatever the bytes, every chunk it lists has its header within them, in the
// file's order, and there are never more than it allows.
#include "assets/RiffReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto contents = RiffReader::read(data, size);
    if (!contents) {
        return 0;
    }
    if (contents->chunks.size() > RiffReader::MostChunks) {
        __builtin_trap();
    }
    std::uint64_t next = 20;
    for (const RiffReader::Chunk& chunk : contents->chunks) {
        if (chunk.start != next || chunk.start > size) {
            __builtin_trap();
        }
        next = chunk.end() + 8;
    }
    return 0;
}
