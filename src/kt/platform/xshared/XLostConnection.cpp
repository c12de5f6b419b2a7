#include "kt/platform/xshared/XLostConnection.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kt {

void ExitOnLostXConnection() {
    const char* name = program_invocation_short_name;
    const char message[] = ": lost the connection to the X server\n";
    (void)!write(STDERR_FILENO, name, std::strlen(name));
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    // Not exit(): the connection is broken, and destructors would only try to talk over it.
    _exit(1);
}

} // namespace kt
