/*
 * Turns text into whole pixels per inch through one strict parser. A scale is checked against its
 * limits and multiplied by 96; a dpi value is checked against the same limits times 96, so 48 to
 * 768. Text that is refused or out of range gives nothing, never a clamped value.
 */
#include "kt/platform/ScreenScale.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kt {

namespace {

// A plain decimal number and nothing else: no sign, space or exponent ("+2", " 2", "2e0" and
// "2x" are refused), and a point whatever the locale says ("1,5" is refused too).
std::optional<double> ParseDecimal(std::string_view text) {
    // from_chars alone would accept a leading minus, "inf" or "nan", so the first character is
    // checked here.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // Parsing "2x" succeeds but stops at the x, so the end position must be checked too.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> PixelsPerInchOfScale(std::string_view text) {
    const std::optional<double> scale = ParseDecimal(text);
    if (!scale || *scale < kMinScreenScale || *scale > kMaxScreenScale)
        return std::nullopt;
    // 1.33 gives 127.68, which rounds to 128.
    return int(std::lround(*scale * kBasePixelsPerInch));
}

std::optional<int> PixelsPerInchOfDpi(std::string_view text) {
    const std::optional<double> dpi = ParseDecimal(text);
    if (!dpi || *dpi < kMinScreenScale * kBasePixelsPerInch ||
        *dpi > kMaxScreenScale * kBasePixelsPerInch)
        return std::nullopt;
    // The range is checked before rounding: "47.9" is refused, although it would round to 48.
    return int(std::lround(*dpi));
}

std::optional<int> ScaleOverride() {
    const char* text = std::getenv("KT_SCALE");
    if (!text || !*text)
        return std::nullopt;
    if (std::optional<int> ppi = PixelsPerInchOfScale(text))
        return ppi;
    std::fprintf(stderr, "KT_SCALE=%s ignored: give a scale from 0.5 to 8, such as 1.5 or 2\n",
                 text);
    return std::nullopt;
}

} // namespace kt
