#pragma once
// The drawing tools of a canvas. Colours are stored as given; a system colour is resolved each
// time the canvas draws with the tool.
#include "kt/Export.h"
#include "kt/graphics/Color.h"

#include <cstdint>

namespace kt {

// The platform's pen styles. psClear draws nothing; the canvas draws psInsideFrame as psSolid,
// and the dashed styles as Canvas.h says.
enum TPenStyle : uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

class KT_API TPen {
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor value) { m_color = value; }
    // A pen of width w covers, around each pixel of its path, a w x w square whose top-left
    // corner lies w / 2 pixels up and to the left; widths below 1 draw as 1.
    int Width() const { return m_width; }
    void SetWidth(int value) { m_width = value < 1 ? 1 : value; }
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle value) { m_style = value; }

private:
    TColor m_color = clBlack;
    int m_width = 1;
    TPenStyle m_style = psSolid;
};

// bsClear fills nothing; a hatch fills the lines of an 8 x 8 pattern, laid from the canvas's
// logical (0, 0), with the brush's colour and leaves the pixels between them alone.
enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class KT_API TBrush {
public:
    TColor Color() const { return m_color; }
    // As on the platform, giving a clear brush a colour makes it solid again.
    void SetColor(TColor value) {
        m_color = value;
        if (m_style == bsClear)
            m_style = bsSolid;
    }
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle value) { m_style = value; }

private:
    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
};

} // namespace kt
