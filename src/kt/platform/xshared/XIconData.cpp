/*
 * Packs icons into one array of 32-bit words, leaving out an image with no pixels or a side that
 * is not positive, so no empty header is written.
 */
#include "kt/platform/xshared/XIconData.h"

namespace kt {

std::vector<uint32_t> NetWmIconData(std::span<const IconImageView> images) {
    std::vector<uint32_t> data;
    for (const IconImageView& image : images) {
        if (image.Width <= 0 || image.Height <= 0 || !image.Pixels)
            continue;
        data.push_back(uint32_t(image.Width));
        data.push_back(uint32_t(image.Height));
        data.insert(data.end(), image.Pixels,
                    image.Pixels + size_t(image.Width) * size_t(image.Height));
    }
    return data;
}

} // namespace kt
