#pragma once
// How the component model streams the graphics layer's values: colour and cursor names, the
// font's charset, pitch and style, and the published properties of TFont.
#include "classes/ClassBuilder.h"
#include "graphics/Color.h"
#include "graphics/Cursor.h"
#include "graphics/Font.h"

namespace kt {

const TTypeInfo& ColorTypeInfo();       // clBtnFace or a number
const TTypeInfo& CursorTypeInfo();      // crDefault or a number, 16 bits
const TTypeInfo& FontCharsetTypeInfo(); // DEFAULT_CHARSET or a number, 8 bits
const TTypeInfo& FontPitchTypeInfo();   // fpDefault, fpVariable, fpFixed
const TTypeInfo& FontStyleTypeInfo();   // fsBold, fsItalic, fsUnderline, fsStrikeOut
const TTypeInfo& FontStylesTypeInfo();  // set of TFontStyle

// TFont publishes Charset, Color, Height, Name, Pitch, Size (not stored) and Style.
template <> const TClassInfo& ForeignClassInfo<TFont>();

} // namespace kt
