/*
 * Turns a TFontRecord into text and back, one line for each item: a header, context lines, path
 * lines, font lines and a closing "end". Fields are parted by single spaces, and strings are
 * quoted and escaped so that no space or newline inside one can pass for a separator. Writing
 * first holds the record to the limits that reading enforces. ParseFontRecord checks every line,
 * while ParseFontRecordAnswers reads one program's fonts and just the paths they name; either
 * gives no record at all once it refuses a line. StatPath takes the state of a path in the form
 * the record keeps.
 */
#include "kt/graphics/FontRecord.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace kt {

namespace {

// Bytes from 0x80 up stay as they are, so UTF-8 names are written unescaped.
bool NeedsEscape(unsigned char c) {
    return c <= ' ' || c == '"' || c == '%' || c == 0x7F;
}

void AppendQuoted(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    // The bytes must be unsigned: as a negative char, one from 0x80 up would count as a control
    // character and index kHex out of range.
    for (unsigned char c : s) {
        if (NeedsEscape(c)) {
            out += '%';
            // High half first: a space, 0x20, gives 2 and 0, so "a b" is written as "a%20b" within
            // its quotes.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    out += '"';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Lower-case digits are refused too, as AppendQuoted writes upper case only.
    return -1;
}

// Undoes AppendQuoted; nullopt for missing quotes, a raw byte that should have been escaped, a bad
// escape or a string over MaxString.
std::optional<std::string> Unquote(std::string_view token) {
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        return std::nullopt;
    token = token.substr(1, token.size() - 2);
    std::string s;
    // Bounded by MaxString, so an overlong token can't reserve memory for its whole length.
    s.reserve(std::min(token.size(), TFontRecord::MaxString + 1));
    size_t i = 0;
    while (i < token.size()) {
        // A run of plain bytes at once: a record is read before a program's first frame.
        size_t end = i;
        while (end < token.size() && token[end] != '%' &&
               !NeedsEscape(static_cast<unsigned char>(token[end])))
            ++end;
        s.append(token.data() + i, end - i);
        if (s.size() > TFontRecord::MaxString)
            return std::nullopt;
        if (end == token.size())
            break;
        // The run stopped at a byte that needs escaping, so only '%' with two digits after it may
        // stand here. In a%2 the '%' is at 1 and the size is 3, so 1 + 2 >= 3 refuses it.
        if (token[end] != '%' || end + 2 >= token.size())
            return std::nullopt;
        int hi = HexDigit(token[end + 1]), lo = HexDigit(token[end + 2]);
        // %00 is refused because FitsFontRecord allows no NUL in a string.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return std::nullopt;
        s += char(hi * 16 + lo);
        if (s.size() > TFontRecord::MaxString)
            return std::nullopt;
        i = end + 3;
    }
    return s;
}

// The whole token must be a decimal number from min to max: trailing characters, a leading '+' and
// a value too large for 64 bits all fail.
std::optional<int64_t> Number(std::string_view token, int64_t min, int64_t max) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<bool> Flag(std::string_view token) {
    if (token == "0" || token == "1")
        return token == "1";
    return std::nullopt;
}

std::optional<TPathKind> Kind(std::string_view token) {
    if (token.size() != 1)
        return std::nullopt;
    // A kind is stored as the character its enumerator has for a value, so changing those values
    // changes the format.
    for (TPathKind kind :
         {TPathKind::Missing, TPathKind::File, TPathKind::Directory, TPathKind::Other})
        if (token[0] == char(kind))
            return kind;
    return std::nullopt;
}

// Splits at single spaces; an empty field (two spaces, a space at either end) is an error.
bool Split(std::string_view line, std::vector<std::string_view>& fields) {
    // The fields are views into the line and last only as long as its text; the vector is reused
    // from line to line to save allocations.
    fields.clear();
    size_t start = 0;
    while (true) {
        size_t space = line.find(' ', start);
        // At the last field space is npos; the count is then huge and substr cuts it to the end of
        // the line.
        std::string_view field = line.substr(start, space - start);
        if (field.empty())
            return false;
        fields.push_back(field);
        if (space == std::string_view::npos)
            return true;
        start = space + 1;
    }
}

constexpr int64_t kMaxInt64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinInt64 = std::numeric_limits<int64_t>::min();

// Needs the six fields of a path line, f[0] being the keyword; the caller checks the count.
bool ParsePath(const std::vector<std::string_view>& f, TFontRecord& record) {
    auto kind = Kind(f[1]);
    auto seconds = Number(f[2], kMinInt64, kMaxInt64);
    auto nanoseconds = Number(f[3], 0, 999'999'999);
    auto size = Number(f[4], 0, kMaxInt64);
    auto path = Unquote(f[5]);
    if (!kind || !seconds || !nanoseconds || !size || !path ||
        record.Paths.size() >= TFontRecord::MaxPaths)
        return false;
    // A path listed twice makes the emplace fail, and with it the whole record.
    return record.Paths.emplace(*path, TPathState{*kind, *seconds, *nanoseconds, *size}).second;
}

// Needs seven fields, checked by the caller. Program, family, bold and italic form the key, so a
// second answer to the same request is refused.
bool ParseFont(const std::vector<std::string_view>& f, TFontRecord& record) {
    auto program = Unquote(f[1]);
    auto family = Unquote(f[2]);
    auto bold = Flag(f[3]);
    auto italic = Flag(f[4]);
    auto index = Number(f[5], 0, std::numeric_limits<int>::max());
    auto file = Unquote(f[6]);
    if (!program || !family || !bold || !italic || !index || !file ||
        record.Fonts.size() >= TFontRecord::MaxFonts)
        return false;
    TFontKey key{*program, {*family, *bold, *italic}};
    // The cast loses nothing: Number has already held the index to the range of int.
    return record.Fonts.emplace(std::move(key), TFontMatch{*file, int(*index)}).second;
}

// Whether every count and string is within what ParseFontRecord reads back.
bool Fits(const TFontRecord& record) {
    auto fits = FitsFontRecord;
    if (record.Context.size() > TFontRecord::MaxContext ||
        record.Paths.size() > TFontRecord::MaxPaths || record.Fonts.size() > TFontRecord::MaxFonts)
        return false;
    for (const std::string& line : record.Context)
        if (!fits(line))
            return false;
    for (const auto& [path, state] : record.Paths)
        if (!fits(path) || state.Nanoseconds < 0 || state.Nanoseconds > 999'999'999 ||
            state.Size < 0)
            return false;
    for (const auto& [key, match] : record.Fonts)
        if (!fits(key.Program) || !fits(key.Request.Family) || !fits(match.File) || match.Index < 0)
            return false;
    return true;
}

} // namespace

bool FitsFontRecord(const std::string& s) {
    return s.size() <= TFontRecord::MaxString && s.find('\0') == std::string::npos;
}

TPathState StatPath(const std::string& path) {
    struct stat info;
    // Any failure of stat, not just an absent file, gives the default state. Links are followed,
    // so the state is that of their target.
    if (stat(path.c_str(), &info) != 0)
        return {};
    TPathState state;
    state.Kind = S_ISREG(info.st_mode)   ? TPathKind::File
                 : S_ISDIR(info.st_mode) ? TPathKind::Directory
                                         : TPathKind::Other;
    state.Seconds = info.st_mtim.tv_sec;
    state.Nanoseconds = info.st_mtim.tv_nsec;
    state.Size = info.st_size;
    return state;
}

std::optional<std::string> FormatFontRecord(const TFontRecord& record) {
    if (!Fits(record))
        return std::nullopt;
    std::string out(TFontRecord::Header);
    out += '\n';
    for (const std::string& line : record.Context) {
        out += "context ";
        AppendQuoted(out, line);
        out += '\n';
    }
    // The quoted path goes last in its line, where ParseFontRecordAnswers finds it without
    // splitting the line.
    for (const auto& [path, state] : record.Paths) {
        out += "path ";
        out += char(state.Kind);
        out += ' ' + std::to_string(state.Seconds) + ' ' + std::to_string(state.Nanoseconds) + ' ' +
               std::to_string(state.Size) + ' ';
        AppendQuoted(out, path);
        out += '\n';
    }
    for (const auto& [key, match] : record.Fonts) {
        out += "font ";
        AppendQuoted(out, key.Program);
        out += ' ';
        AppendQuoted(out, key.Request.Family);
        out += key.Request.Bold ? " 1" : " 0";
        out += key.Request.Italic ? " 1 " : " 0 ";
        out += std::to_string(match.Index) + ' ';
        AppendQuoted(out, match.File);
        out += '\n';
    }
    out += "end\n";
    // Checked on the finished text, since escaping can make a byte three times as long.
    if (out.size() > TFontRecord::MaxBytes)
        return std::nullopt;
    return out;
}

std::optional<TFontRecord> ParseFontRecord(std::string_view text) {
    if (text.size() > TFontRecord::MaxBytes)
        return std::nullopt;
    TFontRecord record;
    std::vector<std::string_view> fields;
    bool first = true, ended = false;
    while (!text.empty()) {
        size_t newline = text.find('\n');
        // Once "end" has been read, further text is refused as well.
        if (newline == std::string_view::npos || ended)
            return std::nullopt; // a last line without its end: cut short
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (first) {
            if (line != TFontRecord::Header)
                return std::nullopt;
            first = false;
            continue;
        }
        if (!Split(line, fields))
            return std::nullopt;
        const std::string_view kind = fields[0];
        bool ok = false;
        if (kind == "end" && fields.size() == 1) {
            ended = ok = true;
        } else if (kind == "context" && fields.size() == 2) {
            auto value = Unquote(fields[1]);
            ok = value && record.Context.size() < TFontRecord::MaxContext;
            if (ok)
                record.Context.push_back(std::move(*value));
        } else if (kind == "path" && fields.size() == 6) {
            ok = ParsePath(fields, record);
        } else if (kind == "font" && fields.size() == 7) {
            ok = ParseFont(fields, record);
        }
        if (!ok)
            return std::nullopt;
    }
    // Also reached by empty text, or a record cut off between two lines.
    if (!ended)
        return std::nullopt;
    return record;
}

} // namespace kt

namespace kt {

// The result is partial: other programs' answers and the paths that no answer here names are left
// out, so it can't stand in for the full record when writing.
std::optional<TFontRecord> ParseFontRecordAnswers(std::string_view text,
                                                  const std::string& program) {
    if (text.size() > TFontRecord::MaxBytes)
        return std::nullopt;
    std::string quoted;
    AppendQuoted(quoted, program);
    // The closing quote and the space belong to the prefix; without them program "a" would also
    // match the lines of "ab".
    const std::string fontPrefix = "font " + quoted + ' ';
    TFontRecord record;
    std::vector<std::string_view> fields;
    // Path lines by their quoted path, parsed only for the files the answers name.
    std::vector<std::pair<std::string_view, std::string_view>> paths;
    bool first = true, ended = false;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        if (newline == std::string_view::npos || ended)
            return std::nullopt;
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (first) {
            if (line != TFontRecord::Header)
                return std::nullopt;
            first = false;
            continue;
        }
        bool ok = false;
        if (line == "end") {
            ended = ok = true;
        } else if (line.starts_with("path ")) {
            // The last space is the one before the quoted path, as spaces within a path are
            // written %20.
            const size_t space = line.rfind(' ');
            paths.emplace_back(line.substr(space + 1), line);
            // The entry is already added here, hence <= where ParsePath, which tests before
            // adding, uses >= to refuse.
            ok = paths.size() <= TFontRecord::MaxPaths;
        } else if (line.starts_with(fontPrefix)) {
            ok = Split(line, fields) && fields.size() == 7 && ParseFont(fields, record);
        } else if (line.starts_with("font ")) {
            // Passed over without parsing, so an error in such a line goes unnoticed and it
            // doesn't count towards MaxFonts.
            ok = true; // another program's
        } else if (line.starts_with("context ")) {
            ok = Split(line, fields) && fields.size() == 2;
            auto value = ok ? Unquote(fields[1]) : std::nullopt;
            ok = value && record.Context.size() < TFontRecord::MaxContext;
            if (ok)
                record.Context.push_back(std::move(*value));
        }
        if (!ok)
            return std::nullopt;
    }
    if (!ended)
        return std::nullopt;
    // Waits until all lines are read, so path and font lines may come in either order. Several
    // answers can name one file; its path is parsed once.
    for (const auto& [key, match] : record.Fonts) {
        if (match.File.empty() || record.Paths.contains(match.File))
            continue;
        std::string file;
        AppendQuoted(file, match.File);
        // Compares the escaped spellings, which spares unquoting each path. A file with no path
        // line is no error: its answer stays, without a state in Paths.
        for (const auto& [path, line] : paths)
            if (path == file) {
                if (!Split(line, fields) || fields.size() != 6 || !ParsePath(fields, record))
                    return std::nullopt;
                break;
            }
    }
    return record;
}

} // namespace kt
