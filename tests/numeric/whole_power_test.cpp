#include "numeric/whole_power.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// x to the power n without pow where it can be, else pow's.
double wholePower(double x, int n) {
    double r = 0.0;
    mWholePowersWithoutPow(&x, 1, n, 0.0, std::numeric_limits<double>::infinity(), &r);
    return std::isnan(r) ? std::pow(x, static_cast<double>(n)) : r;
}

// The same bits as the library's pow, NaN for NaN.
void expectAsPow(double x, int n) {
    const double want = std::pow(x, static_cast<double>(n)), got = wholePower(x, n);
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << x;
        return;
    }
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
        << "x = " << std::hexfloat << x << " n = " << n << ": " << got << " against pow's " << want;
}

// Millions of numbers of the kinds data hold, whose powers fall anywhere between two doubles.
TEST(WholePowerTest, EveryPowerIsPows) {
    std::mt19937_64 random(20261231);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(-1000.0, 1000.0), exponent(-320.0, 320.0);
    std::vector<double> xs;
    for (int i = 0; i < 400000; ++i) {
        xs.push_back(normal(random));
        xs.push_back(uniform(random));
        // any size, the edges of the exact products included, either sign
        xs.push_back((i % 2 ? -1.0 : 1.0) * std::exp2(exponent(random)));
        // whole numbers, decimals of a few digits, the neighbours of 1
        xs.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000000) - 1000000));
        xs.push_back(static_cast<double>(static_cast<int64_t>(random() % 200000) - 100000) / 1000.0);
        xs.push_back(1.0 + static_cast<double>(i) * 0x1p-52);
        xs.push_back(std::nextafter(std::cbrt(static_cast<double>(i + 2)), 0.0));
    }
    const double edges[] = {0.0,
                            -0.0,
                            0x1p-300,
                            0x1p300,
                            std::nextafter(0x1p-300, 0.0),
                            std::nextafter(0x1p300, 1e308),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            1e200,
                            -1e-200,
                            2.0,
                            0.5,
                            -8.0,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    xs.insert(xs.end(), std::begin(edges), std::end(edges));
    for (const int n : {2, 3})
        for (const double x : xs) {
            expectAsPow(x, n);
            if (HasFailure())
                return;
        }
}

// The powers of a column at once: pow's where given, none outside the bounds or where pow is needed.
TEST(WholePowerTest, AColumnsPowersArePowsOrLeftOpen) {
    std::mt19937_64 random(7);
    std::normal_distribution<double> normal(0.0, 3.0);
    std::vector<double> xs(200000);
    for (double& x : xs)
        x = normal(random);
    xs[0] = 0.0, xs[1] = -0.0, xs[2] = 1e-9, xs[3] = 1e9, xs[4] = std::numeric_limits<double>::quiet_NaN();
    const double low = 1e-6, high = 1e6;
    std::vector<double> out(xs.size());
    for (const int n : {2, 3}) {
        mWholePowersWithoutPow(xs.data(), static_cast<INT4>(xs.size()), n, low, high, out.data());
        std::size_t left = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double size = std::fabs(xs[i]);
            if (std::isnan(out[i])) {
                ++left;
                continue;
            }
            ASSERT_TRUE(size >= low && size <= high) << xs[i];
            ASSERT_EQ(std::bit_cast<uint64_t>(out[i]), std::bit_cast<uint64_t>(std::pow(xs[i], n))) << xs[i];
        }
        // the 5 outside the bounds and about one in nine whose powers lie near a rounding's edge
        EXPECT_GE(left, 5u);
        EXPECT_LT(left, xs.size() / 5);
    }
}

// Other exponents are pow's own.
TEST(WholePowerTest, OtherExponentsGoToPow) {
    for (const int n : {0, 1, 4, -1, -2})
        for (const double x : {0.3, -1.7, 12345.678, 1e-5})
            expectAsPow(x, n);
}

} // namespace
