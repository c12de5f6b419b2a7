#pragma once
// How the component model streams the graphics layer's values: colour and cursor names, the
// font's charset, pitch and style, and the published properties of TFont.
#include "kt/Export.h"
#include "kt/classes/ClassBuilder.h"
#include "kt/graphics/Color.h"
#include "kt/graphics/Cursor.h"
#include "kt/graphics/Font.h"

namespace kt {

KT_API const TTypeInfo& ColorTypeInfo();       // clBtnFace or a number
KT_API const TTypeInfo& CursorTypeInfo();      // crDefault or a number, 16 bits
KT_API const TTypeInfo& FontCharsetTypeInfo(); // DEFAULT_CHARSET or a number, 8 bits
KT_API const TTypeInfo& FontPitchTypeInfo();   // fpDefault, fpVariable, fpFixed
KT_API const TTypeInfo& FontStyleTypeInfo();   // fsBold, fsItalic, fsUnderline, fsStrikeOut
KT_API const TTypeInfo& FontStylesTypeInfo();  // set of TFontStyle

// TFont publishes Charset, Color, Height, Name, Pitch, Size (not stored) and Style.
template <> KT_API const TClassInfo& ForeignClassInfo<TFont>();

} // namespace kt
