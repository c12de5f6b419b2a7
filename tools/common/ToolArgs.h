#pragma once
// What the command-line tools' argument handling shares: the version line, options given
// twice, and output names that must say what is written into them.
#include <initializer_list>
#include <set>
#include <string>

namespace kt {

// A bad command line: the tool prints it as one line, points at --help and exits with 2.
struct UsageError {
    std::string message;
};

// "TOOL (ktRotarySwitch) VERSION" and a newline, as --version prints it.
std::string VersionLine(const std::string& tool);

// The options of one command line; an option given a second time is a UsageError, since
// which of the two was meant cannot be told.
class TOptionsSeen {
public:
    void Take(const std::string& option);
    bool Has(const std::string& option) const { return m_seen.count(option) != 0; }

private:
    std::set<std::string> m_seen;
};

// Whether `name` ends in `extension` (".png"), in any case.
bool HasExtension(const std::string& name, const std::string& extension);

// Refuses, as a UsageError naming `option`, an output whose name does not end in one of the
// extensions (each with its dot, such as ".png"). What is written in place (a device, a FIFO,
// /dev/stdout) has no extension to tell and is taken as it is.
void RequireExtension(const std::string& option, const std::string& name,
                      std::initializer_list<const char*> extensions);

} // namespace kt
