#pragma once
// The small value types of the controls: shift state, mouse buttons, control style, and the
// event signatures that controls raise and form streams bind by name.
#include "kt/Export.h"
#include "kt/classes/NotifyEvent.h"
#include "kt/classes/Set.h"
#include "kt/graphics/Types.h"

#include <cstdint>

namespace kt {

// Same order as the kMod* bits of the platform, so a platform modifier set converts by value.
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

enum TControlStyleItem : uint8_t {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
};
using TControlStyle = TSet<TControlStyleItem>;

enum THelpType : uint8_t { htKeyword, htContext };

// Where a control stays when its parent changes size (TWinControl::AlignControls).
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
// The edges an aligned control keeps to: [akLeft, akTop, akRight] for alTop, and so on;
// [akLeft, akTop] for alNone and alCustom.
KT_API TAnchors AnchorsOfAlign(TAlign align);

using TTabOrder = int32_t; // wide enough for any number of windowed children

using TMouseEvent = TMethodEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TMethodEvent<TObject*, TShiftState, int, int>;
// Key is the VK_ code, passed by reference: a handler that sets it to 0 swallows the key.
using TKeyEvent = TMethodEvent<TObject*, uint16_t&, TShiftState>;
using TKeyPressEvent = TMethodEvent<TObject*, char&>;
// The wheel: WheelDelta in wheel units (120 a notch, positive away from the user or to the
// right), MousePos the pointer on the screen; set Handled when the turn was used.
using TMouseWheelEvent = TMethodEvent<TObject*, TShiftState, int, TPoint, bool&>;
// One whole notch up or down.
using TMouseWheelUpDownEvent = TMethodEvent<TObject*, TShiftState, TPoint, bool&>;
// MousePos is in client coordinates, or (-1, -1) when the menu key asked; set Handled to keep
// the control's popup menu from coming up.
using TContextPopupEvent = TMethodEvent<TObject*, TPoint, bool&>;

} // namespace kt
