#pragma once
// TIcon: a picture held at several sizes, each 32-bit with alpha, as a program's or window's icon
// is. It reads and writes the Windows icon file (.ico): images stored as bitmaps of 1, 4, 8, 16,
// 24 or 32 bits per pixel with their AND mask, or as PNG.
//
// Bad icon data raises EInvalidGraphic saying what is wrong and where (which image, which byte)
// and leaves the icon as it was.
#include "kt/Export.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

// One image: Width x Height pixels, rows top-down, each pixel 0xAARRGGBB (in memory the bytes
// blue, green, red, alpha), alpha not premultiplied.
struct KT_API TIconImage {
    // The largest side an icon file can describe.
    static constexpr int MaxSize = 256;

    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
    // How the file stored it: bits per pixel of a bitmap, or 32 for PNG.
    int BitCount = 32;
    bool Png = false;

    uint32_t Pixel(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    friend bool operator==(const TIconImage&, const TIconImage&) = default;
};

class KT_API TIcon {
public:
    TIcon() = default;
    TIcon(const TIcon& other) { Assign(other); }
    TIcon& operator=(const TIcon& other) {
        Assign(other);
        return *this;
    }

    bool Empty() const { return m_images.empty(); }
    const std::vector<TIconImage>& Images() const { return m_images; }
    // The size of the image nearest to 32 x 32, the size of a program's icon; 0 when empty.
    int Width() const;
    int Height() const;
    // The smallest image at least `size` pixels wide, or the largest one; null when empty.
    const TIconImage* Nearest(int size) const;

    // Adds an image, replacing one of the same size. Raises EInvalidGraphic for a size outside
    // 1 .. MaxSize or a pixel count that does not match it.
    void AddImage(TIconImage image);
    void Clear();
    // Takes the images of `source` (and the file bytes it keeps); raises OnChange if they differ.
    void Assign(const TIcon& source);

    // The bytes of an .ico file.
    void LoadFromStream(std::string_view data);
    // An icon loaded and not changed since gives back the bytes it was loaded from; otherwise
    // each image is written as a 32-bit bitmap with its AND mask, 256-pixel ones as PNG.
    std::string SaveToStream() const;
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    // Called after the images changed (the owner connects it: a form shows its new icon).
    std::function<void()> OnChange;

private:
    void Changed();

    std::vector<TIconImage> m_images; // in the order of the file, added ones at the end
    std::string m_data;               // the file as loaded; empty after any other change
};

// The .ico format itself (IconFile.cpp): what TIcon loads and saves.
KT_API std::vector<TIconImage> DecodeIconFile(std::string_view data);
KT_API std::string EncodeIconFile(const std::vector<TIconImage>& images);

// PNG in memory for 32-bit images (IconPng.cpp): raises EInvalidGraphic with `where` in front
// of libpng's reason.
KT_API TIconImage DecodePng(std::string_view data, const std::string& where);
KT_API std::string EncodePng(const TIconImage& image);

} // namespace kt
