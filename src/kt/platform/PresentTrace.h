#pragma once
// Timing of what a real platform puts on screen, for measuring start-up and input latency.
// Off unless KT_TRACE=1; then each present prints one line to stderr:
//
//   kt-trace: present 1 at 31.85 ms after start, 24.10 ms CPU: 406x225+0+0
//   kt-trace: present 2 at 0.41 ms after input: 40x70+24+40 241x21+82+168
//
// "after start" counts from KT_TRACE_T0 (CLOCK_MONOTONIC nanoseconds taken just before exec by
// the launcher) or, without it, from the kernel's start time of the process (10 ms ticks).
// The CPU time is the whole process's (user plus system, ended threads included) until then.
// "after input" counts from the arrival of the newest input event not yet followed by a present.
// Before the first present's line come the phases of the start-up that reached TracePhase, and
// after it the peak memory until then:
//
//   kt-trace: phase main at 1.20 ms
//   kt-trace: memory at present 1: 4420 kB peak resident
//
// With KT_TRACE_SMAPS=FILE as well, the first present copies /proc/self/smaps to FILE: what
// each mapping has resident then.
#include "kt/Export.h"
#include "kt/platform/Platform.h"

#include <cstdint>
#include <span>

namespace kt {

// Notes that the start-up has reached `phase` (a string that lives for the program); costs one
// clock read, whether the trace is on or not, and nothing after the first present.
KT_API void TracePhase(const char* phase);

class KT_API PresentTrace {
public:
    PresentTrace();

    bool Enabled() const { return m_enabled; }
    // An input event (mouse button, key, text) has just come from the window system.
    void InputArrived();
    // The given rectangles have just reached the screen.
    void Presented(std::span<const PlatformRect> rects);

private:
    bool m_enabled = false;
    int64_t m_startNs = 0;  // process start, CLOCK_MONOTONIC
    int64_t m_inputNs = -1; // newest input not yet presented, or -1
    int m_presents = 0;
};

} // namespace kt
