/*
 * Small checks shared by command-line tools: a version line, a guard against repeated options, and
 * a test of file name extensions. Bad usage is raised as UsageError with a message naming the
 * option.
 */
#include "ToolArgs.h"

#include "ReplaceFile.h"
#include "kt/Version.h"

#include <algorithm>
#include <cctype>

namespace kt {

std::string VersionLine(const std::string& tool) {
    return tool + " (ktRotarySwitch) " + VersionText + "\n";
}

void TOptionsSeen::Take(const std::string& option) {
    // insert reports false in `second` when the option was already in the set.
    if (!m_seen.insert(option).second)
        throw UsageError{option + " is given twice"};
}

// Compares from the end, ignoring case. The name must be longer than the extension: for ".png",
// "A.PNG" passes and ".png" alone does not.
bool HasExtension(const std::string& name, const std::string& extension) {
    return name.size() > extension.size() &&
           std::equal(extension.rbegin(), extension.rend(), name.rbegin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

void RequireExtension(const std::string& option, const std::string& name,
                      std::initializer_list<const char*> extensions) {
    for (const char* extension : extensions)
        if (HasExtension(name, extension))
            return;
    // Names written in place, such as /dev/stdout, need no extension.
    if (IsWrittenInPlace(name))
        return;
    std::string wanted;
    for (const char* extension : extensions)
        wanted += std::string(wanted.empty() ? "" : " or ") + extension;
    throw UsageError{option + " must name a " + wanted + " file, not \"" + name + "\""};
}

} // namespace kt
