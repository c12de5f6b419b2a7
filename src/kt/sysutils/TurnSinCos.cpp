#include "kt/sysutils/TurnSinCos.h"

#include <limits>
#include <numbers>

namespace kt {

namespace {

using Wide = long double;

// pi/2 in three parts: the first two of 32 bits, so that k times them is exact and so is the
// reduction by them; the third carries the next 64 bits.
constexpr Wide kHalfPi1 = 0x1.921fb544p+0L;
constexpr Wide kHalfPi2 = 0x1.0b4611a6p-34L;
constexpr Wide kHalfPi3 = 0x1.3198a2e03707344ap-69L;

// Taylor series on |r| <= pi/4; the terms left out are below 1e-28.
Wide SinSeries(Wide r) {
    const Wide r2 = r * r;
    Wide sum = 0;
    Wide term = 1;
    // 1/(2n+1)! built term by term, Horner's rule from the smallest.
    Wide coefficients[12];
    for (int n = 0; n < 12; ++n) {
        coefficients[n] = term;
        term /= Wide((2 * n + 2) * (2 * n + 3));
        term = -term;
    }
    for (int n = 11; n >= 0; --n)
        sum = sum * r2 + coefficients[n];
    return sum * r;
}

Wide CosSeries(Wide r) {
    const Wide r2 = r * r;
    Wide sum = 0;
    Wide term = 1;
    Wide coefficients[13];
    for (int n = 0; n < 13; ++n) {
        coefficients[n] = term;
        term /= Wide((2 * n + 1) * (2 * n + 2));
        term = -term;
    }
    for (int n = 12; n >= 0; --n)
        sum = sum * r2 + coefficients[n];
    return sum;
}

// The whole degrees d whose turn `x` is, or a value out of range.
long TurnDegrees(double x) {
    const double d = -x * 180.0 / std::numbers::pi;
    if (!(d > -kTurnSinCosDegrees - 1 && d < kTurnSinCosDegrees + 1))
        return kTurnSinCosDegrees + 1;
    const long whole = long(d < 0 ? d - 0.5 : d + 0.5);
    return double(float(-double(whole) * std::numbers::pi / 180.0)) == x ? whole
                                                                         : kTurnSinCosDegrees + 1;
}

} // namespace

bool TurnSinCos(double x, double& s, double& c) {
    if (std::numeric_limits<Wide>::digits < 64)
        return false;
    const long degrees = TurnDegrees(x);
    if (degrees < -kTurnSinCosDegrees || degrees > kTurnSinCosDegrees)
        return false;
    // x = k pi/2 + r, |r| <= pi/4.
    const Wide wx = x;
    const Wide q = wx / Wide(kHalfPi1 + kHalfPi2);
    const long k = long(q < 0 ? q - 0.5L : q + 0.5L);
    const Wide r = ((wx - Wide(k) * kHalfPi1) - Wide(k) * kHalfPi2) - Wide(k) * kHalfPi3;
    const Wide sr = SinSeries(r), cr = CosSeries(r);
    Wide sw, cw;
    switch (k & 3) {
    case 0:
        sw = sr;
        cw = cr;
        break;
    case 1:
        sw = cr;
        cw = -sr;
        break;
    case 2:
        sw = -sr;
        cw = -cr;
        break;
    default:
        sw = -cr;
        cw = sr;
        break;
    }
    s = double(sw);
    c = double(cw);
    return true;
}

} // namespace kt
