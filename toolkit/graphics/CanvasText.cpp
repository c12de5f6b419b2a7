// Text on a canvas: cells, alignment and glyphs blended over the pixels.
#include "graphics/Canvas.h"
#include "graphics/FontFace.h"
#include "graphics/Gdi.h"

namespace kt {

// The generation check matters because emptying the cache can leave m_face pointing at a face that
// is gone; comparing the fonts alone would miss that.
TFontFace* TCanvas::FontFace() {
    // The face is looked up again after the font changed or the face cache was emptied.
    if (m_faceGeneration != TFontFace::Generation() || !SameFont(m_faceFont, m_font)) {
        m_face = TFontFace::Find(m_font);
        m_faceFont = m_font;
        m_faceGeneration = TFontFace::Generation();
    }
    return m_face;
}

// An empty string still has the height of a line; only a missing face gives 0 x 0.
TSize TCanvas::TextExtent(const std::string& text) {
    TFontFace* face = FontFace();
    if (!face)
        return {};
    int width = 0;
    for (char32_t ch : DecodeUtf8(text))
        width += face->Glyph(ch).Advance;
    return {width, face->Ascent() + face->Descent()};
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    Target t;
    TFontFace* face = FontFace();
    if (!face || !BeginDraw(t))
        return;
    std::u32string chars = DecodeUtf8(text);
    int width = 0;
    for (char32_t ch : chars)
        width += face->Glyph(ch).Advance;
    int baseline = y + face->Ascent();
    // The flags share bits, so TA_BASELINE and TA_CENTER are compared whole, before TA_BOTTOM and
    // TA_RIGHT. With ascent 12, descent 3 and y = 100, the baseline is 112 by default, 100 for
    // TA_BASELINE and 97 for TA_BOTTOM.
    if ((m_textAlign & TA_BASELINE) == TA_BASELINE)
        baseline = y;
    else if (m_textAlign & TA_BOTTOM)
        baseline = y - face->Descent();
    if ((m_textAlign & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (m_textAlign & TA_RIGHT)
        x -= width;
    // The background goes down before the glyphs, which are blended over it. It covers ascent plus
    // descent rows, 15 in the example above.
    if (m_brush.Style() == bsSolid) {
        TColor rgb = ColorToRGB(m_brush.Color());
        for (int row = baseline - face->Ascent(); row < baseline + face->Descent(); ++row)
            FillSpan(t, row, x, x + width, rgb);
    }
    TColor rgb = ColorToRGB(m_font.Color());
    int penX = x;
    for (char32_t ch : chars) {
        const TGlyph& glyph = face->Glyph(ch);
        // Top counts upwards from the baseline and Left sideways from the pen, so a glyph may
        // reach outside its advance.
        for (int row = 0; row < glyph.Height; ++row)
            BlendSpan(t, baseline - glyph.Top + row, penX + glyph.Left,
                      glyph.Coverage.data() + size_t(row) * size_t(glyph.Width), glyph.Width, rgb);
        penX += glyph.Advance;
    }
    int thickness = face->UnderlineThickness();
    if (m_font.Style().Contains(fsUnderline))
        for (int k = 0; k < thickness; ++k)
            FillSpan(t, baseline + face->UnderlinePosition() + k, x, x + width, rgb);
    // The line starts a third of the ascent above the baseline: 4 rows for an ascent of 12.
    if (m_font.Style().Contains(fsStrikeOut))
        for (int k = 0; k < thickness; ++k)
            FillSpan(t, baseline - face->Ascent() / 3 + k, x, x + width, rgb);
}

} // namespace kt
