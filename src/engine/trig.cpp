/*
 * Computes float trigonometry and the exponential in double and rounds once at the end. Sin, Cos
 * and Tan cut the angle into a quarter-turn number k and a small remainder r, evaluate polynomials
 * on r and let k choose the signs. Asin, Acos and Atan2 go through Atan2d, which places the result
 * of Atan in the right quadrant. No state is kept between calls.
 */
#include "engine/trig.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr double kPiDouble = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 split so that k * kHalfPiHi is exact for the k a float argument gives.
constexpr double kHalfPiHi = 1.57079632673412561417e+00;
constexpr double kHalfPiLo = 6.07710050650619224932e-11;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;

// Taylor series on |r| <= pi/4, to well below a float ulp.
double SinPoly(double r) {
    const double r2 = r * r;
    return r * (1 + r2 * (-1.0 / 6 +
                          r2 * (1.0 / 120 +
                                r2 * (-1.0 / 5040 +
                                      r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800 +
                                                                 r2 * (1.0 / 6227020800.0 +
                                                                       r2 * (-1.0 / 1307674368000.0))))))));
}
double CosPoly(double r) {
    const double r2 = r * r;
    return 1 +
           r2 * (-0.5 + r2 * (1.0 / 24 +
                              r2 * (-1.0 / 720 + r2 * (1.0 / 40320 +
                                                       r2 * (-1.0 / 3628800 +
                                                             r2 * (1.0 / 479001600 +
                                                                   r2 * (-1.0 / 87178291200.0 +
                                                                         r2 * (1.0 / 20922789888000.0))))))));
}

// x = k * pi/2 + r with |r| <= pi/4 (about, for the arguments a game gives).
double Reduce(double x, long long& k) {
    // Rounds to the nearest quarter turn: x = 2 gives 2 / 1.5708 + 0.5 = 1.77, so k = 1 and r =
    // 0.429.
    const double q = std::floor(x / kHalfPi + 0.5);
    k = static_cast<long long>(q);
    // The high part goes first, cancelling most of x; the low part then restores digits of pi/2
    // that the high part lacks.
    return (x - q * kHalfPiHi) - q * kHalfPiLo;
}

bool Usable(float x) {
    return std::isfinite(x) && std::fabs(x) < 1e9f;
}

void SinCos(float x, double& s, double& c) {
    long long k = 0;
    const double r = Reduce(x, k);
    const double sr = SinPoly(r), cr = CosPoly(r);
    // The mask works for negative k too: -1 & 3 is 3, and sin(r - pi/2) is -cos(r).
    switch (k & 3) {
        case 0:
            s = sr;
            c = cr;
            break;
        case 1:
            s = cr;
            c = -sr;
            break;
        case 2:
            s = -sr;
            c = -cr;
            break;
        default:
            s = -cr;
            c = sr;
            break;
    }
}

// Sine of x advanced by `quarters` quarter turns (1 gives the cosine); only one polynomial is
// evaluated, since Sin and Cos are called far more often than Tan.
double SinQuarters(float x, long long quarters) {
    long long k = 0;
    const double r = Reduce(x, k);
    // For Cos(2), k = 1 plus one quarter is 2, so the result is -sin(0.429) = -0.416.
    switch ((k + quarters) & 3) {
        case 0:
            return SinPoly(r);
        case 1:
            return CosPoly(r);
        case 2:
            return -SinPoly(r);
        default:
            return -CosPoly(r);
    }
}

// atan on any double: two half-angle steps bring |x| under tan(pi/16), then a Taylor series.
double Atan(double x) {
    const bool negative = x < 0;
    double a = std::fabs(x);
    double base = 0;
    if (a > 1) {
        a = 1 / a;
        base = kHalfPi;
    }
    // Each step halves the angle, taking a = 1 to 0.414 and then 0.199; the factor 4 below undoes
    // both.
    for (int i = 0; i < 2; ++i) a = a / (1 + std::sqrt(1 + a * a));
    const double a2 = a * a;
    double sum = 0;
    for (int n = 13; n >= 0; --n) sum = 1.0 / (2 * n + 1) - a2 * sum;
    double r = 4 * a * sum;
    if (base != 0) r = base - r;
    return negative ? -r : r;
}

double Atan2d(double y, double x) {
    if (x == 0 && y == 0)
        return std::signbit(x) ? (std::signbit(y) ? -kPiDouble : kPiDouble) : (std::signbit(y) ? -0.0 : 0.0);
    if (x == 0) return y > 0 ? kHalfPi : -kHalfPi;
    const double t = Atan(y / x);
    if (x > 0) return t;
    // Atan covers only the right half plane. signbit, unlike y < 0, sends y = -0 to -pi.
    return std::signbit(y) ? t - kPiDouble : t + kPiDouble;
}

}  // namespace

float Sin(float x) {
    if (!Usable(x))
        return std::isfinite(x) ? static_cast<float>(std::sin(static_cast<double>(x)))
                                : std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(SinQuarters(x, 0));
}

float Cos(float x) {
    if (!Usable(x))
        return std::isfinite(x) ? static_cast<float>(std::cos(static_cast<double>(x)))
                                : std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(SinQuarters(x, 1));
}

float Tan(float x) {
    if (!Usable(x))
        return std::isfinite(x) ? static_cast<float>(std::tan(static_cast<double>(x)))
                                : std::numeric_limits<float>::quiet_NaN();
    double s = 0, c = 0;
    SinCos(x, s, c);
    return static_cast<float>(s / c);
}

float Asin(float x) {
    // fmin and fmax prefer a number over NaN, so without this test NaN would come out as pi/2.
    if (std::isnan(x)) return x;
    const double v = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(x)));
    // The angle of the point (sqrt(1 - v^2), v). The factored product keeps its digits near v = 1
    // and -1.
    return static_cast<float>(Atan2d(v, std::sqrt((1 - v) * (1 + v))));
}

float Acos(float x) {
    if (std::isnan(x)) return x;
    const double v = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(x)));
    return static_cast<float>(Atan2d(std::sqrt((1 - v) * (1 + v)), v));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(x) || std::isinf(y)) return std::atan2(y, x);  // exact cases, alike everywhere
    return static_cast<float>(Atan2d(y, x));
}

float Exp(float x) {
    if (std::isnan(x)) return x;
    // Float overflow lies near 88.7, and e^-104 is under half the smallest denormal, so both
    // results are settled here.
    if (x > 89.0f) return std::numeric_limits<float>::infinity();
    if (x < -104.0f) return 0.0f;
    // e^x = 2^q * e^r. For x = 1, q = 1 and r = 0.307, giving 2 * 1.359 = 2.718.
    const double q = std::floor(static_cast<double>(x) / (kLn2Hi + kLn2Lo) + 0.5);
    const double r = (x - q * kLn2Hi) - q * kLn2Lo;
    double sum = 1;
    for (int n = 14; n >= 1; --n) sum = 1 + r * sum / n;
    return static_cast<float>(std::ldexp(sum, static_cast<int>(q)));
}

}  // namespace engine
