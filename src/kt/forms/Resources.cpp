/*
 * Keeps one map from upper-cased names to views of registered bytes. Registering, erasing and
 * finding fold the name through Upper, so they meet on the same key; the bytes themselves are not
 * copied.
 */
#include "kt/forms/Resources.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace kt {

namespace {

std::string Upper(std::string_view s) {
    std::string r(s);
    // The parameter is unsigned char because toupper is undefined for negative values other than
    // EOF.
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::toupper(c); });
    return r;
}

// Made on first use: registrations run during static initialisation, in any order.
std::map<std::string, std::string_view>& Table() {
    static std::map<std::string, std::string_view> table;
    return table;
}

} // namespace

void RegisterResource(const std::string& name, const unsigned char* data, std::size_t size) {
    Table()[Upper(name)] = std::string_view(reinterpret_cast<const char*>(data), size);
}

void UnregisterResource(const std::string& name) {
    Table().erase(Upper(name));
}

std::optional<std::string_view> FindResource(std::string_view name) {
    auto it = Table().find(Upper(name));
    if (it == Table().end())
        return std::nullopt;
    return it->second;
}

} // namespace kt
