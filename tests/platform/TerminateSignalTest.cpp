// The X11 platform's handlers of SIGINT and SIGTERM: taken only where the signal is not ignored.
#include "kt/platform/TerminateSignal.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace kt;

namespace {

volatile sig_atomic_t g_caught = 0;

extern "C" void Catch(int) {
    g_caught = 1;
}

void (*Disposition(int signal))(int) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

} // namespace

TEST(TerminateSignal, AnIgnoredSignalStaysIgnoredAndADefaultOneIsTakenAndGivenBack) {
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);

        // Ignored at start, as for a job started with `&` from a script.
        std::signal(signal, SIG_IGN);
        g_caught = 0;
        {
            TerminateSignal taken(signal, Catch);
            EXPECT_FALSE(taken.Installed());
            EXPECT_EQ(Disposition(signal), SIG_IGN);
            std::raise(signal); // ignored: the test goes on
            EXPECT_EQ(g_caught, 0);
        }
        EXPECT_EQ(Disposition(signal), SIG_IGN);

        std::signal(signal, SIG_DFL);
        {
            TerminateSignal taken(signal, Catch);
            EXPECT_TRUE(taken.Installed());
            EXPECT_EQ(Disposition(signal), &Catch);
            std::raise(signal);
            EXPECT_EQ(g_caught, 1);
        }
        EXPECT_EQ(Disposition(signal), SIG_DFL);

        sigaction(signal, &before, nullptr);
    }
}
