#pragma once
// A handler for one terminating signal (SIGINT, SIGTERM) for as long as this object lives,
// and the disposition before it restored after. A signal ignored when the program started (a
// job started with `&` from a script has SIGINT and SIGQUIT ignored) stays ignored: the signal
// is meant for the script, not for this program.
#include "kt/Export.h"

#include <csignal>

namespace kt {

class KT_API TerminateSignal {
public:
    TerminateSignal(int signal, void (*handler)(int));
    ~TerminateSignal();
    TerminateSignal(const TerminateSignal&) = delete;
    TerminateSignal& operator=(const TerminateSignal&) = delete;

    bool Installed() const { return m_installed; }

private:
    int m_signal;
    bool m_installed = false;
    struct sigaction m_old {};
};

} // namespace kt
