#pragma once
// How a fuzz target reports a finding: one line on stderr, then an abort, which libFuzzer
// records as a crash and keeps the input for.
#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void Finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}
