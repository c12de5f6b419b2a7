/*
 * Holds an icon's images together with the file bytes they came from, and leaves the .ico format
 * to DecodeIconFile and EncodeIconFile. Loading sets both m_images and m_data, while AddImage and
 * Clear empty m_data, so SaveToStream returns stored bytes only while they still describe the
 * images. Changes end in Changed, which calls OnChange if it is set.
 */
#include "kt/graphics/Icon.h"

#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kt {

namespace {

// How far an image is from 32 x 32, for Width and Height.
int Distance(const TIconImage& image) {
    return std::abs(image.Width - 32) + std::abs(image.Height - 32);
}

// The strict comparison keeps the earlier of two equally distant images: 16 x 16 and 48 x 48 are
// both at distance 32, so their order decides.
const TIconImage* Standard(const std::vector<TIconImage>& images) {
    const TIconImage* best = nullptr;
    for (const TIconImage& image : images)
        if (!best || Distance(image) < Distance(*best))
            best = &image;
    return best;
}

} // namespace

int TIcon::Width() const {
    const TIconImage* image = Standard(m_images);
    return image ? image->Width : 0;
}

int TIcon::Height() const {
    const TIconImage* image = Standard(m_images);
    return image ? image->Height : 0;
}

const TIconImage* TIcon::Nearest(int size) const {
    const TIconImage* best = nullptr;
    for (const TIconImage& image : m_images) {
        // For size 24 and widths 16, 48, 32 the choice goes from 16 to 48, the first that is wide
        // enough, then to the narrower 32. For size 64 it ends at 48, the widest. Heights play no
        // part.
        if (!best)
            best = &image;
        else if (image.Width >= size ? best->Width < size || image.Width < best->Width
                                     : best->Width < size && image.Width > best->Width)
            best = &image;
    }
    return best;
}

void TIcon::AddImage(TIconImage image) {
    if (image.Width < 1 || image.Height < 1 || image.Width > TIconImage::MaxSize ||
        image.Height > TIconImage::MaxSize)
        throw EInvalidGraphic("An icon image of " + IntToStr(image.Width) + " x " +
                              IntToStr(image.Height) + " pixels: the sides must be 1 to " +
                              IntToStr(TIconImage::MaxSize));
    if (image.Pixels.size() != size_t(image.Width) * size_t(image.Height))
        throw EInvalidGraphic("An icon image of " + IntToStr(image.Width) + " x " +
                              IntToStr(image.Height) + " pixels given " +
                              IntToStr(int64_t(image.Pixels.size())) + " pixels");
    auto same = std::find_if(m_images.begin(), m_images.end(), [&](const TIconImage& i) {
        return i.Width == image.Width && i.Height == image.Height;
    });
    // A replaced image keeps its place in the order. Both checks come before this point, so a
    // refused image changes nothing.
    if (same != m_images.end())
        *same = std::move(image);
    else
        m_images.push_back(std::move(image));
    m_data.clear();
    Changed();
}

void TIcon::Clear() {
    if (m_images.empty())
        return;
    m_images.clear();
    m_data.clear();
    Changed();
}

void TIcon::Assign(const TIcon& source) {
    // Equal content returns early without OnChange. The handler itself is not copied; the target
    // keeps its own.
    if (&source == this || (source.m_images == m_images && source.m_data == m_data))
        return;
    m_images = source.m_images;
    m_data = source.m_data;
    Changed();
}

void TIcon::LoadFromStream(std::string_view data) {
    // Decoded into a local first: if this throws, the old images and bytes are still in place.
    std::vector<TIconImage> images = DecodeIconFile(data);
    m_images = std::move(images);
    m_data.assign(data);
    Changed();
}

std::string TIcon::SaveToStream() const {
    if (!m_data.empty())
        return m_data;
    return EncodeIconFile(m_images);
}

void TIcon::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EInvalidGraphic("Cannot open " + fileName);
    // Icons are small; a file far larger than any icon is refused before it is read.
    constexpr std::streamoff kMaxBytes = 64 << 20;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > kMaxBytes)
        throw EInvalidGraphic("Cannot read " + fileName + ": " + IntToStr(size) +
                              " bytes, more than an icon file holds");
    in.seekg(0);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    try {
        LoadFromStream(data);
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(fileName + ": " + e.Message());
    }
}

void TIcon::SaveToFile(const std::string& fileName) const {
    // The bytes are made before the file is opened, so an empty icon, which cannot be encoded,
    // raises without truncating an existing file.
    const std::string data = SaveToStream();
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    // Closing flushes the buffer, so a late write error shows in the test below.
    out.close();
    if (!out)
        throw EInvalidGraphic("Cannot write " + fileName);
}

void TIcon::Changed() {
    if (OnChange)
        OnChange();
}

} // namespace kt
