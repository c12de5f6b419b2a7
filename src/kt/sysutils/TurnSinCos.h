#pragma once
// Sine and cosine of the angles that bitmaps are turned by, without the C library's libm: a
// program linked for a quick start-up does without that shared object (StartupMath.cpp).
#include "kt/Export.h"

namespace kt {

// The turns it answers: whole degrees up to ten turns either way, as the radians that the
// raster kernels make of them (a float of -degrees * pi / 180). For those its sine and cosine
// round to the same floats as the C library's; tests hold it to that.
constexpr int kTurnSinCosDegrees = 3600;

// Sets `s` and `c` to the sine and cosine of `x` and answers true where `x` is such a turn
// (and long double is wide enough to reckon it); false leaves them alone.
KT_API bool TurnSinCos(double x, double& s, double& c);

} // namespace kt
