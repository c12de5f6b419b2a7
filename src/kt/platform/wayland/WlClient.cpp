#include "kt/platform/wayland/WlClient.h"

namespace kt::lateapi {

// The macros of WlClient.h would rename the members the loader fills.
#undef wl_display_cancel_read
#undef wl_display_connect
#undef wl_display_disconnect
#undef wl_display_dispatch_pending
#undef wl_display_flush
#undef wl_display_get_fd
#undef wl_display_prepare_read
#undef wl_display_read_events
#undef wl_display_roundtrip
#undef wl_proxy_add_listener
#undef wl_proxy_destroy
#undef wl_proxy_get_user_data
#undef wl_proxy_get_version
#undef wl_proxy_marshal_flags
#undef wl_proxy_set_user_data

KT_LATE_LOADER(WaylandClient, WaylandClientApi, "libwayland-client.so.0", KT_LATE_WAYLAND_CLIENT)

} // namespace kt::lateapi
