// Fuzz target for the glyphs a program keeps between runs, a file anyone may have left in the
// cache directory: what reads must write, and what it writes must read back the same.
#include "FuzzFinding.h"
#include "kt/graphics/GlyphCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view raw(reinterpret_cast<const char*>(data), size);
    kt::ParseGlyphCache(raw); // as found, checksum and all
    // Then with the checksum made to hold, so that mutations reach the parser behind it.
    std::string input(raw);
    if (input.size() >= 8) {
        uint64_t sum = kt::GlyphCacheChecksum(std::string_view(input).substr(0, input.size() - 8));
        for (int i = 0; i < 8; ++i)
            input[input.size() - 8 + size_t(i)] = char(sum >> (8 * i));
    }
    std::optional<kt::TGlyphCache> cache = kt::ParseGlyphCache(input);
    if (!cache)
        return 0;
    std::optional<std::string> bytes = kt::FormatGlyphCache(*cache);
    if (!bytes)
        Finding("a cache that reads does not write", input);
    if (*bytes != input)
        Finding("the cache writes other bytes than it read", input);
    return 0;
}
