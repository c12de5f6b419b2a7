#pragma once
// Pen positions along one line of text drawn in one face, for edit boxes whose text may be
// megabytes long: the position before a character, the character under a position and the
// character nearest to it cost a binary search plus a few dozen glyph lookups, never a walk
// from the start. Positions are those TCanvas::TextOut draws at (advances summed, no kerning).
//
// The text itself is not kept: each call is given the text that was last measured.
#include "kt/Export.h"
#include "kt/graphics/FontFace.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kt {

class KT_API TTextAdvances {
public:
    // Measures `text` in `face`; without a face (no font file) every advance is 0.
    void Measure(TFontFace* face, std::string_view text);
    // `text` is the measured one with everything from byte `from` on replaced.
    void Remeasure(std::string_view text, size_t from);
    // Whether the last measure was made in `face` as it is now.
    bool MeasuredIn(TFontFace* face) const;

    int64_t Width() const { return m_width; }
    size_t Characters() const { return m_characters; }
    // The pen position before the character that starts at byte `pos`.
    int64_t X(std::string_view text, size_t pos) const;
    // Characters before byte `pos`.
    size_t CharactersBefore(std::string_view text, size_t pos) const;
    // The last character start whose pen position is at most `x` (0 left of the text).
    size_t CharAt(std::string_view text, int64_t x) const;
    // Where a click at pen position `x` puts the caret: before the first character whose middle
    // lies right of `x`, or at the end.
    size_t Nearest(std::string_view text, int64_t x) const;

private:
    // Where a walk along the text can start: a character start, its pen position and the
    // characters before it. There is one at the start and about every kStride bytes after.
    struct Stop {
        size_t Byte = 0;
        int64_t X = 0;
        size_t Characters = 0;
    };
    static constexpr size_t kStride = 64;

    int Advance(char32_t ch) const;
    void MeasureFrom(std::string_view text, Stop stop);
    // The last stop at or before byte `pos`, or at or left of pen position `x`.
    const Stop& StopAtByte(size_t pos) const;
    const Stop& StopAtX(int64_t x) const;
    // The character start at or before byte `pos`; the last one at or left of pen position `x`.
    // From `s` character by character, up to the last before the one that is `past`.
    template <class Past> Stop Walk(std::string_view text, Stop s, Past past) const;
    Stop WalkToByte(std::string_view text, size_t pos) const;
    Stop WalkToX(std::string_view text, int64_t x) const;

    TFontFace* m_face = nullptr;
    unsigned m_generation = 0;
    std::vector<Stop> m_stops{Stop{}};
    int64_t m_width = 0;
    size_t m_characters = 0;
    std::shared_ptr<TFontFace> m_faceHold; // keeps m_face out of the cache's trims
};

} // namespace kt
