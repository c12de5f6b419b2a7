// No LateApi.h macros here: this file names the real functions to find them.
#define KT_LATE_API_IMPLEMENTATION
#include "kt/platform/x11/LateApi.h"

namespace kt::lateapi {

// Each table is filled on its first use, from its library; a missing function is an error.
KT_LATE_LOADER(XkbcommonX11, XkbcommonX11Api, "libxkbcommon-x11.so.0", KT_LATE_XKBCOMMON_X11)
KT_LATE_LOADER(XcbXkb, XcbXkbApi, "libxcb-xkb.so.1", KT_LATE_XCB_XKB)
KT_LATE_LOADER(Imdkit, ImdkitApi, "libxcb-imdkit.so.1", KT_LATE_IMDKIT)
KT_LATE_LOADER(Randr, RandrApi, "libxcb-randr.so.0", KT_LATE_RANDR)

} // namespace kt::lateapi
