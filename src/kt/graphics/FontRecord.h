#pragma once
// The file in which font answers outlive the program, and the state of a path as it records
// it. Text, one item a line, every string quoted with the bytes up to the space, '"', '%' and
// DEL written as %XX:
//
//   kt-font-record 1
//   context "LANG=C.UTF-8"                  (what the resolver's Context gave, line by line)
//   path f 1718000000 123456789 4096 "/etc/fonts/fonts.conf"
//   font "SwitchDemo" "Liberation%20Sans" 0 0 0 "/usr/share/fonts/.../LiberationSans-Regular.ttf"
//   end
//
// A path is a kind (f file, d directory, o other, - missing), the modification time in seconds
// and nanoseconds and the size; a font is the program, the family, bold, italic, the face index
// and the file ("" when nothing matches). The file comes from outside: ParseFontRecord checks
// every line, string, number and limit, and gives nothing at all for a record that is
// malformed in any way.
#include "kt/Export.h"
#include "kt/graphics/FontResolver.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

enum class TPathKind : char { Missing = '-', File = 'f', Directory = 'd', Other = 'o' };

struct KT_API TPathState {
    TPathKind Kind = TPathKind::Missing;
    int64_t Seconds = 0; // modification time
    int64_t Nanoseconds = 0;
    int64_t Size = 0;
    friend bool operator==(const TPathState&, const TPathState&) = default;
};

// What stat() says of `path` (following links); Missing when it says nothing.
KT_API TPathState StatPath(const std::string& path);

struct KT_API TFontKey {
    std::string Program;
    TFontRequest Request;
    friend auto operator<=>(const TFontKey&, const TFontKey&) = default;
};

struct KT_API TFontRecord {
    static constexpr std::string_view Header = "kt-font-record 1";
    // Far above what any real record holds (about 80 paths and a few fonts).
    static constexpr size_t MaxBytes = 1 << 20;
    static constexpr size_t MaxPaths = 4096;
    static constexpr size_t MaxFonts = 1024;
    static constexpr size_t MaxContext = 64;
    static constexpr size_t MaxString = 4096; // bytes, once unquoted

    std::vector<std::string> Context;
    std::map<std::string, TPathState> Paths;
    std::map<TFontKey, TFontMatch> Fonts;
};

// Whether a string is one a record can hold.
KT_API bool FitsFontRecord(const std::string& s);
// Nothing when the record holds more than ParseFontRecord would read back.
KT_API std::optional<std::string> FormatFontRecord(const TFontRecord& record);
KT_API std::optional<TFontRecord> ParseFontRecord(std::string_view text);
// What a first frame needs of a record, for less than the whole parse: the context, the
// answers for `program` and the paths of their files, each checked as ParseFontRecord checks
// it. Of the other lines only the kind and the end are checked; ParseFontRecord reads them all
// when the record is checked after the first frame.
KT_API std::optional<TFontRecord> ParseFontRecordAnswers(std::string_view text,
                                                         const std::string& program);

} // namespace kt
