#include "assets/PictureInfo.h"

#include <climits>

// GCC finds a field of the library's PNG reader that it cannot prove set once the reader is
// inlined; its header being a system header does not quiet a warning made that late.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The library's code is compiled here for this file alone, apart from the copy inside SFML.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb_image.h>

std::optional<PictureInfo::Size> PictureInfo::size(const std::uint8_t* bytes, std::size_t count) {
    int width = 0;
    int height = 0;
    int components = 0;
    if (bytes == nullptr || count == 0 || count > INT_MAX ||
        stbi_info_from_memory(bytes, static_cast<int>(count), &width, &height, &components) == 0 ||
        width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return Size{static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)};
}
