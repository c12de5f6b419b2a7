#pragma once
// Free functions shaped after the platform's GDI calls that the controls make on a canvas's
// device context (TCanvas::Handle()).
#include "kt/Export.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Region.h"

#include <cstdint>

namespace kt {

using HRGN = TRegion*;

// Text alignment flags.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// Region kinds, as SelectClipRgn answers.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

struct KT_API TEXTMETRIC {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmCharSet = 0;
};

struct KT_API OUTLINETEXTMETRIC {
    uint32_t otmSize = 0;
    TEXTMETRIC otmTextMetrics;
    uint32_t otmEMSquare = 0;
    int32_t otmAscent = 0; // typographic (OS/2) ascent, pixels
    int32_t otmDescent = 0;
    int32_t otmMacAscent = 0; // hhea ascent, pixels
    int32_t otmMacDescent = 0;
    uint32_t otmMacLineGap = 0;
    int32_t otmsUnderscoreSize = 0;
    int32_t otmsUnderscorePosition = 0;
};

// The size of the outline record without the strings that may follow it on the platform; a
// smaller buffer size makes GetOutlineTextMetricsA fail.
constexpr unsigned kOutlineTextMetricSize = 212;

// Makes an elliptic region (see TRegion); free it with DeleteObject.
KT_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
// Frees a region made by CreateEllipticRgn; false for an unknown handle.
KT_API bool DeleteObject(HRGN region);
// Makes a copy of the region the clip region of the device context, or removes the clip when
// region is nullptr. Answers the kind of the new clip region, or RGN_ERROR.
KT_API int SelectClipRgn(HDC dc, HRGN region);

KT_API unsigned SetTextAlign(HDC dc, unsigned align); // answers the previous alignment
KT_API unsigned GetTextAlign(HDC dc);
// Metrics of the device context's font; false when it has no usable font.
KT_API bool GetTextMetricsA(HDC dc, TEXTMETRIC* tm);
// Outline metrics of the font; 0 for fonts without them (bitmap fonts), for no font and for a
// buffer smaller than kOutlineTextMetricSize, otherwise the number of bytes filled.
KT_API unsigned GetOutlineTextMetricsA(HDC dc, unsigned size, OUTLINETEXTMETRIC* otm);

// Owns a region handle and deletes it when it goes out of scope.
class KT_API TRegionHandle {
public:
    explicit TRegionHandle(HRGN region) : m_region(region) {}
    ~TRegionHandle() {
        if (m_region)
            DeleteObject(m_region);
    }
    TRegionHandle(const TRegionHandle&) = delete;
    TRegionHandle& operator=(const TRegionHandle&) = delete;
    HRGN Get() const { return m_region; }

private:
    HRGN m_region;
};

} // namespace kt
