#pragma once
// X keysyms to the virtual keys every platform reports.
#include <cstdint>
#include <string_view>

namespace kt {

// `keysym` is what the key gives at the first shift level of the layout in use, the symbol it
// shows unshifted (so Shift+1 is still the key 1), and `numLock` whether NumLock is on: the
// keypad then gives its digits, otherwise its navigation keys. 0 for a key the layers above do
// not know; a letter of another script is one of them, as on the SDL platform.
uint16_t KeysymToVirtualKey(uint32_t keysym, bool numLock);

// The digit key of the number row that XKB names `keyName` (AE01 to AE10), as SDL reports it
// whatever it types (AZERTY layouts put & é " ' ( on it); 0 for other keys.
uint16_t NumberRowKey(std::string_view keyName);

} // namespace kt
