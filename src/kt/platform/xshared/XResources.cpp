/*
 * Finds a resource in the database text and derives the screen's scale from it. XResourceValue
 * reads the database line by line, splits the wanted name into components once, and tries each key
 * first as an exact name, then as a pattern through Matches. XPixelsPerInch asks it for Xft.dpi
 * only when no override decides the scale.
 */
#include "kt/platform/xshared/XResources.h"
#include "kt/platform/ScreenScale.h"

#include <cstdio>
#include <vector>

namespace kt {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The parts are views into `name`, so its characters must outlive them.
std::vector<std::string_view> Components(std::string_view name) {
    std::vector<std::string_view> parts;
    while (!name.empty()) {
        const size_t dot = name.find('.');
        parts.push_back(name.substr(0, dot));
        if (dot == std::string_view::npos)
            break;
        name.remove_prefix(dot + 1);
    }
    return parts;
}

// Whether a pattern with tight (.) and loose (*) bindings names `name`'s components: a loose
// binding skips any number of them.
bool Matches(std::string_view pattern, const std::vector<std::string_view>& name, size_t at) {
    if (pattern.empty())
        return at == name.size();
    // In a run of bindings a single * makes the whole run loose.
    bool loose = false;
    while (!pattern.empty() && (pattern.front() == '*' || pattern.front() == '.')) {
        loose = loose || pattern.front() == '*';
        pattern.remove_prefix(1);
    }
    const size_t end = pattern.find_first_of(".*");
    const std::string_view component = pattern.substr(0, end);
    const std::string_view rest = end == std::string_view::npos ? "" : pattern.substr(end);
    // Each candidate position is tried with the rest of the pattern, so a loose binding can skip
    // further when an early match leads nowhere. For Xft*dpi, Xft takes component 0, then the
    // loose dpi takes component 1 and the empty rest meets the end of the name. "?" stands for
    // exactly one component.
    for (size_t i = at; i < name.size(); ++i) {
        if ((component == name[i] || component == "?") && Matches(rest, name, i + 1))
            return true;
        // A tight binding allows only the component at `at`.
        if (!loose)
            break;
    }
    return false;
}

} // namespace

std::optional<std::string> XResourceValue(std::string_view database, std::string_view name) {
    const std::vector<std::string_view> components = Components(name);
    std::optional<std::string> loose;
    while (!database.empty()) {
        const size_t newline = database.find('\n');
        std::string_view line = database.substr(0, newline);
        database.remove_prefix(newline == std::string_view::npos ? database.size() : newline + 1);
        line = Trim(line);
        const size_t colon = line.find(':');
        if (line.empty() || line.front() == '!' || line.front() == '#' ||
            colon == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, colon));
        const std::string value(Trim(line.substr(colon + 1)));
        if (key == name)
            return value;
        // The first pattern to match is kept, but the scan goes on, as an exact entry may still
        // follow.
        if (!loose && Matches(key, components, 0))
            loose = value;
    }
    return loose;
}

int XPixelsPerInch(const char* database) {
    if (std::optional<int> scale = ScaleOverride())
        return *scale;
    // X servers make physical sizes up (Xvfb reports none, Xorg without a monitor's data
    // assumes one); a desktop that wants another scale says so in Xft.dpi.
    std::optional<std::string> xft = database ? XResourceValue(database, "Xft.dpi") : std::nullopt;
    if (!xft)
        return kBasePixelsPerInch;
    if (std::optional<int> ppi = PixelsPerInchOfDpi(*xft))
        return *ppi;
    std::fprintf(stderr, "Xft.dpi %s ignored: give 48 to 768 dots per inch\n", xft->c_str());
    return kBasePixelsPerInch;
}

} // namespace kt
