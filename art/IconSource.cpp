#include "art/IconSource.h"

#include <cstdint>
#include <cstdio>

namespace {
constexpr int BytesPerLine = 16;
} // namespace

std::string IconSource::text(const Canvas& icon) {
    std::string source = "// Written by quorvane-assets from the desktop icon's art. Do not edit.\n"
                         "#include \"layout/WindowIcon.h\"\n\n";
    source += "const unsigned int WindowIcon::Width = " + std::to_string(icon.width) + ";\n";
    source += "const unsigned int WindowIcon::Height = " + std::to_string(icon.height) + ";\n";
    source += "const unsigned char WindowIcon::Pixels[] = {";
    const std::uint8_t* pixels = icon.image.getPixelsPtr();
    const int byteCount = icon.width * icon.height * 4;
    for (int index = 0; index < byteCount; ++index) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02x,", pixels[index]);
        source += index % BytesPerLine == 0 ? "\n    " : " ";
        source += byte;
    }
    source += "\n};\n";
    return source;
}
