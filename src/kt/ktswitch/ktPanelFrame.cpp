#include "kt/ktswitch/ktPanelFrame.h"

namespace kt {

namespace {

// One ring: the first colour takes the top row and the left column up to, not including, the
// far corners; the second the bottom row and the right column. `closeAbove` ends the right
// column one pixel above y1, so the top-right corner also goes to the second colour.
void DrawRing(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor first, TColor second,
              bool closeAbove) {
    canvas.Pen().SetColor(first);
    canvas.MoveTo(x2, y1);
    canvas.LineTo(x1, y1);
    canvas.LineTo(x1, y2);
    canvas.Pen().SetColor(second);
    canvas.LineTo(x2, y2);
    canvas.LineTo(x2, closeAbove ? y1 - 1 : y1);
}

} // namespace

void DrawPanelFrame(TCanvas& canvas, int x1, int y1, int x2, int y2, TktBorderStyle style,
                    TColor brightHighlight, TColor darkShadow, TColor face, TColor highlight,
                    TColor shadow) {
    canvas.Brush().SetColor(face);
    canvas.FillRect({x1, y1, x2 + 1, y2 + 1});
    switch (style) {
    case bsLowered:
        DrawRing(canvas, x1, y1, x2, y2, shadow, brightHighlight, true);
        DrawRing(canvas, x1 + 1, y1 + 1, x2 - 1, y2 - 1, darkShadow, highlight, true);
        break;
    case bsRaised:
        DrawRing(canvas, x1, y1, x2, y2, highlight, darkShadow, true);
        DrawRing(canvas, x1 + 1, y1 + 1, x2 - 1, y2 - 1, brightHighlight, shadow, true);
        break;
    case bsSingle:
        DrawRing(canvas, x1, y1, x2, y2, brightHighlight, darkShadow, false);
        break;
    case bsNone:
        break;
    }
}

} // namespace kt
