#pragma once
// Keycodes found through the core protocol's keyboard mapping: for the few keys of a dialog,
// without a keymap library.
#include "kt/platform/x11/XcbConnection.h"

#include <initializer_list>
#include <vector>
#include <xcb/xcb.h>

namespace kt {

// The keycodes that give any of `keysyms` in any of their columns, asked of the server now.
std::vector<xcb_keycode_t> KeycodesOf(XcbConnection& connection,
                                      std::initializer_list<xcb_keysym_t> keysyms);

} // namespace kt
