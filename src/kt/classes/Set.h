/*
 * Packs membership into one 64-bit word, so that union, difference and intersection are each one
 * bitwise operation on that word, and FromBits and Bits carry it in and out unchanged.
 */
#pragma once
// A set of the values of an enumeration, one bit per ordinal (the platform's "set of").
#include <cstdint>
#include <initializer_list>

namespace kt {

template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E v : values)
            m_bits |= Bit(v);
    }
    static constexpr TSet FromBits(uint64_t bits) {
        TSet s;
        s.m_bits = bits;
        return s;
    }
    constexpr uint64_t Bits() const { return m_bits; }

    constexpr bool Contains(E v) const { return (m_bits & Bit(v)) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr TSet& Include(E v) {
        m_bits |= Bit(v);
        return *this;
    }
    constexpr TSet& Exclude(E v) {
        m_bits &= ~Bit(v);
        return *this;
    }
    constexpr TSet operator+(TSet o) const { return FromBits(m_bits | o.m_bits); }
    constexpr TSet operator-(TSet o) const { return FromBits(m_bits & ~o.m_bits); }
    constexpr TSet operator*(TSet o) const { return FromBits(m_bits & o.m_bits); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    // The ordinal must lie in 0 to 63, as a shift by 64 or more is undefined. Widening the 1 first
    // keeps ordinals above 31 in range; ordinal 3 gives 8.
    static constexpr uint64_t Bit(E v) { return uint64_t(1) << unsigned(v); }
    uint64_t m_bits = 0;
};

} // namespace kt
