// Fuzz target for the record of font answers kept between runs, a file anyone may have left in
// the cache directory: what reads must write, and what it writes must read back the same.
#include "FuzzFinding.h"
#include "kt/graphics/FontRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first frame's read takes anything; where the whole parse reads, it agrees with it.
    std::optional<kt::TFontRecord> answers = kt::ParseFontRecordAnswers(input, "prog");
    std::optional<kt::TFontRecord> record = kt::ParseFontRecord(input);
    if (!record)
        return 0;
    if (!answers)
        Finding("a record that reads gives no answers", std::string(input));
    if (answers->Context != record->Context)
        Finding("the answers' context is another", std::string(input));
    for (const auto& [key, match] : record->Fonts)
        if ((key.Program == "prog") != answers->Fonts.contains(key))
            Finding("the answers are not the program's", std::string(input));
    for (const auto& [path, state] : answers->Paths)
        if (!record->Paths.contains(path) || record->Paths.at(path) != state)
            Finding("an answer's path is another", std::string(input));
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
