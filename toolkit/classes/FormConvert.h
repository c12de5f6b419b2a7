#pragma once
// Conversion between the text form of a form stream ("object Form2: TForm2 ... end") and the
// binary stream, for any classes: the converter needs no class registry. Strings keep their
// bytes; the text does not say which code page they are in, and neither does the stream.
#include "kt/Export.h"

#include <string>
#include <string_view>

namespace kt {

enum class TFormFormat { Binary, Text, Unknown };

// Binary when the data starts with "TPF0" or a resource header; text when its first word is
// object, inherited or inline (after a BOM and whitespace).
KT_API TFormFormat DetectFormFormat(std::string_view data);

// The bare "TPF0" stream of a text form. Raises EParserError ("... on line N").
KT_API std::string ObjectTextToBinary(std::string_view text);

// The text form of a binary stream (bare or with its resource header). Raises EReadError for
// a malformed stream and EConvertError for a value that the text form cannot hold.
KT_API std::string ObjectBinaryToText(std::string_view data);

// The class name of the root of a binary stream (for the resource header's name).
KT_API std::string RootClassName(std::string_view stream);

} // namespace kt
