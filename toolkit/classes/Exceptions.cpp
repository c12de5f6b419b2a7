/*
 * Builds message texts from a pattern and arguments that are already strings, in one pass, so a
 * percent sign inside an argument is never expanded.
 */
#include "kt/classes/Exceptions.h"

namespace kt {

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string result;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            char spec = pattern[i + 1];
            if (spec == '%') {
                result += '%';
                ++i;
                continue;
            }
            if ((spec == 's' || spec == 'd') && next != args.end()) {
                result += *next++;
                ++i;
                continue;
            }
        }
        // A placeholder left without an argument stays in the text as written.
        result += c;
    }
    return result;
}

} // namespace kt
