#pragma once
// The bevelled frame of a panel: a face fill and one or two rings of one-pixel lines.
#include "kt/Export.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Color.h"

#include <cstdint>

namespace kt {

/// The bevel of a panel's frame (DrawPanelFrame tells its rings).
enum TktBorderStyle : uint8_t {
    bsLowered, ///< two rings, sunk into the surface
    bsNone,    ///< no ring: the face only
    bsRaised,  ///< two rings, standing out of the surface
    bsSingle   ///< one ring
};

/// Fills (x1, y1) .. (x2, y2), all four inclusive, with Face and draws the bevel of `style` on
/// its edge. The brush is left at Face (texts drawn afterwards get face-coloured cells) and, in
/// the styles with rings, the pen at the second colour of the ring drawn last.
///
///   | style     | outer ring: top-left / bottom-right | inner ring                     |
///   |-----------|-------------------------------------|--------------------------------|
///   | bsLowered | Shadow / BrightHighlight            | DarkShadow / Highlight         |
///   | bsRaised  | Highlight / DarkShadow              | BrightHighlight / Shadow       |
///   | bsSingle  | BrightHighlight / DarkShadow        | none                           |
///   | bsNone    | none                                | none                           |
KT_API void DrawPanelFrame(TCanvas& canvas, int x1, int y1, int x2, int y2, TktBorderStyle style,
                           TColor brightHighlight, TColor darkShadow, TColor face, TColor highlight,
                           TColor shadow);

} // namespace kt
