/*
 * Reads the old disposition before replacing it, so the destructor can put back exactly that.
 */
#include "kt/platform/TerminateSignal.h"

namespace kt {

TerminateSignal::TerminateSignal(int signal, void (*handler)(int)) : m_signal(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    if (sigaction(m_signal, nullptr, &m_old) != 0 || m_old.sa_handler == SIG_IGN)
        return;
    m_installed = sigaction(m_signal, &action, nullptr) == 0;
}

TerminateSignal::~TerminateSignal() {
    if (m_installed)
        sigaction(m_signal, &m_old, nullptr);
}

} // namespace kt
