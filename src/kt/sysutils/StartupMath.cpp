// The functions of libm that a program linked for a quick start-up calls (kt_fast_startup
// links this in place of libm, whose loading and relocation a start-up would pay for a few
// functions). Those that IEEE 754 defines exactly are computed here to the bit; sine and cosine
// of the turns of bitmaps come from TurnSinCos, which rounds to the C library's floats; the rest
// (pow, the rounding mode, and what form streams and libpng need now and then) are the C library's
// own, loaded the first time one is called. Built without the compiler's built-in knowledge of
// these names, so that none becomes a call to itself.
#include "kt/sysutils/TurnSinCos.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr double kTwo52 = 4503599627370496.0; // from here on every double is whole
constexpr float kTwo23 = 8388608.0f;

double CopySign(double magnitude, double sign) {
    uint64_t m, s;
    std::memcpy(&m, &magnitude, 8);
    std::memcpy(&s, &sign, 8);
    m = (m & ~(uint64_t(1) << 63)) | (s & (uint64_t(1) << 63));
    double out;
    std::memcpy(&out, &m, 8);
    return out;
}

double Abs(double x) {
    return CopySign(x, 1.0);
}

// Toward zero, the sign kept (-0.5 gives -0).
double Trunc(double x) {
    if (!(Abs(x) < kTwo52))
        return x; // whole already, infinite or NaN
    return CopySign(double(int64_t(x)), x);
}

// The library's own function `name`, or null where libm cannot be had.
void* Libm(const char* name) {
    static void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    return handle ? dlsym(handle, name) : nullptr;
}

template <typename F> F LibmFunction(const char* name) {
    return reinterpret_cast<F>(Libm(name));
}

} // namespace

extern "C" {

double sqrt(double x) {
    return __builtin_sqrt(x); // one instruction: -fno-math-errno
}

double nearbyint(double x) {
    if (!(Abs(x) < kTwo52))
        return x;
    // Adding 2^52 rounds to a whole number in the rounding mode, ties to even by default.
    const double r = x >= 0 ? (x + kTwo52) - kTwo52 : (x - kTwo52) + kTwo52;
    return CopySign(r, x);
}

double round(double x) {
    if (!(Abs(x) < kTwo52))
        return x;
    double t = Trunc(x);
    if (Abs(x - t) >= 0.5)
        t += CopySign(1.0, x);
    return CopySign(t, x);
}

long lround(double x) {
    const double r = round(x);
    if (!(r >= -0x1p63 && r < 0x1p63))
        return std::numeric_limits<long>::min(); // as the instruction gives it
    return long(r);
}

long lroundf(float x) {
    if (!(x > -kTwo23 && x < kTwo23))
        return lround(double(x));
    float t = float(int32_t(x));
    const float rest = x - t;
    if (rest >= 0.5f)
        t += 1.0f;
    else if (rest <= -0.5f)
        t -= 1.0f;
    return long(t);
}

long long llroundl(long double x) {
    if (!(__builtin_fabsl(x) < 0x1p63L))
        return std::numeric_limits<long long>::min(); // as the instruction gives it
    long long whole = (long long)x;                   // toward zero
    const long double rest = x - (long double)whole;
    if (rest >= 0.5L)
        ++whole;
    else if (rest <= -0.5L)
        --whole;
    return whole;
}

double floor(double x) {
    const double t = Trunc(x);
    return t > x ? t - 1.0 : t;
}

double modf(double x, double* whole) {
    const double t = Trunc(x);
    *whole = t;
    if (!(Abs(x) < __builtin_inf()))
        return x != x ? x : CopySign(0.0, x); // NaN; infinities are all whole
    return CopySign(x - t, x);
}

double frexp(double x, int* exponent) {
    *exponent = 0;
    if (x == 0 || !(Abs(x) < __builtin_inf()))
        return x;
    int shift = 0;
    if (Abs(x) < 0x1p-1022) { // subnormal: made normal first
        x *= 0x1p54;
        shift = 54;
    }
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    *exponent = int((bits >> 52) & 0x7FF) - 1022 - shift;
    bits = (bits & ~(uint64_t(0x7FF) << 52)) | (uint64_t(1022) << 52);
    std::memcpy(&x, &bits, 8);
    return x;
}

void sincos(double x, double* s, double* c) {
    if (kt::TurnSinCos(x, *s, *c))
        return;
    using SinCos = void (*)(double, double*, double*);
    if (auto f = LibmFunction<SinCos>("sincos")) {
        f(x, s, c);
        return;
    }
    *s = *c = __builtin_nan("");
}

double pow(double x, double y) {
    auto f = LibmFunction<double (*)(double, double)>("pow");
    return f ? f(x, y) : __builtin_nan("");
}

long double frexpl(long double x, int* exponent) {
    auto f = LibmFunction<long double (*)(long double, int*)>("frexpl");
    if (f)
        return f(x, exponent);
    *exponent = 0;
    return __builtin_nanl("");
}

long double ldexpl(long double x, int exponent) {
    auto f = LibmFunction<long double (*)(long double, int)>("ldexpl");
    return f ? f(x, exponent) : __builtin_nanl("");
}

// The C++ library's conversions from text save and restore the rounding mode around strtold.
int fegetround() {
    auto f = LibmFunction<int (*)()>("fegetround");
    return f ? f() : 0; // FE_TONEAREST
}

int fesetround(int mode) {
    auto f = LibmFunction<int (*)(int)>("fesetround");
    return f ? f(mode) : mode != 0;
}

} // extern "C"
