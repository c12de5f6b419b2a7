#include "kt/platform/x11/XcbCoreKeys.h"

#include <algorithm>
#include <cstdlib>

namespace kt {

std::vector<xcb_keycode_t> KeycodesOf(XcbConnection& connection,
                                      std::initializer_list<xcb_keysym_t> keysyms) {
    xcb_connection_t* c = connection.Get();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    const XcbReply<xcb_get_keyboard_mapping_reply_t> mapping{xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count)), nullptr)};
    std::vector<xcb_keycode_t> keycodes;
    if (!mapping)
        return keycodes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    for (int key = 0; perKey > 0 && (key + 1) * perKey <= length; ++key) {
        const xcb_keysym_t* row = syms + key * perKey;
        if (std::any_of(row, row + perKey, [&](xcb_keysym_t s) {
                return std::find(keysyms.begin(), keysyms.end(), s) != keysyms.end();
            }))
            keycodes.push_back(xcb_keycode_t(first + key));
    }
    return keycodes;
}

} // namespace kt
