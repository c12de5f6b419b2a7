/*
 * Provides GDI-style calls for elliptical regions, clipping, text alignment and font metrics on
 * top of the toolkit's own classes. A region handle is a plain pointer to a region owned by one
 * process-wide table, good from CreateEllipticRgn until DeleteObject. The text calls keep no state
 * here: they read or set the device context and its font face.
 */
#include "kt/graphics/Gdi.h"

#include "kt/graphics/FontFace.h"

#include <memory>
#include <vector>

namespace kt {

namespace {

// Region handles: the live ones, and deleted ones kept for reuse so that painting, which makes
// and deletes a region per copy, does not allocate. Few regions live at a time.
struct RegionTable {
    // Held by pointer so that a handle stays good when the vector grows or its entries are
    // swapped.
    std::vector<std::unique_ptr<TRegion>> live;
    std::vector<std::unique_ptr<TRegion>> spare;
};

RegionTable& Regions() {
    static RegionTable table;
    return table;
}

// Compares addresses without reading through `region`, so a handle already deleted can be asked
// about.
bool IsLive(HRGN region) {
    for (const auto& r : Regions().live)
        if (r.get() == region)
            return true;
    return false;
}

// Weight and italic come from the face found, underline and strike-out from the font asked for.
// Height is the sum of both parts: ascent 12 and descent 3 give 15.
void FillTextMetric(TFontFace& face, const TFont& font, TEXTMETRIC& tm) {
    tm.tmAscent = face.Ascent();
    tm.tmDescent = face.Descent();
    tm.tmHeight = face.Ascent() + face.Descent();
    tm.tmInternalLeading = face.InternalLeading();
    tm.tmExternalLeading = face.ExternalLeading();
    tm.tmAveCharWidth = face.AveCharWidth();
    tm.tmMaxCharWidth = face.MaxCharWidth();
    tm.tmWeight = face.Weight();
    tm.tmItalic = face.Italic() ? 1 : 0;
    tm.tmUnderlined = font.Style().Contains(fsUnderline) ? 1 : 0;
    tm.tmStruckOut = font.Style().Contains(fsStrikeOut) ? 1 : 0;
    tm.tmCharSet = font.Charset();
}

} // namespace

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    // Painting makes the same region again and again; the last one is kept to copy from.
    static TRect lastRect{0, 0, 0, 0};
    static TRegion lastRegion;
    TRect rect{left, top, right, bottom};
    if (!(rect == lastRect)) {
        lastRegion = TRegion::Elliptic(rect);
        lastRect = rect;
    }
    RegionTable& table = Regions();
    std::unique_ptr<TRegion> region;
    if (table.spare.empty()) {
        region = std::make_unique<TRegion>(lastRegion);
    } else {
        region = std::move(table.spare.back());
        table.spare.pop_back();
        // A spare keeps the shape it had when deleted, so making the same ellipse again skips even
        // the copy.
        if (!region->SameShape(lastRegion))
            *region = lastRegion;
    }
    table.live.push_back(std::move(region));
    return table.live.back().get();
}

bool DeleteObject(HRGN region) {
    RegionTable& table = Regions();
    for (size_t i = 0; i < table.live.size(); ++i) {
        if (table.live[i].get() != region)
            continue;
        // Swapping with the last entry avoids shifting the others; the order of live regions
        // carries no meaning.
        std::swap(table.live[i], table.live.back());
        // With 8 spares already kept, the region stays in the last entry and pop_back destroys it.
        if (table.spare.size() < 8)
            table.spare.push_back(std::move(table.live.back()));
        table.live.pop_back();
        return true;
    }
    return false;
}

int SelectClipRgn(HDC dc, HRGN region) {
    if (!dc)
        return RGN_ERROR;
    if (!region) {
        dc->SelectClipRegion(nullptr);
        return SIMPLEREGION;
    }
    if (!IsLive(region))
        return RGN_ERROR;
    dc->SelectClipRegion(region);
    // Tells only empty from not empty: an ellipse is reported as SIMPLEREGION too.
    return region->IsEmpty() ? NULLREGION : SIMPLEREGION;
}

// Returns the old flags so that the caller can put them back; `dc` must not be null.
unsigned SetTextAlign(HDC dc, unsigned align) {
    unsigned previous = dc->TextAlign();
    dc->SetTextAlign(align);
    return previous;
}

unsigned GetTextAlign(HDC dc) {
    return dc->TextAlign();
}

bool GetTextMetricsA(HDC dc, TEXTMETRIC* tm) {
    TFontFace* face = dc ? dc->FontFace() : nullptr;
    if (!face || !tm)
        return false;
    *tm = TEXTMETRIC{};
    FillTextMetric(*face, dc->Font(), *tm);
    return true;
}

unsigned GetOutlineTextMetricsA(HDC dc, unsigned size, OUTLINETEXTMETRIC* otm) {
    TFontFace* face = dc ? dc->FontFace() : nullptr;
    // On any refusal *otm is left untouched; a larger `size` is accepted, but only
    // kOutlineTextMetricSize is reported.
    if (!face || !face->HasOutline() || !otm || size < kOutlineTextMetricSize)
        return 0;
    *otm = OUTLINETEXTMETRIC{};
    otm->otmSize = kOutlineTextMetricSize;
    FillTextMetric(*face, dc->Font(), otm->otmTextMetrics);
    otm->otmEMSquare = face->UnitsPerEm();
    otm->otmAscent = face->Ascent();
    // Negative here, unlike tmDescent: a descent of 3 is stored as -3.
    otm->otmDescent = -face->Descent();
    otm->otmMacAscent = face->MacAscent();
    otm->otmMacDescent = face->MacDescent();
    // The field is unsigned, so a negative gap becomes 0 instead of wrapping to a huge value.
    otm->otmMacLineGap = unsigned(face->MacLineGap() < 0 ? 0 : face->MacLineGap());
    otm->otmsUnderscoreSize = face->UnderlineThickness();
    otm->otmsUnderscorePosition = -face->UnderlinePosition();
    return kOutlineTextMetricSize;
}

} // namespace kt
