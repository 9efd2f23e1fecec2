#include "assets/JpegScans.h"

#include "assets/ByteReader.h"
#include "layout/AssetLimits.h"

#include <optional>

namespace {
constexpr std::uint8_t Fill = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t HuffmanTables = 0xC4;

bool isRestart(std::uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

// The next marker: anything before a fill byte is passed, as the library passes padding, then
// every fill byte.
std::optional<std::uint8_t> nextMarker(ByteReader& reader) {
    const std::uint8_t* byte = reader.skipTo(Fill) ? reader.take(1) : nullptr;
    while (byte != nullptr && *byte == Fill) {
        byte = reader.take(1);
    }
    if (byte == nullptr) {
        return std::nullopt;
    }
    return *byte;
}

// The marker that ends a scan's coded data: a fill byte followed by anything but a stuffed zero
// or a restart, which belong to the data.
std::optional<std::uint8_t> markerAfterScan(ByteReader& reader) {
    while (true) {
        const std::optional<std::uint8_t> marker = nextMarker(reader);
        if (!marker || (*marker != 0 && !isRestart(*marker))) {
            return marker;
        }
    }
}

// Whether each Huffman table of the segment has at most 256 codes: the library writes the codes
// of a table into arrays of that many, past their end where there are more.
bool tablesFit(const std::uint8_t* body, std::size_t length) {
    ByteReader tables(body, length);
    while (tables.left() > 0) {
        const std::uint8_t* counts = tables.take(1) != nullptr ? tables.take(16) : nullptr;
        if (counts == nullptr) {
            return false;
        }
        std::size_t codes = 0;
        for (std::size_t bits = 0; bits < 16; ++bits) {
            codes += counts[bits];
        }
        if (codes > 256 || tables.take(codes) == nullptr) {
            return false;
        }
    }
    return true;
}

struct Frame {
    bool progressive;
    int components;
};

// A frame header: its precision, height and width, then the count of its components.
std::optional<Frame> frameOf(std::uint8_t marker, const std::uint8_t* body, std::size_t length) {
    ByteReader fields(body, length);
    const std::uint8_t* components = fields.take(5) != nullptr ? fields.take(1) : nullptr;
    if (components == nullptr) {
        return std::nullopt;
    }
    return Frame{marker == 0xC2, *components};
}
} // namespace

bool JpegScans::isJpeg(const std::uint8_t* bytes, std::size_t count) {
    if (bytes == nullptr || count == 0 || bytes[0] != Fill) {
        return false;
    }
    ByteReader reader(bytes, count);
    return nextMarker(reader) == StartOfImage;
}

bool JpegScans::fit(const std::uint8_t* bytes, std::size_t count) {
    if (!isJpeg(bytes, count)) {
        return false;
    }
    ByteReader reader(bytes, count);
    static_cast<void>(nextMarker(reader));
    std::optional<Frame> frame;
    int scans = 0;
    std::optional<std::uint8_t> marker = nextMarker(reader);
    for (int segments = 1; segments <= AssetLimits::MostJpegSegments; ++segments) {
        if (!marker) {
            return false;
        }
        if (*marker == EndOfImage) {
            return true;
        }
        // Every other marker that the library reads begins a segment whose length counts itself;
        // these it refuses where a segment should begin.
        if (*marker == 0 || *marker == StartOfImage || isRestart(*marker)) {
            return false;
        }
        const std::optional<std::uint32_t> length = reader.bigEndian(2);
        const std::uint8_t* body = length && *length >= 2 ? reader.take(*length - 2) : nullptr;
        if (body == nullptr) {
            return false;
        }
        if (*marker == HuffmanTables && !tablesFit(body, *length - 2)) {
            return false;
        }
        // The baseline, extended and progressive frames, the ones it decodes.
        if (*marker >= 0xC0 && *marker <= 0xC2) {
            frame = frameOf(*marker, body, *length - 2);
            if (!frame) {
                return false;
            }
        }
        if (*marker != StartOfScan) {
            marker = nextMarker(reader);
            continue;
        }
        if (!frame || ++scans > (frame->progressive ? AssetLimits::MostProgressiveScans
                                                    : frame->components)) {
            return false;
        }
        marker = markerAfterScan(reader);
    }
    return false;
}
