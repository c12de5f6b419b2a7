#pragma once
// Window messages as the controls send and answer them, with their parameters packed the way
// handlers expect:
// - mouse messages: WParam holds the kMod* bits (shift state), LParam the client point,
//   x in the low 16 bits and y in the high 16 bits, each as a signed 16-bit value;
// - WM_KEYDOWN / WM_KEYUP: WParam the VK_ code, LParam the kMod* bits;
// - WM_CHAR: WParam the character (one byte of UTF-8), LParam the kMod* bits;
// - WM_MOUSEWHEEL / WM_MOUSEHWHEEL: WParam the kMod* bits in the low 16 bits and the wheel's
//   turn (kWheelDelta a notch, signed 16 bits) in the high 16, LParam the pointer on the screen;
//   Result 1 when the control took the turn;
// - WM_SIZE: LParam the new client width (low half) and height (high half);
// - WM_GETDLGCODE: Result gets the DLGC_* flags of the keys the control wants for itself;
// - WM_DPICHANGED: to a top-level control whose screen changed resolution, WParam the new pixels
//   per inch across (low half) and down (high half).
#include "kt/Export.h"
#include "kt/platform/VirtualKeys.h"

#include <cstdint>

namespace kt {

struct KT_API TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_CANCELMODE = 0x001F;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_CONTEXTMENU = 0x007B;
constexpr uint32_t WM_GETDLGCODE = 0x0087;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;
constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
constexpr uint32_t WM_DPICHANGED = 0x02E0;
constexpr uint32_t WM_CUT = 0x0300;
constexpr uint32_t WM_COPY = 0x0301;
constexpr uint32_t WM_PASTE = 0x0302;
constexpr uint32_t WM_USER = 0x0400;

// The toolkit's own notifications.
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_MOUSEENTER = CM_BASE + 19; // the pointer came over the control
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20; // the pointer left it (or it went away)
// The top-level window became active (WParam 1) or inactive (WParam 0); sent to the focused
// control, which keeps the focus meanwhile.
constexpr uint32_t CM_WINDOWACTIVE = CM_BASE + 80;

constexpr intptr_t DLGC_WANTARROWS = 0x0001;
constexpr intptr_t DLGC_WANTTAB = 0x0002;
constexpr intptr_t DLGC_WANTALLKEYS = 0x0004;
constexpr intptr_t DLGC_WANTMESSAGE = 0x0004;
constexpr intptr_t DLGC_HASSETSEL = 0x0008;
constexpr intptr_t DLGC_WANTCHARS = 0x0080;
constexpr intptr_t DLGC_BUTTON = 0x2000;

// Two 16-bit halves, each taken modulo 65536.
constexpr intptr_t MakeLParam(int low, int high) {
    return intptr_t((uint32_t(uint16_t(high)) << 16) | uint16_t(low));
}
constexpr int LParamX(intptr_t lParam) {
    return int16_t(uint16_t(lParam & 0xFFFF));
}
constexpr int LParamY(intptr_t lParam) {
    return int16_t(uint16_t((lParam >> 16) & 0xFFFF));
}

constexpr uintptr_t MakeWheelWParam(uint16_t modifiers, int delta) {
    return uintptr_t((uint32_t(uint16_t(int16_t(delta))) << 16) | modifiers);
}
constexpr int WheelWParamDelta(uintptr_t wParam) {
    return int16_t(uint16_t((wParam >> 16) & 0xFFFF));
}

} // namespace kt
