#pragma once
// A view of 24-bit pixels that a canvas draws on: rows top-down, three bytes a pixel in the
// order blue, green, red. The surface does not own its bytes.
#include "kt/Export.h"

#include <cstddef>
#include <cstdint>

namespace kt {

struct KT_API TPixelSurface {
    uint8_t* Bits = nullptr;   // first byte of row 0
    std::ptrdiff_t Stride = 0; // bytes from one row to the next
    int Width = 0;
    int Height = 0;

    bool IsEmpty() const { return Bits == nullptr || Width <= 0 || Height <= 0; }
    uint8_t* Row(int y) const { return Bits + Stride * y; }
};

} // namespace kt
