#pragma once
// The frame of a program's main block: runs it and turns what escapes into one line on stderr
// and exit code 1 ("SwitchDemo: no display: ..."), so start-up errors never crash.
#include "kt/Export.h"

#include <functional>

namespace kt {

KT_API int RunProgram(const char* programName, const std::function<void()>& body);

} // namespace kt
