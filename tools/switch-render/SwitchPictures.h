#pragma once
// The pictures that switch-render writes, shared with the tests that compare them with goldens.
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Color.h"

#include <string>

namespace kt {

enum class TSwitchPicture { Switch, Body, Strip };

struct TSwitchRequest {
    int Width = 40;
    int Height = 70;
    bool Hexadecimal = false;
    int Position = 0;
    TColor Background = clBtnFace;
    TSwitchPicture Picture = TSwitchPicture::Switch;
};

// One switch at one position, or the painter's body or dial strip.
void RenderSwitchPicture(const TSwitchRequest& request, TBitmap& out);

// Every position of the two switches of the demo window (40 x 70 decimal, 30 x 50
// hexadecimal), one row each, on clBtnFace.
void RenderGallery(TBitmap& out);

} // namespace kt
