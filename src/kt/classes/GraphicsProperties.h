#pragma once
// How the component model streams the graphics layer's values: colour and cursor names, the
// font's charset, pitch and style, pen and brush styles, the published properties of TFont,
// TPen and TBrush, and the icon file that TIcon streams.
#include "kt/Export.h"
#include "kt/classes/ClassBuilder.h"
#include "kt/graphics/Color.h"
#include "kt/graphics/Cursor.h"
#include "kt/graphics/Font.h"
#include "kt/graphics/Icon.h"
#include "kt/graphics/PenBrush.h"

namespace kt {

KT_API const TTypeInfo& ColorTypeInfo();       // clBtnFace or a number
KT_API const TTypeInfo& CursorTypeInfo();      // crDefault or a number, 16 bits
KT_API const TTypeInfo& FontCharsetTypeInfo(); // DEFAULT_CHARSET or a number, 8 bits
KT_API const TTypeInfo& FontPitchTypeInfo();   // fpDefault, fpVariable, fpFixed
KT_API const TTypeInfo& FontStyleTypeInfo();   // fsBold, fsItalic, fsUnderline, fsStrikeOut
KT_API const TTypeInfo& FontStylesTypeInfo();  // set of TFontStyle
KT_API const TTypeInfo& PenStyleTypeInfo();    // psSolid, psDash, ..., psClear, psInsideFrame
KT_API const TTypeInfo& BrushStyleTypeInfo();  // bsSolid, bsClear, bsHorizontal, ..., bsDiagCross

// TFont publishes Charset, Color, Height, Name, Pitch, Size (not stored) and Style.
template <> KT_API const TClassInfo& ForeignClassInfo<TFont>();
// TPen publishes Color, Style and Width; TBrush Color and Style.
template <> KT_API const TClassInfo& ForeignClassInfo<TPen>();
template <> KT_API const TClassInfo& ForeignClassInfo<TBrush>();
// TIcon publishes nothing and streams "Data", the bytes of its .ico file, when it holds images.
// Reading also takes the bytes after a 4-byte length that some form files put in front.
template <> KT_API const TClassInfo& ForeignClassInfo<TIcon>();

} // namespace kt
