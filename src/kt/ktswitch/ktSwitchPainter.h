#pragma once
// TktSwitchPainter: builds the pictures of a rotary switch once per size, mode and colour, and
// then draws any position with a few copies and one line of text.
//
// Bad input: Setup with a width or height below 1 or a position count below 1 leaves the
// painter not ready, so DrawSwitch draws nothing. A negative position is wrapped into range
// (true modulo). Sizes too large (a side over 32767, positions whose strip width does not fit)
// raise EOutOfResources; the painter is then not ready until a later Setup succeeds.
//
// Within DialStripLimit bytes each dial of the strip is drawn the first time its position is
// drawn (a switch shows one of them), the same pixels as the whole strip drawn at once.
// A strip of dials larger than DialStripLimit bytes (a wide switch: the strip is n times the
// width) is not built: DialStrip is then empty and the cell of a position is built when it is
// drawn, one kept at a time, pixel for pixel the cell the strip would hold. A switch whose body
// or dial alone would pass PictureLimit bytes keeps no pictures at all (BodyImage, FrameImage
// and DialStrip empty): each DrawSwitch draws the part the canvas shows, pixel for pixel as
// the pictures would give it. Sizes up to 32767 x 32767 work; larger ones raise
// EOutOfResources.
#include "kt/Export.h"
#include "kt/classes/Object.h"
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kt {

/// Builds the pictures of a rotary switch once per size, mode and colour (the body, the dial at
/// every position), and then draws any position with a few copies and one line of text. The
/// switch and the panel draw with one; it draws anywhere else too (switch-render does).
class KT_API TktSwitchPainter : public TObject {
    KT_CLASS(TktSwitchPainter, TObject)
public:
    /// A painter that is not ready: DrawSwitch draws nothing until Setup.
    TktSwitchPainter();
    /// Frees the pictures.
    ~TktSwitchPainter() override;

    /// Builds the pictures for a switch of `width` x `height` pixels with `positionCount`
    /// detents, on `backgroundColor`, its digits hexadecimal or not. A width, height or count
    /// below 1 leaves the painter not ready. Sizes too large to hold raise EOutOfResources;
    /// the painter is then not ready until a later Setup succeeds.
    void Setup(int32_t width, int32_t height, int32_t positionCount, TColor backgroundColor,
               bool hexadecimal);
    /// Draws the width x height picture of `position` with its top-left corner at (x, y) of
    /// `canvas`; a position outside 0 .. PositionCount() - 1 is wrapped into it (true
    /// modulo). Nothing while not ready.
    void DrawSwitch(TCanvas& canvas, int32_t x, int32_t y, int32_t position);

    /// The pictures of the last Setup: the parts that never turn (width x height), the
    /// scratch picture DrawSwitch composes in, and the dials of every position side by side
    /// (PositionCount() cells of width x width). A dial is drawn when its position is first
    /// drawn; DialStrip draws those not drawn yet.
    ///@{
    const TBitmap& BodyImage() const { return *m_bodyImage; }
    const TBitmap& FrameImage() const { return *m_frameImage; }
    const TBitmap& DialStrip() const;
    ///@}
    /// The largest dial strip built whole, and the largest picture built at all, in bytes:
    /// past the first only the cell drawn is built, past the second the painter draws directly.
    /// The setters are for tests (lower limits test the cells and the direct drawing).
    ///@{
    static int64_t DialStripLimit();
    static void SetDialStripLimit(int64_t bytes);
    static int64_t PictureLimit();
    static void SetPictureLimit(int64_t bytes);
    ///@}
    /// Whether the last Setup keeps no pictures and draws what the canvas shows directly.
    bool DrawsDirectly() const { return m_direct; }
    /// What the last Setup was given, and the ascent of the digits' font it chose (0 before).
    ///@{
    TColor BackgroundColor() const { return m_backgroundColor; }
    int32_t DigitAscent() const { return m_digitAscent; }
    int32_t PositionCount() const { return m_positionCount; }
    bool Hexadecimal() const { return m_hexadecimal; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    ///@}
    /// Whether the last Setup built the pictures: only then does DrawSwitch draw.
    bool Ready() const { return m_ready; }

private:
    void BuildBody();
    // The shapes of the body before smoothing, in picture coordinates.
    void DrawBodyShapes(TCanvas& c) const;
    // The dial of position g before smoothing, onto `cell`, whose pixel (0, 0) is the cell's
    // pixel `at`.
    void DrawRawDialPart(TBitmap& cell, TPoint at, int32_t g) const;
    void DrawDirect(TCanvas& canvas, int32_t x, int32_t y, int32_t position,
                    const std::string& digit);
    // With a strip: all its dials (DialStrip), or the one of `position` as the strip holds it,
    // made when first drawn.
    void BuildDialStrip() const;
    TBitmap& BuildDial(int position) const;
    // Without a strip: m_dialCell holds the cell of `position` from column m_cellLeft on.
    void BuildDialCell(int32_t position);

    std::unique_ptr<TBitmap> m_bodyImage;  // W x H, the parts that never turn
    std::unique_ptr<TBitmap> m_frameImage; // W x H scratch picture; its canvas holds the font
    std::unique_ptr<TBitmap> m_dialStrip;  // n cells of W x W, one dial per position, when asked
    // With a strip, its cells one by one: a switch shows few of its positions, and the whole
    // strip of a 16-position dial is most of a start-up's pictures.
    bool m_withStrip = false;
    mutable std::vector<std::unique_ptr<TBitmap>> m_dials;
    std::unique_ptr<TBitmap> m_dialCell; // without a strip: the cell of m_cellPosition
    int32_t m_cellPosition = -1;         // with the columns its neighbours give it
    int32_t m_cellLeft = 0;
    TColor m_backgroundColor = 0;
    int32_t m_digitAscent = 0;
    int32_t m_positionCount = 0;
    bool m_hexadecimal = false;
    bool m_ready = false;
    bool m_direct = false;
    unsigned m_fontGeneration = 0; // of the faces the pictures were measured with
    int64_t m_builtStripLimit = 0; // DialStripLimit and PictureLimit of the pictures
    int64_t m_builtPictureLimit = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

} // namespace kt
