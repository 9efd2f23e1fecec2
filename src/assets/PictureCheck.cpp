#include "assets/PictureCheck.h"

#include "assets/JpegScans.h"
#include "assets/PictureInfo.h"
#include "assets/PngData.h"
#include "layout/AssetLimits.h"

#include <optional>

bool PictureCheck::fits(const std::uint8_t* bytes, std::size_t count, int largestSide) {
    const auto side = static_cast<std::uint64_t>(largestSide < 0 ? 0 : largestSide);
    if (count > AssetLimits::largestPictureFileBytes(largestSide) ||
        (PngData::isPng(bytes, count) && !PngData::fitsItsHeader(bytes, count)) ||
        (JpegScans::isJpeg(bytes, count) && !JpegScans::fit(bytes, count))) {
        return false;
    }
    const std::optional<PictureInfo::Size> size = PictureInfo::size(bytes, count);
    return size && size->width <= side && size->height <= side;
}
