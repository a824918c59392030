#pragma once
// The transcendental functions the simulation computes, the same on every platform: each
// platform's libm rounds sin, cos and atan2 its own way (the browser's differs from glibc's in
// the last bit), which would give a replay a different run elsewhere. These use only IEEE
// arithmetic (+ - * / and sqrt, which every platform rounds alike) in double precision and
// round once to float, so they agree with a correctly rounded result nearly always and with
// each other always. Arguments in radians; accurate for |x| up to about 1e6.

namespace qv {

double Sin(double x);
double Cos(double x);
// The angle of (x, y) in (-pi, pi], as std::atan2.
double Atan2(double y, double x);
// For |x| <= 1; NaN outside, as std::asin and std::acos.
double Asin(double x);
double Acos(double x);

inline float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
inline float Atan2(float y, float x) { return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x))); }
inline float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
inline float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }

}  // namespace qv
