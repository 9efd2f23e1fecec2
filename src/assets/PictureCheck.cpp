#include "assets/PictureCheck.h"

#include "assets/JpegScans.h"
#include "assets/PictureInfo.h"
#include "assets/PngData.h"
#include "layout/AssetLimits.h"

#include <optional>

bool PictureCheck::fits(const std::uint8_t* bytes, std::size_t count, int largestSide) {
    // A JPEG's tables are walked before the library reads them for the size; a PNG's data is
    // inflated only once its size is known to fit, since it is inflated up to that size.
    if (count > AssetLimits::largestPictureFileBytes(largestSide) ||
        (JpegScans::isJpeg(bytes, count) && !JpegScans::fit(bytes, count))) {
        return false;
    }
    const auto side = static_cast<std::uint64_t>(largestSide < 0 ? 0 : largestSide);
    const std::optional<PictureInfo::Size> size = PictureInfo::size(bytes, count);
    if (!size || size->width > side || size->height > side) {
        return false;
    }
    return !PngData::isPng(bytes, count) || PngData::fitsItsHeader(bytes, count);
}
