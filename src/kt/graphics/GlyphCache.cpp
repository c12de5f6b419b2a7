/*
 * Turns a TGlyphCache into one checksummed byte string and back, and identifies a font file by
 * what stat reports. FormatGlyphCache checks the cache with the Fits overloads and then writes its
 * fields through Writer. ParseGlyphCache checks length, magic and checksum, reads the fields
 * through Reader and puts the result through the same Fits. Both sides spell out the field order
 * themselves and share only the Metrics table, so a change of layout has to be made in both at
 * once.
 */
#include "kt/graphics/GlyphCache.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <tuple>

namespace kt {

namespace {

// The multiplication wraps modulo 2^64, as FNV-1a expects. Taking each byte as unsigned char
// matters: a signed char of 0x80 or more would sign-extend and flip the upper hash bits too.
uint64_t Fnv1a(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Builds the output lowest byte first by shifting, so it does not depend on the host's byte order:
// U32(0x01020304) appends 04 03 02 01.
class Writer {
public:
    void U8(uint8_t v) { m_out.push_back(char(v)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(uint8_t(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            U8(uint8_t(v >> (8 * i)));
    }
    // Negative values go out as two's complement, -1 as FF FF FF FF; Reader::I32 casts back
    // through int32_t to recover the sign.
    void I32(int v) { U32(uint32_t(v)); }
    void I64(int64_t v) { U64(uint64_t(v)); }
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
    void String(const std::string& s) {
        U32(uint32_t(s.size()));
        m_out += s;
    }
    // Writes no length. The reader works it out as width times height, which is why Fits insists
    // that Coverage has exactly that size.
    void Bytes(const std::vector<uint8_t>& b) { m_out.append(b.begin(), b.end()); }
    std::string& Out() { return m_out; }

private:
    std::string m_out;
};

// Every read fails once the input runs out; callers check Ok() where it matters.
class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}
    bool Ok() const { return m_ok; }
    size_t Left() const { return m_in.size() - m_at; }
    // A failed read clears m_ok for good, so a shorter read cannot succeed later from the wrong
    // position. On success the result is a view into the input, not a copy.
    bool Take(size_t n, std::string_view& out) {
        if (!m_ok || Left() < n)
            return m_ok = false;
        out = m_in.substr(m_at, n);
        m_at += n;
        return true;
    }
    // Starts from the last byte, so 04 03 02 01 gives 0x01020304. The 0 returned on failure is
    // also a valid value; only Ok() tells them apart.
    uint64_t Unsigned(int bytes) {
        std::string_view b;
        if (!Take(size_t(bytes), b))
            return 0;
        uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | uint8_t(b[size_t(i)]);
        return v;
    }
    uint32_t U32() { return uint32_t(Unsigned(4)); }
    int I32() { return int(int32_t(U32())); }
    int64_t I64() { return int64_t(Unsigned(8)); }
    double F64() {
        uint64_t bits = Unsigned(8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A count or length no larger than `max`.
    bool Count(size_t max, size_t& out) {
        // When the input has run out U32 gives 0, which passes the limit, but m_ok is already
        // false and is what gets returned. After a failure the output may hold the oversized
        // count, so callers test the result first.
        out = U32();
        if (out > max)
            m_ok = false;
        return m_ok;
    }
    bool String(std::string& out) {
        size_t n = 0;
        std::string_view b;
        if (!Count(TGlyphCache::MaxString, n) || !Take(n, b))
            return false;
        out.assign(b);
        return true;
    }
    bool Fail() { return m_ok = false; }

private:
    std::string_view m_in;
    size_t m_at = 0;
    bool m_ok = true;
};

// An entry's position here is its position in the file, for writing and reading alike: moving one
// changes the format, and kMetrics has to equal the number of entries.
int* Metrics(TCachedFace& f, int i) {
    int* all[] = {&f.Ascent,
                  &f.Descent,
                  &f.InternalLeading,
                  &f.ExternalLeading,
                  &f.AveCharWidth,
                  &f.MaxCharWidth,
                  &f.Weight,
                  &f.Italic,
                  &f.HasOutline,
                  &f.MacAscent,
                  &f.MacDescent,
                  &f.MacLineGap,
                  &f.UnitsPerEm,
                  &f.UnderlinePosition,
                  &f.UnderlineThickness,
                  &f.Reserved};
    return all[i];
}
constexpr int kMetrics = 16;

// The const_cast only lets the one table serve constant faces too; nothing is written through the
// pointer.
int Metric(const TCachedFace& f, int i) {
    return *Metrics(const_cast<TCachedFace&>(f), i);
}

// A tuple of references, compared field by field without copying the file name, so it must not
// outlive the face. Identity is not part of it: two faces that differ only there count as
// duplicates.
auto FaceOrder(const TCachedFace& f) {
    return std::tie(f.File, f.Index, f.Height);
}

bool Fits(const TCachedGlyph& g) {
    if (g.Char > 0x10FFFF || std::abs(g.Advance) > TGlyphCache::MaxMetric)
        return false;
    // The box and coverage of an unrendered glyph are never written, so anything but zeros and
    // empty would be lost on the way through the file.
    if (!g.Rendered)
        return g.Left == 0 && g.Top == 0 && g.Width == 0 && g.Height == 0 && g.Coverage.empty();
    return std::abs(g.Left) <= TGlyphCache::MaxMetric &&
           std::abs(g.Top) <= TGlyphCache::MaxMetric && g.Width >= 0 &&
           g.Width <= TGlyphCache::MaxSide && g.Height >= 0 && g.Height <= TGlyphCache::MaxSide &&
           g.Coverage.size() == size_t(g.Width) * size_t(g.Height);
}

// The isfinite test is needed because NaN would pass both range comparisons on Ppem.
bool Fits(const TCachedFace& f) {
    if (f.File.empty() || f.File.size() > TGlyphCache::MaxString || f.Index < 0 ||
        std::abs(f.Height) > TGlyphCache::MaxMetric || f.Glyphs.size() > TGlyphCache::MaxGlyphs ||
        !std::isfinite(f.Ppem) || f.Ppem < 0 || f.Ppem > TGlyphCache::MaxMetric)
        return false;
    for (int i = 0; i < kMetrics; ++i)
        if (std::abs(Metric(f, i)) > TGlyphCache::MaxMetric)
            return false;
    // Characters must rise strictly, so a repeat is refused as well as a wrong order: 65, 66, 66
    // fails at the third glyph.
    for (size_t i = 0; i < f.Glyphs.size(); ++i)
        if (!Fits(f.Glyphs[i]) || (i > 0 && f.Glyphs[i - 1].Char >= f.Glyphs[i].Char))
            return false;
    return true;
}

bool Fits(const TGlyphCache& cache) {
    if (cache.Renderer.size() > TGlyphCache::MaxString ||
        cache.Faces.size() > TGlyphCache::MaxFaces)
        return false;
    for (size_t i = 0; i < cache.Faces.size(); ++i)
        if (!Fits(cache.Faces[i]) ||
            (i > 0 && !(FaceOrder(cache.Faces[i - 1]) < FaceOrder(cache.Faces[i]))))
            return false;
    return true;
}

bool ReadGlyph(Reader& in, TCachedGlyph& g) {
    g.Char = char32_t(in.U32());
    std::string_view flag;
    if (!in.Take(1, flag) || (flag[0] != 0 && flag[0] != 1))
        return in.Fail();
    g.Rendered = flag[0] == 1;
    g.Advance = in.I32();
    if (g.Rendered) {
        g.Left = in.I32();
        g.Top = in.I32();
        g.Width = in.I32();
        g.Height = in.I32();
        // The sides are checked before they are multiplied, since a negative one would turn into a
        // huge size_t.
        if (!in.Ok() || g.Width < 0 || g.Width > TGlyphCache::MaxSide || g.Height < 0 ||
            g.Height > TGlyphCache::MaxSide)
            return in.Fail();
        std::string_view coverage;
        if (!in.Take(size_t(g.Width) * size_t(g.Height), coverage))
            return false;
        g.Coverage.assign(coverage.begin(), coverage.end());
    }
    return in.Ok();
}

bool ReadFace(Reader& in, TCachedFace& f) {
    if (!in.String(f.File))
        return false;
    // These reads go unchecked because a failure sticks: the Count call further down returns false
    // if one of them ran out of input.
    f.Identity.Size = in.I64();
    f.Identity.Seconds = in.I64();
    f.Identity.Nanoseconds = in.I64();
    f.Identity.Inode = in.I64();
    f.Identity.Device = in.I64();
    f.Index = in.I32();
    f.Height = in.I32();
    for (int i = 0; i < kMetrics; ++i)
        *Metrics(f, i) = in.I32();
    f.Ppem = in.F64();
    size_t glyphs = 0;
    if (!in.Count(TGlyphCache::MaxGlyphs, glyphs))
        return false;
    // Each glyph takes at least 9 bytes: a count beyond what is left is a lie.
    if (glyphs > in.Left() / 9)
        return in.Fail();
    // The test above ties this allocation to the input: 90 bytes left allow at most 10 glyphs.
    f.Glyphs.resize(glyphs);
    for (TCachedGlyph& g : f.Glyphs)
        if (!ReadGlyph(in, g))
            return false;
    return true;
}

} // namespace

uint64_t GlyphCacheChecksum(std::string_view bytes) {
    return Fnv1a(bytes);
}

// stat follows symbolic links, so a link is identified by the file it points to. Directories and
// devices give nothing, like a missing path.
std::optional<TFileIdentity> IdentifyFile(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return TFileIdentity{int64_t(info.st_size), int64_t(info.st_mtim.tv_sec),
                         int64_t(info.st_mtim.tv_nsec), int64_t(info.st_ino), int64_t(info.st_dev)};
}

std::optional<std::string> FormatGlyphCache(const TGlyphCache& cache) {
    if (!Fits(cache))
        return std::nullopt;
    Writer out;
    out.Out() += TGlyphCache::Magic;
    out.String(cache.Renderer);
    out.U32(uint32_t(cache.Faces.size()));
    for (const TCachedFace& f : cache.Faces) {
        out.String(f.File);
        out.I64(f.Identity.Size);
        out.I64(f.Identity.Seconds);
        out.I64(f.Identity.Nanoseconds);
        out.I64(f.Identity.Inode);
        out.I64(f.Identity.Device);
        out.I32(f.Index);
        out.I32(f.Height);
        for (int i = 0; i < kMetrics; ++i)
            out.I32(Metric(f, i));
        out.F64(f.Ppem);
        out.U32(uint32_t(f.Glyphs.size()));
        for (const TCachedGlyph& g : f.Glyphs) {
            out.U32(uint32_t(g.Char));
            out.U8(g.Rendered ? 1 : 0);
            out.I32(g.Advance);
            if (g.Rendered) {
                out.I32(g.Left);
                out.I32(g.Top);
                out.I32(g.Width);
                out.I32(g.Height);
                out.Bytes(g.Coverage);
            }
        }
        // Tested after each face so that an oversized cache stops early; the 8 leaves room for the
        // checksum.
        if (out.Out().size() + 8 > TGlyphCache::MaxBytes)
            return std::nullopt;
    }
    // The hash is computed before U64 appends to the same string, so it covers everything but
    // itself.
    out.U64(Fnv1a(out.Out()));
    if (out.Out().size() > TGlyphCache::MaxBytes)
        return std::nullopt;
    return std::move(out.Out());
}

std::optional<TGlyphCache> ParseGlyphCache(std::string_view bytes) {
    // The minimum length also keeps the subtraction of 8 below from wrapping.
    if (bytes.size() > TGlyphCache::MaxBytes || bytes.size() < TGlyphCache::Magic.size() + 8 ||
        bytes.substr(0, TGlyphCache::Magic.size()) != TGlyphCache::Magic)
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader sum(bytes.substr(body.size()));
    if (sum.Unsigned(8) != Fnv1a(body))
        return std::nullopt;
    Reader in(body.substr(TGlyphCache::Magic.size()));
    TGlyphCache cache;
    size_t faces = 0;
    if (!in.String(cache.Renderer) || !in.Count(TGlyphCache::MaxFaces, faces))
        return std::nullopt;
    cache.Faces.resize(faces);
    for (TCachedFace& f : cache.Faces)
        if (!ReadFace(in, f))
            return std::nullopt;
    // Leftover bytes are refused, and Fits then checks the orders and ranges that the read
    // functions let through.
    if (!in.Ok() || in.Left() != 0 || !Fits(cache))
        return std::nullopt;
    return cache;
}

} // namespace kt
