#pragma once
// Any form description drawn as the toolkit shows it, on the headless platform: the classes
// of the toolkit and of the rotary switch unit, a plain TForm as the root whatever class the
// stream names, and events left unconnected since their handlers are not here.
#include "kt/graphics/Bitmap.h"

#include <string>
#include <string_view>

namespace kt {

// The "TPF0" stream of a form file's bytes, converted from the text form when they are text.
// Raises Exception when the bytes are neither.
std::string FormStreamOfFile(std::string_view data);

// Reads the stream into a new form, shows it and takes its client area. Raises the reader's
// errors (EClassNotFound, EReadError), and Exception for an empty client area. With
// `placeholders`, a component of a class the toolkit lacks is no error: it shows as a TPlaceholder.
void RenderForm(std::string_view stream, TBitmap& picture, bool placeholders = false);

} // namespace kt
