// traced-launch PROGRAM [ARGS...]: runs PROGRAM with KT_TRACE=1 and KT_TRACE_T0 set to the
// monotonic clock just before exec, so that its trace counts start-up from the very exec.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: traced-launch PROGRAM [ARGS...]\n");
        return 2;
    }
    setenv("KT_TRACE", "1", 1);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const long long ns = (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
    setenv("KT_TRACE_T0", std::to_string(ns).c_str(), 1);
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "traced-launch: cannot run %s\n", argv[1]);
    return 127;
}
