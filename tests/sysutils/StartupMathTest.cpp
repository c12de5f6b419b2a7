// The libm functions that a program linked for a quick start-up carries (StartupMath.cpp) give
// the C library's results to the bit.
#include "kt/sysutils/TurnSinCos.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

// Compares this program's own math functions with those of the C library. Libm looks the library's
// functions up by name through a handle opened once, so they are not confused with the program's
// own definitions of the same names, and it gives null if the library or the name is not found;
// each test asserts its pointers before calling them. Results go through Bits, which turns a
// floating-point value into an integer for an exact comparison. The first test runs a table of
// edge values through the rounding and splitting functions, the second walks whole-degree angles
// through TurnSinCos and then tries angles it must refuse.
void* Libm(const char* name) {
    static void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    return handle ? dlsym(handle, name) : nullptr;
}

// Comparing bits is stricter than ==, which takes 0.0 and -0.0 for equal, and it also lets two
// NaNs match, as for the square root of a negative input.
uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}

uint32_t Bits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, 4);
    return b;
}

// Values where rounding shortcuts fail: 0.49999999999999994 + 0.5 rounds to 1.0, so adding a half
// and taking the floor would give 1 instead of 0. 2.5 separates round (3) from nearbyint (2 in the
// default mode). From 4503599627370496.0, which is 2^52, doubles have no fraction; the last finite
// entries are subnormal or at the edge of it.
const double kInputs[] = {0.0,
                          -0.0,
                          0.3,
                          -0.3,
                          0.5,
                          -0.5,
                          0.49999999999999994,
                          -0.49999999999999994,
                          1.5,
                          -1.5,
                          2.5,
                          -2.5,
                          3.0,
                          -3.0,
                          123456.789,
                          -98765.4321,
                          4503599627370495.5,
                          -4503599627370495.5,
                          4503599627370496.0,
                          9007199254740993.0,
                          1e300,
                          -1e300,
                          5e-324,
                          -2.2250738585072014e-308,
                          1.1125369292536007e-308,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};

} // namespace

// Plain names are this program's own (StartupMath.cpp); the C library's are looked up.
TEST(StartupMath, ExactFunctionsGiveTheCLibrarysBits) {
    using Unary = double (*)(double);
    const struct {
        const char* name;
        Unary ours;
    } unary[] = {
        {"floor", ::floor}, {"round", ::round}, {"nearbyint", ::nearbyint}, {"sqrt", ::sqrt}};
    for (const auto& f : unary) {
        auto theirs = reinterpret_cast<Unary>(Libm(f.name));
        ASSERT_NE(theirs, nullptr) << f.name;
        for (double x : kInputs)
            EXPECT_EQ(Bits(f.ours(x)), Bits(theirs(x))) << f.name << "(" << x << ")";
        // Only NaN-ness is checked here, as the sign and payload of a NaN are not compared.
        EXPECT_TRUE(std::isnan(f.ours(std::nan("")))) << f.name;
    }
    auto lroundLibm = reinterpret_cast<long (*)(double)>(Libm("lround"));
    auto lroundfLibm = reinterpret_cast<long (*)(float)>(Libm("lroundf"));
    auto modfLibm = reinterpret_cast<double (*)(double, double*)>(Libm("modf"));
    auto frexpLibm = reinterpret_cast<double (*)(double, int*)>(Libm("frexp"));
    auto llroundlLibm = reinterpret_cast<long long (*)(long double)>(Libm("llroundl"));
    ASSERT_TRUE(lroundLibm && lroundfLibm && modfLibm && frexpLibm && llroundlLibm);
    for (double x : kInputs) {
        // Beyond the range of a 64-bit integer the rounded result is unspecified, so 1e300 and the
        // infinities are left out.
        if (std::fabs(x) < 1e18) {
            EXPECT_EQ(::lround(x), lroundLibm(x)) << x;
            EXPECT_EQ(::lroundf(float(x)), lroundfLibm(float(x))) << x;
            EXPECT_EQ(::llroundl(x), llroundlLibm(x)) << x;
            EXPECT_EQ(::llroundl(x / 3), llroundlLibm(x / 3)) << x;
        }
        double whole = 0, wholeLibm = 0;
        // For -3.0 the fraction is -0.0 and the whole part -3.0; the sign of that zero shows only
        // in the bits.
        EXPECT_EQ(Bits(::modf(x, &whole)), Bits(modfLibm(x, &wholeLibm))) << x;
        EXPECT_EQ(Bits(whole), Bits(wholeLibm)) << x;
        int e = 0, eLibm = 0;
        EXPECT_EQ(Bits(::frexp(x, &e)), Bits(frexpLibm(x, &eLibm))) << x;
        // The exponent frexp stores for an infinity is unspecified, so just the returned value is
        // compared there.
        if (std::isfinite(x)) {
            EXPECT_EQ(e, eLibm) << x;
        }
    }
}

// Every turn TurnSinCos answers for rounds to the C library's floats, as the raster kernels
// round them; other angles go to the C library itself.
TEST(StartupMath, TurnsOfBitmapsHaveTheCLibrarysSineAndCosine) {
    auto sinLibm = reinterpret_cast<double (*)(double)>(Libm("sin"));
    auto cosLibm = reinterpret_cast<double (*)(double)>(Libm("cos"));
    ASSERT_TRUE(sinLibm && cosLibm);
    for (int d = -kt::kTurnSinCosDegrees; d <= kt::kTurnSinCosDegrees; ++d) {
        // The angle is narrowed to float and widened again before the call, so 90 degrees arrives
        // as the float nearest to -pi/2, not as the closest double.
        const float a = float(-double(d) * std::numbers::pi / 180.0);
        double s = 0, c = 0;
        ASSERT_TRUE(kt::TurnSinCos(double(a), s, c)) << d;
        // Equality is required after rounding to float; the doubles themselves may differ in their
        // last bits.
        EXPECT_EQ(Bits(float(s)), Bits(float(sinLibm(double(a))))) << d << " degrees";
        EXPECT_EQ(Bits(float(c)), Bits(float(cosLibm(double(a))))) << d << " degrees";
        double s2 = 0, c2 = 0;
        ::sincos(double(a), &s2, &c2);
        EXPECT_EQ(Bits(s2), Bits(s));
    }
    double s = 0, c = 0;
    // 0.1234 radians is about 7.07 degrees, not a whole degree, and 3601 degrees is whole but must
    // be refused too.
    EXPECT_FALSE(kt::TurnSinCos(0.1234, s, c));
    EXPECT_FALSE(kt::TurnSinCos(double(float(-3601 * std::numbers::pi / 180.0)), s, c));
    ::sincos(0.1234, &s, &c);
    EXPECT_EQ(Bits(s), Bits(sinLibm(0.1234)));
    EXPECT_EQ(Bits(c), Bits(cosLibm(0.1234)));
    auto powLibm = reinterpret_cast<double (*)(double, double)>(Libm("pow"));
    ASSERT_NE(powLibm, nullptr);
    EXPECT_EQ(Bits(::pow(2.2, 1 / 2.2)), Bits(powLibm(2.2, 1 / 2.2)));
}
