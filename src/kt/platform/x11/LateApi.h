#pragma once
// The libraries that the X11 platform needs only for the keyboard, input methods and the
// monitors (xkbcommon itself is in kt/platform/xkb/XkbApi.h): loaded the first time one of
// their functions is called, not when the program starts, so that a first frame maps and
// relocates none of them. Files that call them include
// this instead of their headers; the names below then call through tables that fill on first
// use. A library that cannot be loaded raises an Exception that names it.
#include <xcb-imdkit/encoding.h>
#include <xcb-imdkit/imclient.h>
#include <xcb/randr.h>
// xkb.h names a member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include "kt/platform/LateLibrary.h"
#include "kt/platform/xkb/XkbApi.h"

// clang-format off
#define KT_LATE_XKBCOMMON_X11(X) \
    X(xkb_x11_get_core_keyboard_device_id) \
    X(xkb_x11_keymap_new_from_device) \
    X(xkb_x11_setup_xkb_extension) \
    X(xkb_x11_state_new_from_device)

#define KT_LATE_XCB_XKB(X) \
    X(xcb_xkb_per_client_flags) \
    X(xcb_xkb_select_events)

#define KT_LATE_IMDKIT(X) \
    X(xcb_compound_text_init) \
    X(xcb_compound_text_to_utf8) \
    X(xcb_xim_close) \
    X(xcb_xim_create) \
    X(xcb_xim_create_ic) \
    X(xcb_xim_create_nested_list) \
    X(xcb_xim_destroy) \
    X(xcb_xim_destroy_ic) \
    X(xcb_xim_filter_event) \
    X(xcb_xim_forward_event) \
    X(xcb_xim_get_encoding) \
    X(xcb_xim_open) \
    X(xcb_xim_set_ic_focus) \
    X(xcb_xim_set_ic_values) \
    X(xcb_xim_set_im_callback) \
    X(xcb_xim_set_use_compound_text) \
    X(xcb_xim_set_use_utf8_string) \
    X(xcb_xim_unset_ic_focus)

#define KT_LATE_RANDR(X) \
    X(xcb_randr_get_monitors) \
    X(xcb_randr_get_monitors_monitors_iterator) \
    X(xcb_randr_get_monitors_reply) \
    X(xcb_randr_id) \
    X(xcb_randr_monitor_info_next) \
    X(xcb_randr_query_version) \
    X(xcb_randr_query_version_reply)

// clang-format on

namespace kt::lateapi {

struct XkbcommonX11 {
    KT_LATE_XKBCOMMON_X11(KT_LATE_MEMBER)
};
struct XcbXkb {
    KT_LATE_XCB_XKB(KT_LATE_MEMBER)
};
struct Imdkit {
    KT_LATE_IMDKIT(KT_LATE_MEMBER)
};
struct Randr {
    KT_LATE_RANDR(KT_LATE_MEMBER)
};

const XkbcommonX11& XkbcommonX11Api(); // libxkbcommon-x11.so.0
const XcbXkb& XcbXkbApi();             // libxcb-xkb.so.1
const Imdkit& ImdkitApi();             // libxcb-imdkit.so.1
const Randr& RandrApi();               // libxcb-randr.so.0

} // namespace kt::lateapi

#ifndef KT_LATE_API_IMPLEMENTATION
// clang-format off
#define xkb_x11_get_core_keyboard_device_id (*::kt::lateapi::XkbcommonX11Api().xkb_x11_get_core_keyboard_device_id)
#define xkb_x11_keymap_new_from_device (::kt::lateapi::XkbcommonX11Api().xkb_x11_keymap_new_from_device)
#define xkb_x11_setup_xkb_extension (::kt::lateapi::XkbcommonX11Api().xkb_x11_setup_xkb_extension)
#define xkb_x11_state_new_from_device (::kt::lateapi::XkbcommonX11Api().xkb_x11_state_new_from_device)
#define xcb_xkb_per_client_flags (::kt::lateapi::XcbXkbApi().xcb_xkb_per_client_flags)
#define xcb_xkb_select_events (::kt::lateapi::XcbXkbApi().xcb_xkb_select_events)
#define xcb_compound_text_init (::kt::lateapi::ImdkitApi().xcb_compound_text_init)
#define xcb_compound_text_to_utf8 (::kt::lateapi::ImdkitApi().xcb_compound_text_to_utf8)
#define xcb_xim_close (::kt::lateapi::ImdkitApi().xcb_xim_close)
#define xcb_xim_create (::kt::lateapi::ImdkitApi().xcb_xim_create)
#define xcb_xim_create_ic (::kt::lateapi::ImdkitApi().xcb_xim_create_ic)
#define xcb_xim_create_nested_list (::kt::lateapi::ImdkitApi().xcb_xim_create_nested_list)
#define xcb_xim_destroy (::kt::lateapi::ImdkitApi().xcb_xim_destroy)
#define xcb_xim_destroy_ic (::kt::lateapi::ImdkitApi().xcb_xim_destroy_ic)
#define xcb_xim_filter_event (::kt::lateapi::ImdkitApi().xcb_xim_filter_event)
#define xcb_xim_forward_event (::kt::lateapi::ImdkitApi().xcb_xim_forward_event)
#define xcb_xim_get_encoding (::kt::lateapi::ImdkitApi().xcb_xim_get_encoding)
#define xcb_xim_open (::kt::lateapi::ImdkitApi().xcb_xim_open)
#define xcb_xim_set_ic_focus (::kt::lateapi::ImdkitApi().xcb_xim_set_ic_focus)
#define xcb_xim_set_ic_values (::kt::lateapi::ImdkitApi().xcb_xim_set_ic_values)
#define xcb_xim_set_im_callback (::kt::lateapi::ImdkitApi().xcb_xim_set_im_callback)
#define xcb_xim_set_use_compound_text (::kt::lateapi::ImdkitApi().xcb_xim_set_use_compound_text)
#define xcb_xim_set_use_utf8_string (::kt::lateapi::ImdkitApi().xcb_xim_set_use_utf8_string)
#define xcb_xim_unset_ic_focus (::kt::lateapi::ImdkitApi().xcb_xim_unset_ic_focus)
#define xcb_randr_get_monitors (::kt::lateapi::RandrApi().xcb_randr_get_monitors)
#define xcb_randr_get_monitors_monitors_iterator (::kt::lateapi::RandrApi().xcb_randr_get_monitors_monitors_iterator)
#define xcb_randr_get_monitors_reply (::kt::lateapi::RandrApi().xcb_randr_get_monitors_reply)
#define xcb_randr_id (*::kt::lateapi::RandrApi().xcb_randr_id)
#define xcb_randr_monitor_info_next (::kt::lateapi::RandrApi().xcb_randr_monitor_info_next)
#define xcb_randr_query_version (::kt::lateapi::RandrApi().xcb_randr_query_version)
#define xcb_randr_query_version_reply (::kt::lateapi::RandrApi().xcb_randr_query_version_reply)
// clang-format on
#endif
