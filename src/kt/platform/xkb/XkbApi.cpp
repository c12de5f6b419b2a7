// No XkbApi.h macros here: this file names the real functions to find them.
#define KT_LATE_API_IMPLEMENTATION
#include "kt/platform/xkb/XkbApi.h"

namespace kt::lateapi {

KT_LATE_LOADER(Xkbcommon, XkbcommonApi, "libxkbcommon.so.0", KT_LATE_XKBCOMMON)

} // namespace kt::lateapi
