#pragma once
// How the component model streams the graphics layer's values: colour and cursor names, the
// font's charset, pitch and style, pen and brush styles, the published properties of TFont,
// TPen and TBrush, and the icon file that TIcon streams.
#include "classes/ClassBuilder.h"
#include "graphics/Color.h"
#include "graphics/Cursor.h"
#include "graphics/Font.h"
#include "graphics/Icon.h"
#include "graphics/PenBrush.h"

namespace kt {

const TTypeInfo& ColorTypeInfo();       // clBtnFace or a number
const TTypeInfo& CursorTypeInfo();      // crDefault or a number, 16 bits
const TTypeInfo& FontCharsetTypeInfo(); // DEFAULT_CHARSET or a number, 8 bits
const TTypeInfo& FontPitchTypeInfo();   // fpDefault, fpVariable, fpFixed
const TTypeInfo& FontStyleTypeInfo();   // fsBold, fsItalic, fsUnderline, fsStrikeOut
const TTypeInfo& FontStylesTypeInfo();  // set of TFontStyle
const TTypeInfo& PenStyleTypeInfo();    // psSolid, psDash, ..., psClear, psInsideFrame
const TTypeInfo& BrushStyleTypeInfo();  // bsSolid, bsClear, bsHorizontal, ..., bsDiagCross

// TFont publishes Charset, Color, Height, Name, Pitch, Size (not stored) and Style.
template <> const TClassInfo& ForeignClassInfo<TFont>();
// TPen publishes Color, Style and Width; TBrush Color and Style.
template <> const TClassInfo& ForeignClassInfo<TPen>();
template <> const TClassInfo& ForeignClassInfo<TBrush>();
// TIcon publishes nothing and streams "Data", the bytes of its .ico file, when it holds images.
// Reading also takes the bytes after a 4-byte length that some form files put in front.
template <> const TClassInfo& ForeignClassInfo<TIcon>();

} // namespace kt
