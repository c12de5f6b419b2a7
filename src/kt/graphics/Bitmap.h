#pragma once
// A 24-bit device-independent bitmap: Width x Height pixels, rows top-down, each row reached
// through ScanLine and padded to a multiple of four bytes. Sizes that cannot be held raise
// EOutOfResources and leave the bitmap as it was.
#include "kt/Export.h"
#include "kt/graphics/PixelSurface.h"
#include "kt/sysutils/ZeroedBytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kt {

class TCanvas;

enum TPixelFormat : uint8_t {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

class KT_API TBitmap {
public:
    // The most bytes one bitmap may hold; larger requests fail at once instead of exhausting
    // memory.
    static constexpr int64_t MaxBytes = int64_t(1) << 28;

    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // pfDevice and pf24bit both hold 24-bit pixels; other formats raise EInvalidGraphic.
    TPixelFormat PixelFormat() const { return m_pixelFormat; }
    void SetPixelFormat(TPixelFormat value);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Pixels where the old and the new size overlap are kept; new pixels are black.
    void SetWidth(int value);
    void SetHeight(int value);
    void SetSize(int width, int height);

    // The first byte of a row; raises EInvalidGraphic for a row outside 0 .. Height - 1.
    uint8_t* ScanLine(int row);
    const uint8_t* ScanLine(int row) const;

    // Takes the size, pixel format and pixels of `source`.
    void Assign(const TBitmap& source);

    TCanvas& Canvas();
    TPixelSurface Surface() {
        if (m_bits.empty())
            return {};
        return {m_bits.data(), m_stride, m_width, m_height};
    }

    // PNG files through libpng; failures raise EInvalidGraphic naming the file.
    void SaveToFile(const std::string& fileName) const;
    void LoadFromFile(const std::string& fileName);

private:
    void Resize(int width, int height);
    void CheckRow(int row) const;

    TPixelFormat m_pixelFormat = pfDevice;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0;
    TZeroedBytes m_bits;
    std::unique_ptr<TCanvas> m_canvas; // made on first use, draws into m_bits
};

} // namespace kt
