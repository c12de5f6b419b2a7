#pragma once
// Conversion between the text form of a form stream ("object Form2: TForm2 ... end") and the
// binary stream, for any classes: the converter needs no class registry. Strings keep their
// bytes; the text does not say which code page they are in, and neither does the stream.
#include "kt/Export.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kt {

enum class TFormFormat { Binary, Text, Unknown };

// Binary when the data starts with "TPF0" or a resource header; text when its first word is
// object, inherited or inline (after a BOM and whitespace).
KT_API TFormFormat DetectFormFormat(std::string_view data);

// Takes a conversion's output in pieces, in order, so that it need not be held whole: beside
// the input, a conversion then holds little more than the largest value.
using TFormSink = std::function<void(std::string_view)>;

// The bare "TPF0" stream of a text form. Raises EParserError ("... on line N").
KT_API std::string ObjectTextToBinary(std::string_view text);
// The same handed to `sink`; on an error, what it was handed is no stream.
KT_API void ObjectTextToBinary(std::string_view text, const TFormSink& sink);

// The text form of a binary stream (bare or with its resource header). Raises EReadError for
// a malformed stream and EConvertError for what the text form cannot hold (an infinite float,
// a class or property name that is no identifier); both name the component path, the property
// and the offset in `data`.
KT_API std::string ObjectBinaryToText(std::string_view data);
KT_API void ObjectBinaryToText(std::string_view data, const TFormSink& sink);

struct KT_API TFormStreamSummary {
    std::string RootClass;
    std::string RootName;
    int Components = 0;
    size_t StreamBytes = 0; // without the resource header
};

// Reads a binary stream through as ObjectBinaryToText does, without writing the text: a value
// that the text form cannot hold is no error here. Raises EReadError as ObjectBinaryToText.
KT_API TFormStreamSummary CheckFormStream(std::string_view data);

// The class name of the root of a binary stream (for the resource header's name).
KT_API std::string RootClassName(std::string_view stream);

} // namespace kt
