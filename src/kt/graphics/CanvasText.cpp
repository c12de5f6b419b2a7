// Text on a canvas: cells, alignment and glyphs blended over the pixels.
#include "kt/graphics/Canvas.h"
#include "kt/graphics/FontFace.h"
#include "kt/graphics/Gdi.h"

namespace kt {

namespace {

// Calls fn for each character of the text. Most text is ASCII, whose characters are its bytes;
// only other text is decoded, into `decoded`, which then holds the characters.
template <class Fn> void ForEachChar(const std::string& text, std::u32string& decoded, Fn&& fn) {
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        for (char c : text)
            fn(char32_t(c));
        return;
    }
    // `decoded` must start empty and be passed again only with the same text: a second pass reuses
    // the characters without looking at `text`.
    if (decoded.empty())
        decoded = DecodeUtf8(text);
    for (char32_t ch : decoded)
        fn(ch);
}

} // namespace

TFontFace* TCanvas::FontFace() {
    // The face is looked up again after the font changed or the face cache was emptied.
    if (m_faceGeneration != TFontFace::Generation() || !SameFont(m_faceFont, m_font)) {
        m_face = TFontFace::Find(m_font);
        m_faceHold = m_face ? m_face->shared_from_this() : nullptr;
        // The font and generation are stored even when no face was found, so a failed search is
        // not repeated on every call.
        m_faceFont = m_font;
        m_faceGeneration = TFontFace::Generation();
    }
    return m_face;
}

TSize TCanvas::TextExtent(const std::string& text) {
    TFontFace* face = FontFace();
    if (!face)
        return {};
    int width = 0;
    std::u32string decoded;
    ForEachChar(text, decoded, [&](char32_t ch) { width += face->Advance(ch); });
    // The height comes from the face alone, so an empty text still has the height of a line.
    return {width, face->Ascent() + face->Descent()};
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    Target t;
    TFontFace* face = FontFace();
    if (!face || !BeginDraw(t))
        return;
    std::u32string decoded;
    int width = 0;
    ForEachChar(text, decoded, [&](char32_t ch) { width += face->Advance(ch); });
    int baseline = y + face->Ascent();
    // In GDI's values TA_BASELINE includes the TA_BOTTOM bit and TA_CENTER the TA_RIGHT bit, so
    // the wider value is compared whole and first. With ascent 12, descent 4 and y 100, the
    // baseline is 112 by default, 100 for TA_BASELINE and 96 for TA_BOTTOM.
    if ((m_textAlign & TA_BASELINE) == TA_BASELINE)
        baseline = y;
    else if (m_textAlign & TA_BOTTOM)
        baseline = y - face->Descent();
    if ((m_textAlign & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (m_textAlign & TA_RIGHT)
        x -= width;
    // The cell must be filled before the glyphs, which blend with whatever is already there.
    if (m_brush.Style() == bsSolid) {
        TColor rgb = ColorToRGB(m_brush.Color());
        for (int row = baseline - face->Ascent(); row < baseline + face->Descent(); ++row)
            FillSpan(t, row, x, x + width, rgb);
    }
    TColor rgb = ColorToRGB(m_font.Color());
    // Built once per text, since every glyph shares the font colour.
    uint8_t ink[kInkPatternBytes];
    for (int i = 0; i < kInkPatternBytes; i += 3) {
        ink[i] = GetBValue(rgb);
        ink[i + 1] = GetGValue(rgb);
        ink[i + 2] = GetRValue(rgb);
    }
    int penX = x;
    // Second pass over the text, once the full width has settled x. glyph.Top counts upwards from
    // the baseline, so it is subtracted, while span rows count down from there.
    ForEachChar(text, decoded, [&](char32_t ch) {
        const TGlyph& glyph = face->Glyph(ch);
        for (const TGlyph::Span& span : glyph.Spans)
            BlendSpan(t, baseline - glyph.Top + span.Row, penX + glyph.Left + span.X0,
                      glyph.SpanCoverage.data() + span.Offset, span.Count, ink);
        penX += glyph.Advance;
    });
    int thickness = face->UnderlineThickness();
    if (m_font.Style().Contains(fsUnderline))
        for (int k = 0; k < thickness; ++k)
            FillSpan(t, baseline + face->UnderlinePosition() + k, x, x + width, rgb);
    // The line starts a third of the ascent above the baseline, 4 rows for an ascent of 12, and
    // thickens downwards.
    if (m_font.Style().Contains(fsStrikeOut))
        for (int k = 0; k < thickness; ++k)
            FillSpan(t, baseline - face->Ascent() / 3 + k, x, x + width, rgb);
}

} // namespace kt
