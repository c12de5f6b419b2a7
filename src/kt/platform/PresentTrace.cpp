#include "kt/platform/PresentTrace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace kt {

namespace {

int64_t Now(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The process start from /proc/self/stat (field 22, clock ticks since boot), moved onto
// CLOCK_MONOTONIC through the current distance between the boot clock and the monotonic one.
int64_t KernelStartNs() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return Now(CLOCK_MONOTONIC);
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name may hold spaces; the fields after it start past the last ')'.
    const char* p = std::strrchr(buf, ')');
    unsigned long long ticks = 0;
    if (!p ||
        std::sscanf(p + 1,
                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d "
                    "%*d %llu",
                    &ticks) != 1)
        return Now(CLOCK_MONOTONIC);
    const int64_t perSecond = sysconf(_SC_CLK_TCK);
    const int64_t bootNs = int64_t(ticks) * (1000000000 / perSecond);
    return Now(CLOCK_MONOTONIC) - (Now(CLOCK_BOOTTIME) - bootNs);
}

// User plus system time of the whole process, threads that have ended included.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Phase {
    const char* Name;
    int64_t Ns;
};
constexpr int kMaxPhases = 16;
Phase g_phases[kMaxPhases];
int g_phaseCount = 0;
bool g_phasesDone = false;

// The peak resident set so far, from /proc/self/status; -1 where there is none.
long PeakResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// Copies /proc/self/smaps to `path`; a trace's aid, so failures pass silently.
void CopySmaps(const char* path) {
    FILE* in = std::fopen("/proc/self/smaps", "r");
    if (!in)
        return;
    if (FILE* out = std::fopen(path, "w")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
            std::fwrite(buf, 1, n, out);
        std::fclose(out);
    }
    std::fclose(in);
}

// The first thing of ours to run: what exec and the dynamic loader took shows as its time.
__attribute__((constructor(101))) void MarkLoaded() {
    TracePhase("loaded");
}

} // namespace

void TracePhase(const char* phase) {
    if (!g_phasesDone && g_phaseCount < kMaxPhases)
        g_phases[g_phaseCount++] = {phase, Now(CLOCK_MONOTONIC)};
}

PresentTrace::PresentTrace() {
    const char* flag = std::getenv("KT_TRACE");
    m_enabled = flag && std::strcmp(flag, "1") == 0;
    if (!m_enabled)
        return;
    const char* t0 = std::getenv("KT_TRACE_T0");
    m_startNs = t0 && *t0 ? std::strtoll(t0, nullptr, 10) : KernelStartNs();
}

void PresentTrace::InputArrived() {
    if (m_enabled)
        m_inputNs = Now(CLOCK_MONOTONIC);
}

void PresentTrace::Presented(std::span<const PlatformRect> rects) {
    if (!m_enabled)
        return;
    const int64_t now = Now(CLOCK_MONOTONIC);
    ++m_presents;
    std::string line = "kt-trace: present " + std::to_string(m_presents);
    char when[64];
    if (m_presents == 1)
        std::snprintf(when, sizeof when,
                      " at %.2f ms after start, %.2f ms CPU:", double(now - m_startNs) / 1e6,
                      ProcessCpuMs());
    else if (m_inputNs >= 0)
        std::snprintf(when, sizeof when, " at %.2f ms after input:", double(now - m_inputNs) / 1e6);
    else
        std::snprintf(when, sizeof when, " without input:");
    line += when;
    for (const PlatformRect& r : rects)
        line += " " + std::to_string(r.W) + "x" + std::to_string(r.H) + "+" + std::to_string(r.X) +
                "+" + std::to_string(r.Y);
    line += "\n";
    if (m_presents == 1) {
        g_phasesDone = true;
        std::string phases;
        char text[128];
        for (int i = 0; i < g_phaseCount; ++i) {
            std::snprintf(text, sizeof text, "kt-trace: phase %s at %.2f ms\n", g_phases[i].Name,
                          double(g_phases[i].Ns - m_startNs) / 1e6);
            phases += text;
        }
        std::snprintf(text, sizeof text, "kt-trace: memory at present 1: %ld kB peak resident\n",
                      PeakResidentKb());
        line = phases + line + text;
        if (const char* smaps = std::getenv("KT_TRACE_SMAPS"); smaps && *smaps)
            CopySmaps(smaps);
    }
    std::fputs(line.c_str(), stderr);
    m_inputNs = -1;
}

} // namespace kt
