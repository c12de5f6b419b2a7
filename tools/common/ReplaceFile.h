#pragma once
// Writing a picture so that a failure leaves the target as it was: the PNG goes to a new file
// beside the target, which is renamed over it only when complete.
#include "graphics/Bitmap.h"

#include <string>

namespace kt {

// Raises Exception when the picture cannot be written or put in place; the
// temporary file is removed then, nothing else is.
void SavePngReplacing(const TBitmap& picture, const std::string& path);

} // namespace kt
