/*
 * Offers GDI-style functions over the canvas and font classes. Regions live in a table that owns
 * them and are named by their address, so a handle can be checked before use. The metric functions
 * fill Windows structures from the face the canvas has found for its font.
 */
#include "graphics/Gdi.h"

#include "graphics/FontFace.h"

#include <memory>
#include <unordered_map>

namespace kt {

namespace {

// Live region handles; a handle is the address of the region it owns here.
std::unordered_map<HRGN, std::unique_ptr<TRegion>>& Regions() {
    static std::unordered_map<HRGN, std::unique_ptr<TRegion>> regions;
    return regions;
}

void FillTextMetric(TFontFace& face, const TFont& font, TEXTMETRIC& tm) {
    tm.tmAscent = face.Ascent();
    tm.tmDescent = face.Descent();
    tm.tmHeight = face.Ascent() + face.Descent();
    tm.tmInternalLeading = face.InternalLeading();
    tm.tmExternalLeading = face.ExternalLeading();
    tm.tmAveCharWidth = face.AveCharWidth();
    tm.tmMaxCharWidth = face.MaxCharWidth();
    // Weight and slant describe the face that was found; underline and strikeout come from the
    // font, since TextOut draws them itself.
    tm.tmWeight = face.Weight();
    tm.tmItalic = face.Italic() ? 1 : 0;
    tm.tmUnderlined = font.Style().Contains(fsUnderline) ? 1 : 0;
    tm.tmStruckOut = font.Style().Contains(fsStrikeOut) ? 1 : 0;
    tm.tmCharSet = font.Charset();
}

} // namespace

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    auto region = std::make_unique<TRegion>(TRegion::Elliptic({left, top, right, bottom}));
    // The address is taken before the move empties the pointer; it stays valid because the table
    // owns the same object.
    HRGN handle = region.get();
    Regions().emplace(handle, std::move(region));
    return handle;
}

// False for an unknown or already deleted handle.
bool DeleteObject(HRGN region) {
    return Regions().erase(region) > 0;
}

int SelectClipRgn(HDC dc, HRGN region) {
    if (!dc)
        return RGN_ERROR;
    if (!region) {
        dc->SelectClipRegion(nullptr);
        return SIMPLEREGION;
    }
    // Looked up before it is dereferenced; an unknown handle leaves the clip as it was.
    if (!Regions().count(region))
        return RGN_ERROR;
    dc->SelectClipRegion(region);
    return region->IsEmpty() ? NULLREGION : SIMPLEREGION;
}

unsigned SetTextAlign(HDC dc, unsigned align) {
    unsigned previous = dc->TextAlign();
    dc->SetTextAlign(align);
    return previous;
}

unsigned GetTextAlign(HDC dc) {
    return dc->TextAlign();
}

// On failure the caller's structure is left untouched.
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
    // Returns 0 for a face without outlines or a buffer that is too small.
    if (!face || !face->HasOutline() || !otm || size < kOutlineTextMetricSize)
        return 0;
    *otm = OUTLINETEXTMETRIC{};
    otm->otmSize = kOutlineTextMetricSize;
    FillTextMetric(*face, dc->Font(), otm->otmTextMetrics);
    otm->otmEMSquare = face->UnitsPerEm();
    otm->otmAscent = face->Ascent();
    // Measured upwards here, so a descent of 3 becomes -3, whereas tmDescent stays positive. The
    // underscore position changes sign likewise.
    otm->otmDescent = -face->Descent();
    otm->otmMacAscent = face->MacAscent();
    otm->otmMacDescent = face->MacDescent();
    // The field is unsigned, so a negative gap would wrap to a huge number.
    otm->otmMacLineGap = unsigned(face->MacLineGap() < 0 ? 0 : face->MacLineGap());
    otm->otmsUnderscoreSize = face->UnderlineThickness();
    otm->otmsUnderscorePosition = -face->UnderlinePosition();
    return kOutlineTextMetricSize;
}

} // namespace kt
