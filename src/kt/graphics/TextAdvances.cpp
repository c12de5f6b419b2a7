#include "kt/graphics/TextAdvances.h"

#include <algorithm>

namespace kt {

void TTextAdvances::Measure(TFontFace* face, std::string_view text) {
    m_face = face;
    m_faceHold = face ? face->weak_from_this().lock() : nullptr;
    m_generation = TFontFace::Generation();
    m_stops.assign(1, Stop{});
    MeasureFrom(text, Stop{});
}

void TTextAdvances::Remeasure(std::string_view text, size_t from) {
    // A character can take up to three bytes after its first, so one that starts just before
    // `from` may have changed too (a lone lead byte that now begins a sequence).
    while (m_stops.size() > 1 && m_stops.back().Byte + 3 > std::min(from, text.size()))
        m_stops.pop_back();
    MeasureFrom(text, m_stops.back());
}

bool TTextAdvances::MeasuredIn(TFontFace* face) const {
    return face == m_face && m_generation == TFontFace::Generation();
}

int TTextAdvances::Advance(char32_t ch) const {
    return m_face ? m_face->Advance(ch) : 0;
}

void TTextAdvances::MeasureFrom(std::string_view text, Stop stop) {
    // Pasted megabytes are mostly ASCII: its advances are looked up once each.
    int ascii[128];
    std::fill(std::begin(ascii), std::end(ascii), -1);
    Stop last = stop;
    while (stop.Byte < text.size()) {
        if (stop.Byte - last.Byte >= kStride) {
            m_stops.push_back(stop);
            last = stop;
        }
        const auto b = static_cast<unsigned char>(text[stop.Byte]);
        if (b < 128) {
            if (ascii[b] < 0)
                ascii[b] = Advance(b);
            stop.X += ascii[b];
            ++stop.Byte;
        } else {
            stop.X += Advance(NextUtf8Char(text, stop.Byte));
        }
        ++stop.Characters;
    }
    m_width = stop.X;
    m_characters = stop.Characters;
}

const TTextAdvances::Stop& TTextAdvances::StopAtByte(size_t pos) const {
    auto it = std::upper_bound(m_stops.begin(), m_stops.end(), pos,
                               [](size_t p, const Stop& s) { return p < s.Byte; });
    return *std::prev(it);
}

const TTextAdvances::Stop& TTextAdvances::StopAtX(int64_t x) const {
    auto it = std::upper_bound(m_stops.begin(), m_stops.end(), x,
                               [](int64_t v, const Stop& s) { return v < s.X; });
    return it == m_stops.begin() ? m_stops.front() : *std::prev(it);
}

template <class Past>
TTextAdvances::Stop TTextAdvances::Walk(std::string_view text, Stop s, Past past) const {
    while (s.Byte < text.size()) {
        size_t next = s.Byte;
        const int64_t nextX = s.X + Advance(NextUtf8Char(text, next));
        if (past(next, nextX))
            break;
        s = {next, nextX, s.Characters + 1};
    }
    return s;
}

TTextAdvances::Stop TTextAdvances::WalkToByte(std::string_view text, size_t pos) const {
    return Walk(text, StopAtByte(pos), [pos](size_t next, int64_t) { return next > pos; });
}

TTextAdvances::Stop TTextAdvances::WalkToX(std::string_view text, int64_t x) const {
    // The stop after the one found lies right of x, so the walk ends before it.
    return Walk(text, StopAtX(x), [x](size_t, int64_t nextX) { return nextX > x; });
}

int64_t TTextAdvances::X(std::string_view text, size_t pos) const {
    return WalkToByte(text, pos).X;
}

size_t TTextAdvances::CharactersBefore(std::string_view text, size_t pos) const {
    return WalkToByte(text, pos).Characters;
}

size_t TTextAdvances::CharAt(std::string_view text, int64_t x) const {
    return WalkToX(text, x).Byte;
}

size_t TTextAdvances::Nearest(std::string_view text, int64_t x) const {
    // Every character before the one under x ends at or left of x, and so does its middle.
    const Stop s = WalkToX(text, x);
    if (s.Byte >= text.size())
        return text.size();
    size_t next = s.Byte;
    const int64_t right = s.X + Advance(NextUtf8Char(text, next));
    return x < (s.X + right + 1) / 2 ? s.Byte : next;
}

} // namespace kt
