#pragma once
// TktSwitchPainter: builds the pictures of a rotary switch once per size, mode and colour, and
// then draws any position with a few copies and one line of text.
//
// Bad input: Setup with a width or height below 1 or a position count below 1 leaves the
// painter not ready, so DrawSwitch draws nothing. A negative position is wrapped into range
// (true modulo). Sizes too large to hold raise EOutOfResources from the bitmaps; the painter is
// then not ready until a later Setup succeeds.
#include "kt/Export.h"
#include "kt/classes/Object.h"
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Color.h"

#include <cstdint>
#include <memory>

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
    /// (PositionCount() cells of width x width).
    ///@{
    const TBitmap& BodyImage() const { return *m_bodyImage; }
    const TBitmap& FrameImage() const { return *m_frameImage; }
    const TBitmap& DialStrip() const { return *m_dialStrip; }
    ///@}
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
    void BuildDialStrip();

    std::unique_ptr<TBitmap> m_bodyImage;  // W x H, the parts that never turn
    std::unique_ptr<TBitmap> m_frameImage; // W x H scratch picture; its canvas holds the font
    std::unique_ptr<TBitmap> m_dialStrip;  // n cells of W x W, one dial per position
    TColor m_backgroundColor = 0;
    int32_t m_digitAscent = 0;
    int32_t m_positionCount = 0;
    bool m_hexadecimal = false;
    bool m_ready = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

} // namespace kt
