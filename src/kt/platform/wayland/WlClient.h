#pragma once
// libwayland-client, loaded when the Wayland platform starts rather than linked, so that a
// program on X11 maps neither it nor libffi. Files of this folder include this instead of
// <wayland-client.h>, and before any generated protocol header: the names below then call
// through a table that fills on first use. The core interfaces (wl_surface_interface...) are
// our own hidden copies, made from wayland.xml; libwayland compares interfaces by name, so they
// stand for its own.
#ifdef WAYLAND_CLIENT_PROTOCOL_H
#error "include kt/platform/wayland/WlClient.h before any Wayland protocol header"
#endif
#include <wayland-client-core.h>

#include "kt/platform/LateLibrary.h"

// clang-format off
#define KT_LATE_WAYLAND_CLIENT(X) \
    X(wl_display_cancel_read) \
    X(wl_display_connect) \
    X(wl_display_disconnect) \
    X(wl_display_dispatch_pending) \
    X(wl_display_flush) \
    X(wl_display_get_fd) \
    X(wl_display_prepare_read) \
    X(wl_display_read_events) \
    X(wl_display_roundtrip) \
    X(wl_proxy_add_listener) \
    X(wl_proxy_destroy) \
    X(wl_proxy_get_user_data) \
    X(wl_proxy_get_version) \
    X(wl_proxy_marshal_flags) \
    X(wl_proxy_set_user_data)
// clang-format on

namespace kt::lateapi {

struct WaylandClient {
    KT_LATE_WAYLAND_CLIENT(KT_LATE_MEMBER)
};

const WaylandClient& WaylandClientApi(); // libwayland-client.so.0

} // namespace kt::lateapi

// A name inside its own expansion is not expanded again: the member keeps it.
#define KT_LATE_WAYLAND_CALL(f) (::kt::lateapi::WaylandClientApi().f)
#define wl_display_cancel_read KT_LATE_WAYLAND_CALL(wl_display_cancel_read)
#define wl_display_connect KT_LATE_WAYLAND_CALL(wl_display_connect)
#define wl_display_disconnect KT_LATE_WAYLAND_CALL(wl_display_disconnect)
#define wl_display_dispatch_pending KT_LATE_WAYLAND_CALL(wl_display_dispatch_pending)
#define wl_display_flush KT_LATE_WAYLAND_CALL(wl_display_flush)
#define wl_display_get_fd KT_LATE_WAYLAND_CALL(wl_display_get_fd)
#define wl_display_prepare_read KT_LATE_WAYLAND_CALL(wl_display_prepare_read)
#define wl_display_read_events KT_LATE_WAYLAND_CALL(wl_display_read_events)
#define wl_display_roundtrip KT_LATE_WAYLAND_CALL(wl_display_roundtrip)
#define wl_proxy_add_listener KT_LATE_WAYLAND_CALL(wl_proxy_add_listener)
#define wl_proxy_destroy KT_LATE_WAYLAND_CALL(wl_proxy_destroy)
#define wl_proxy_get_user_data KT_LATE_WAYLAND_CALL(wl_proxy_get_user_data)
#define wl_proxy_get_version KT_LATE_WAYLAND_CALL(wl_proxy_get_version)
#define wl_proxy_marshal_flags KT_LATE_WAYLAND_CALL(wl_proxy_marshal_flags)
#define wl_proxy_set_user_data KT_LATE_WAYLAND_CALL(wl_proxy_set_user_data)

#include <wayland-client-protocol.h>
