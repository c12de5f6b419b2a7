#pragma once
// The scale of an output: device pixels per logical pixel.

namespace kt {

// From its current mode (device pixels) and its logical size (xdg-output; 0 when unknown), in
// steps of 1/120 as fractional-scale-v1 gives scales, so 1200 x 900 shown as 800 x 600 is 1.5.
// A rotated output has its logical size across its mode. Without a believable logical size
// (none, or a scale outside 0.5 to 8) it is `integerScale`, wl_output's.
double OutputDeviceScale(int modeWidth, int modeHeight, int logicalWidth, int logicalHeight,
                         int integerScale);

// The size in device pixels, at or up to `mostMore` above `device`, that is a whole number of
// logical pixels at `scale` (339 for 338 at 1.5, 225.33 logical pixels being none); `device`
// itself where none within that is. A compositor shows a buffer of such a size 1:1, where one
// that ends inside a logical pixel may be resampled whole.
int WholeLogicalPixels(int device, double scale, int mostMore);

} // namespace kt
