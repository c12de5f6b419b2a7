#pragma once
// The end of a program whose X server went away: both X11-based platforms come here.

namespace kt {

// Says "<program>: lost the connection to the X server" on stderr and ends the process with
// exit code 1. Async-signal-safe: it may run inside Xlib's I/O error handler.
[[noreturn]] void ExitOnLostXConnection();

} // namespace kt
