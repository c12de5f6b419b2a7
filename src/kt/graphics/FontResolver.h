#pragma once
// What finds the font file for a family and style (fontconfig, or a test's stand-in), and what
// its answers depend on, so that a record of them can tell when it is out of date.
#include "kt/Export.h"

#include <compare>
#include <string>
#include <vector>

namespace kt {

struct KT_API TFontRequest {
    std::string Family; // after the toolkit's aliases
    bool Bold = false;
    bool Italic = false;
    friend auto operator<=>(const TFontRequest&, const TFontRequest&) = default;
};

struct KT_API TFontMatch {
    std::string File; // empty: no font matches
    int Index = 0;    // face index within the file
    friend bool operator==(const TFontMatch&, const TFontMatch&) = default;
};

class KT_API TFontResolver {
public:
    virtual ~TFontResolver() = default;

    // Everything besides files that steers the answers (library version, environment), one
    // line each; cheap, never loads the resolver's configuration.
    virtual std::vector<std::string> Context() const = 0;
    // The program's name as the resolver's rules may test it: answers are kept per program.
    virtual std::string Program() const = 0;

    // The answer; may load the configuration on first use.
    virtual TFontMatch Resolve(const TFontRequest& request) = 0;
    // Absolute paths of the files and directories whose change may change an answer, present
    // or not (configuration, font directories); asked only after Resolve. None: the answers
    // are not to be kept (the configuration could not be loaded).
    virtual std::vector<std::string> WatchedPaths() = 0;
};

} // namespace kt
