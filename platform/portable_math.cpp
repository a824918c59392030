#include "platform/portable_math.h"

#include <cmath>
#include <limits>

namespace qv {

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;
constexpr double kHalfPi = kPi / 2;
// pi/2 split in two: the first part has few enough bits that k times it is exact for the
// quadrant counts a game meets, so the reduction loses nothing there.
constexpr double kHalfPiHigh = 1.5707963267341256e+00;  // 33 significant bits of pi/2
constexpr double kHalfPiLow = 6.0771005065061922e-11;   // pi/2 - kHalfPiHigh

// Taylor series on |r| <= pi/4, Horner's rule, highest terms first: the dropped terms are
// below 1e-19 there.
double SinNear(double r) {
    const double r2 = r * r;
    double sum = 1.0 / 355687428096000.0;               // 1/17!
    sum = sum * -r2 + 1.0 / 1307674368000.0;            // 1/15!
    sum = sum * -r2 + 1.0 / 6227020800.0;               // 1/13!
    sum = sum * -r2 + 1.0 / 39916800.0;                 // 1/11!
    sum = sum * -r2 + 1.0 / 362880.0;                   // 1/9!
    sum = sum * -r2 + 1.0 / 5040.0;                     // 1/7!
    sum = sum * -r2 + 1.0 / 120.0;                      // 1/5!
    sum = sum * -r2 + 1.0 / 6.0;                        // 1/3!
    return r - r * r2 * sum;
}

double CosNear(double r) {
    const double r2 = r * r;
    double sum = 1.0 / 6402373705728000.0;              // 1/18!
    sum = sum * -r2 + 1.0 / 20922789888000.0;           // 1/16!
    sum = sum * -r2 + 1.0 / 87178291200.0;              // 1/14!
    sum = sum * -r2 + 1.0 / 479001600.0;                // 1/12!
    sum = sum * -r2 + 1.0 / 3628800.0;                  // 1/10!
    sum = sum * -r2 + 1.0 / 40320.0;                    // 1/8!
    sum = sum * -r2 + 1.0 / 720.0;                      // 1/6!
    sum = sum * -r2 + 1.0 / 24.0;                       // 1/4!
    sum = sum * -r2 + 1.0 / 2.0;                        // 1/2!
    return 1.0 - r2 * sum;
}

// x = quadrant * pi/2 + r with |r| <= pi/4 (about).
double Reduce(double x, long long& quadrant) {
    const double k = std::nearbyint(x / kHalfPi);
    quadrant = static_cast<long long>(k);
    return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

// atan on [0, 1] (t >= 0): two halvings, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))), bring t
// under tan(pi/16), where the series' terms past t^31 are below 1e-23.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double sum = 0;
    for (int n = 15; n >= 1; --n) sum = (n % 2 == 0 ? 1.0 : -1.0) / (2 * n + 1) + t2 * sum;
    return 4.0 * (t + t * t2 * sum);
}

}  // namespace

double Sin(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return x;  // -0 stays -0
    long long quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant & 3) {
        case 0: return SinNear(r);
        case 1: return CosNear(r);
        case 2: return -SinNear(r);
        default: return -CosNear(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return 1.0;  // what the series gives: many rotations turn by 0 about some axes
    long long quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant & 3) {
        case 0: return CosNear(r);
        case 1: return -SinNear(r);
        case 2: return -CosNear(r);
        default: return SinNear(r);
    }
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    if (y == 0) {
        // +-0 keeps its sign; a negative x (or -0) turns it to +-pi.
        if (std::signbit(x)) return std::copysign(kPi, y);
        return y;
    }
    if (x == 0) return std::copysign(kHalfPi, y);
    if (std::isinf(x) || std::isinf(y)) {
        const double inner = std::isinf(x) && std::isinf(y) ? kPi / 4 : (std::isinf(y) ? kHalfPi : 0.0);
        const double angle = std::isinf(x) && x < 0 ? kPi - inner : inner;
        return std::copysign(angle, y);
    }
    const double ax = std::fabs(x), ay = std::fabs(y);
    // The first octant's angle, then mirrored into the quadrant of (x, y).
    double angle = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    if (x < 0) angle = kPi - angle;
    return std::copysign(angle, y);
}

double Asin(double x) {
    if (!(std::fabs(x) <= 1)) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (!(std::fabs(x) <= 1)) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

}  // namespace qv
