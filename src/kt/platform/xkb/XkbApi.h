/*
 * One list, KT_LATE_XKBCOMMON, supplies both the members of the function table here and the loader
 * in XkbApi.cpp. The defines at the end turn a plain call such as xkb_state_new(keymap) into a
 * fetch of the table through XkbcommonApi() and a call through the member of that name. With
 * KT_LATE_API_IMPLEMENTATION defined before the include, the names stay those of the library. A
 * new function needs a list entry and a define: without the entry its member does not exist, and
 * without the define callers name the library's own function directly.
 */
#pragma once
// xkbcommon, loaded the first time one of its functions is called (LateLibrary.h): the keyboard
// of every platform that reads XKB keymaps (X11, Wayland) needs it only at the first key. Files
// that call it include this instead of its headers; the names below then call through the table.
#include "kt/platform/LateLibrary.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

// clang-format off
#define KT_LATE_XKBCOMMON(X) \
    X(xkb_compose_state_feed) \
    X(xkb_compose_state_get_one_sym) \
    X(xkb_compose_state_get_status) \
    X(xkb_compose_state_get_utf8) \
    X(xkb_compose_state_new) \
    X(xkb_compose_state_reset) \
    X(xkb_compose_state_unref) \
    X(xkb_compose_table_new_from_locale) \
    X(xkb_compose_table_unref) \
    X(xkb_context_get_log_level) \
    X(xkb_context_new) \
    X(xkb_context_set_log_level) \
    X(xkb_context_unref) \
    X(xkb_keymap_key_get_name) \
    X(xkb_keymap_key_get_syms_by_level) \
    X(xkb_keymap_key_repeats) \
    X(xkb_keymap_new_from_names) \
    X(xkb_keymap_new_from_string) \
    X(xkb_keymap_unref) \
    X(xkb_keysym_to_utf8) \
    X(xkb_state_get_keymap) \
    X(xkb_state_key_get_layout) \
    X(xkb_state_key_get_one_sym) \
    X(xkb_state_key_get_utf8) \
    X(xkb_state_new) \
    X(xkb_state_serialize_layout) \
    X(xkb_state_serialize_mods) \
    X(xkb_state_unref) \
    X(xkb_state_update_mask)

// clang-format on

namespace kt::lateapi {

// Filled from the list, so a function is added there and not here. It has to stand before the
// defines below, which could otherwise rewrite the member names.
struct Xkbcommon {
    KT_LATE_XKBCOMMON(KT_LATE_MEMBER)
};

// Every redirected name goes through this accessor, at each use, so callers need no set-up call of
// their own before the first xkbcommon function.
const Xkbcommon& XkbcommonApi(); // libxkbcommon.so.0

} // namespace kt::lateapi

#ifndef KT_LATE_API_IMPLEMENTATION
// clang-format off
#define xkb_compose_state_feed (::kt::lateapi::XkbcommonApi().xkb_compose_state_feed)
// A macro is not expanded again inside its own expansion, so the name after the dot stays the
// member's. Taking no parameters, it replaces the bare name, and the caller's argument list simply
// follows the closing parenthesis.
#define xkb_compose_state_get_one_sym (::kt::lateapi::XkbcommonApi().xkb_compose_state_get_one_sym)
#define xkb_compose_state_get_status (::kt::lateapi::XkbcommonApi().xkb_compose_state_get_status)
#define xkb_compose_state_get_utf8 (::kt::lateapi::XkbcommonApi().xkb_compose_state_get_utf8)
#define xkb_compose_state_new (::kt::lateapi::XkbcommonApi().xkb_compose_state_new)
#define xkb_compose_state_reset (::kt::lateapi::XkbcommonApi().xkb_compose_state_reset)
#define xkb_compose_state_unref (::kt::lateapi::XkbcommonApi().xkb_compose_state_unref)
#define xkb_compose_table_new_from_locale (::kt::lateapi::XkbcommonApi().xkb_compose_table_new_from_locale)
#define xkb_compose_table_unref (::kt::lateapi::XkbcommonApi().xkb_compose_table_unref)
#define xkb_context_get_log_level (::kt::lateapi::XkbcommonApi().xkb_context_get_log_level)
#define xkb_context_new (::kt::lateapi::XkbcommonApi().xkb_context_new)
#define xkb_context_set_log_level (::kt::lateapi::XkbcommonApi().xkb_context_set_log_level)
#define xkb_context_unref (::kt::lateapi::XkbcommonApi().xkb_context_unref)
#define xkb_keymap_key_get_name (::kt::lateapi::XkbcommonApi().xkb_keymap_key_get_name)
#define xkb_keymap_key_get_syms_by_level (::kt::lateapi::XkbcommonApi().xkb_keymap_key_get_syms_by_level)
#define xkb_keymap_new_from_names (::kt::lateapi::XkbcommonApi().xkb_keymap_new_from_names)
#define xkb_keymap_unref (::kt::lateapi::XkbcommonApi().xkb_keymap_unref)
#define xkb_keysym_to_utf8 (::kt::lateapi::XkbcommonApi().xkb_keysym_to_utf8)
#define xkb_state_get_keymap (::kt::lateapi::XkbcommonApi().xkb_state_get_keymap)
#define xkb_state_key_get_layout (::kt::lateapi::XkbcommonApi().xkb_state_key_get_layout)
#define xkb_state_key_get_one_sym (::kt::lateapi::XkbcommonApi().xkb_state_key_get_one_sym)
#define xkb_state_key_get_utf8 (::kt::lateapi::XkbcommonApi().xkb_state_key_get_utf8)
#define xkb_state_new (::kt::lateapi::XkbcommonApi().xkb_state_new)
#define xkb_state_serialize_layout (::kt::lateapi::XkbcommonApi().xkb_state_serialize_layout)
#define xkb_state_serialize_mods (::kt::lateapi::XkbcommonApi().xkb_state_serialize_mods)
#define xkb_state_unref (::kt::lateapi::XkbcommonApi().xkb_state_unref)
#define xkb_state_update_mask (::kt::lateapi::XkbcommonApi().xkb_state_update_mask)
// The order here need not follow the list: each define finds its member by name.
#define xkb_keymap_new_from_string (::kt::lateapi::XkbcommonApi().xkb_keymap_new_from_string)
#define xkb_keymap_key_repeats (::kt::lateapi::XkbcommonApi().xkb_keymap_key_repeats)
// clang-format on
#endif
