/*
 * Runs a program body and returns 0, or 1 after printing the message of an escaping Exception or
 * std::exception; anything else thrown passes on to the caller.
 */
#include "kt/forms/Program.h"

#include "kt/platform/PresentTrace.h"
#include "kt/sysutils/SysUtils.h"

#include <cstdio>

namespace kt {

int RunProgram(const char* programName, const std::function<void()>& body) {
    TracePhase("main");
    try {
        body();
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", programName, e.Message().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", programName, e.what());
    }
    return 1;
}

} // namespace kt
