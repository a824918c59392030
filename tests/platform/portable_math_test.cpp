#include "platform/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace qv {
namespace {

// The float forms round the exact value once: a million arguments over the range a game meets
// agree with the correctly rounded result (long double, rounded to float) every time.
TEST(PortableMath, FloatResultsAreCorrectlyRoundedOverTheGamesRange) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-40, 40), unit(-1, 1);
    int wrong = 0;
    for (int i = 0; i < 1000000; ++i) {
        const float x = angle(random), y = angle(random), v = unit(random);
        wrong += Sin(x) != static_cast<float>(sinl(x));
        wrong += Cos(x) != static_cast<float>(cosl(x));
        wrong += Atan2(y, x) != static_cast<float>(atan2l(y, x));
        wrong += Asin(v) != static_cast<float>(asinl(v));
        wrong += Acos(v) != static_cast<float>(acosl(v));
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PortableMath, EdgesAsTheStandardLibrarySays) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double y, x;
    } cases[] = {{0.0, 1.0}, {-0.0, 1.0}, {0.0, -1.0}, {-0.0, -1.0}, {0.0, -0.0}, {-0.0, -0.0}, {1.0, 0.0},
                 {-1.0, 0.0}, {1.0, inf}, {1.0, -inf}, {inf, 1.0}, {-inf, -1.0}, {inf, inf}, {inf, -inf},
                 {-inf, -inf}, {1e-300, -1.0}, {-3.0, -1e-300}};
    for (const auto& c : cases) {
        const double ours = Atan2(c.y, c.x), theirs = std::atan2(c.y, c.x);
        EXPECT_EQ(ours, theirs) << "atan2(" << c.y << ", " << c.x << ")";
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << "atan2(" << c.y << ", " << c.x << ")";
    }
    EXPECT_TRUE(std::isnan(Atan2(std::nan(""), 1.0)));
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_TRUE(std::isnan(Cos(std::nan(""))));
    EXPECT_TRUE(std::isnan(Asin(1.5)));
    EXPECT_TRUE(std::isnan(Acos(-1.0000001)));
    EXPECT_EQ(Asin(1.0), std::asin(1.0));
    EXPECT_EQ(Acos(1.0), 0.0);
    EXPECT_EQ(Sin(0.0f), 0.0f);
    EXPECT_EQ(Cos(0.0f), 1.0f);
    EXPECT_TRUE(std::signbit(Sin(-0.0)));
}

// Far from zero the reduction by pi/2 keeps its accuracy for the angles a long run accumulates.
TEST(PortableMath, LargeArgumentsStayAccurate) {
    for (double x : {1e3, -12345.678, 98765.4321, 1e6 + 0.25}) {
        EXPECT_NEAR(Sin(x), static_cast<double>(sinl(x)), 1e-12) << x;
        EXPECT_NEAR(Cos(x), static_cast<double>(cosl(x)), 1e-12) << x;
    }
}

}  // namespace
}  // namespace qv
