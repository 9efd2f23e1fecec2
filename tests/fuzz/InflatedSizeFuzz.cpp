// The counter of what a zlib stream inflates to, held against zlib's own inflater: wherever zlib
// inflates the bytes to their end, checksum and all, the count is what came out, or just past
// the limit where more did.
#include "assets/InflatedSize.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
constexpr std::uint64_t Limit = 1 << 20;

// What zlib inflates the bytes to, and whether it reached the stream's end; it stops once the
// output passes the limit.
std::uint64_t inflated(const std::uint8_t* data, std::size_t size, bool& ended) {
    z_stream stream{};
    ended = false;
    if (inflateInit(&stream) != Z_OK) {
        return 0;
    }
    std::vector<Bytef> out(64 * 1024);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::uint64_t total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= Limit) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        total += out.size() - stream.avail_out;
    }
    ended = status == Z_STREAM_END;
    inflateEnd(&stream);
    return total;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto counted = InflatedSize::zlib({{data, size}}, Limit);
    bool ended = false;
    const std::uint64_t total = inflated(data, size, ended);
    if (total > Limit && counted != Limit + 1) {
        __builtin_trap();
    }
    if (ended && total <= Limit && counted != total) {
        __builtin_trap();
    }
    return 0;
}
