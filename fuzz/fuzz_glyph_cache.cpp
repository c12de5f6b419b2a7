// Fuzz target for the glyphs a program keeps between runs, a file anyone may have left in the
// cache directory: what reads must write, and what it writes must read back the same.
#include "FuzzFinding.h"
#include "kt/graphics/GlyphCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<kt::TGlyphCache> cache = kt::ParseGlyphCache(input);
    if (!cache)
        return 0;
    std::optional<std::string> bytes = kt::FormatGlyphCache(*cache);
    if (!bytes)
        Finding("a cache that reads does not write", std::string(input));
    if (*bytes != input)
        Finding("the cache writes other bytes than it read", std::string(input));
    return 0;
}
