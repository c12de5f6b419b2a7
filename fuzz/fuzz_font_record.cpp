// Fuzz target for the record of font answers kept between runs, a file anyone may have left in
// the cache directory: what reads must write, and what it writes must read back the same.
#include "FuzzFinding.h"
#include "kt/graphics/FontRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<kt::TFontRecord> record = kt::ParseFontRecord(input);
    if (!record)
        return 0;
    std::optional<std::string> text = kt::FormatFontRecord(*record);
    if (!text)
        Finding("a record that reads does not write", std::string(input));
    std::optional<kt::TFontRecord> again = kt::ParseFontRecord(*text);
    if (!again)
        Finding("the written record does not read back", *text);
    if (again->Context != record->Context || again->Paths != record->Paths ||
        again->Fonts != record->Fonts)
        Finding("the written record reads back another", *text);
    return 0;
}
