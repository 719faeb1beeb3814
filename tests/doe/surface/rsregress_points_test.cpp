// The design points of the pure error found through a sort of equal settings agree with the scan
// of every row against the points before it: repeated points of a design, continuous settings,
// settings within a relative 1e-12 of each other (where agreement is not equality), zeros of
// both signs, infinities, values that agree with nothing and blocks.
#include "doe/surface/rsregress_points.h"
#include "support/uniform_draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Keys = std::vector<std::vector<double>>;

RsRows table(const Keys& keys) {
    RsRows rows;
    for (const std::vector<double>& row : keys)
        rows.push_back(row);
    return rows;
}

void expectSamePoints(const Keys& list, INT4 expectedCount) {
    const RsRows keys = table(list);
    std::vector<INT4> fast, plain;
    const INT4 n = mRsDesignPoints(keys, fast);
    const INT4 m = mRsDesignPointsByScan(keys, plain);
    EXPECT_EQ(m, n);
    EXPECT_EQ(plain, fast);
    if (expectedCount >= 0) {
        EXPECT_EQ(expectedCount, n);
    }
}

TEST(RsRegressPoints, RepeatedPointsOfADesignWithBlocks) {
    uint64_t state = 7;
    Keys keys;
    for (int i = 0; i < 500; ++i)
        keys.push_back({std::floor(uniform(state) * 3) - 1, std::floor(uniform(state) * 3) - 1,
                        1.0 + std::floor(uniform(state) * 2)});
    expectSamePoints(keys, 18);
}

TEST(RsRegressPoints, ContinuousSettingsAreEachTheirOwnPoint) {
    uint64_t state = 11;
    Keys keys;
    for (int i = 0; i < 300; ++i)
        keys.push_back({uniform(state), 10 * uniform(state) - 5, uniform(state) * 1e6});
    keys.push_back(keys[17]); // one replicate
    expectSamePoints(keys, 300);
}

TEST(RsRegressPoints, SettingsWithinTheToleranceJoinTheFirstPointTheyAgreeWith) {
    const double e = 1.0 + 4e-13; // agrees with 1
    const double f = 1.0 + 8e-13; // agrees with e, not with 1 going one way
    Keys keys = {{1.0, 2.0}, {e, 2.0},   {f, 2.0}, {f, 2.0 * e},
                 {1.0, 2.0}, {3.0, 0.0}, {f, 2.0}, {e, 2.0 * e}};
    expectSamePoints(keys, -1);
    std::vector<INT4> point;
    mRsDesignPoints(table(keys), point);
    EXPECT_EQ(0, point[1]); // joins the first point, not a point of its own
    uint64_t state = 3;
    Keys mixed;
    for (int i = 0; i < 400; ++i) {
        const double level = std::floor(uniform(state) * 4);
        const double nudge = uniform(state) < 0.3 ? 1.0 + 1e-13 * std::floor(uniform(state) * 30) : 1.0;
        mixed.push_back({(level + 1) * nudge, std::floor(uniform(state) * 2)});
    }
    expectSamePoints(mixed, -1);
}

TEST(RsRegressPoints, ZerosOfBothSignsInfinitiesAndNotANumber) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    expectSamePoints({{0.0, 1.0}, {-0.0, 1.0}, {0.0, -0.0}, {-0.0, 0.0}}, 2);
    expectSamePoints({{inf, 1.0}, {-inf, 1.0}, {inf, 1.0}, {1e308, 1.0}, {1.7976931348623157e308, 1.0}}, -1);
    expectSamePoints({{nan, 1.0}, {nan, 1.0}, {2.0, 1.0}, {2.0, 1.0}}, 3);
    expectSamePoints({}, 0);
    expectSamePoints({{}, {}}, 1);
}

// Settings that agree across a power of two, negative settings, settings about 9000 doubles apart
// (the widest agreement), tiny settings close in their bits that do not agree, and settings that
// agree in rows told apart by an earlier setting or within a run of equal earlier settings.
TEST(RsRegressPoints, AgreementAtTheEdgesOfItsRange) {
    const double below2 = 2.0 * (1 - 4e-13), widest = 1.9999999999999 * (1 + 9.9e-13);
    const std::vector<Keys> cases = {
        {{2.0, 1.0}, {below2, 1.0}, {3.0, 1.0}},
        {{-5.0, 1.0}, {-5.0 * (1 + 5e-13), 1.0}, {-7.0, 0.0}},
        {{1.9999999999999, 1.0}, {widest, 1.0}, {0.5, 1.0}},
        {{5e-324, 1.0}, {1e-323, 1.0}, {1.5e-323, 1.0}, {5e-324, 1.0}},
        {{1.0, 1.0}, {1.0 + 2e-12, 1.0}, {1.0 + 4e-12, 1.0}, {1.0 + 3e-12, 1.0}},
        // settings that agree only between rows that an earlier setting tells apart
        {{1.0, 2.0, 5.0}, {3.0, 2.0 * (1 + 4e-13), 5.0}, {1.0, 2.0, 5.0 * (1 + 4e-13)}, {4.0, 2.0, 5.0}},
        // a repeated first setting, then a third setting that agrees within the run
        {{1.0, 2.0, 5.0}, {1.0, 2.0, 6.0}, {7.0, 2.0, 5.0}, {1.0, 2.0, 5.0 * (1 + 4e-13)}, {1.0, 2.0, 6.0}},
    };
    for (const Keys& keys : cases)
        expectSamePoints(keys, -1);
}

// Small designs drawn from a few settings, some of which agree without being equal (and zeros of
// both signs): wherever the rows of one first setting, or neighbouring first settings shared by
// several points, hold two settings that agree, the sort must give way to the scan.
TEST(RsRegressPoints, DrawnDesignsWithSettingsThatAgree) {
    const double alphabet[] = {1.0, 1.0 + 4e-13, 1.0 + 8e-13, 2.0, -0.0, 0.0, 3.0, 3.0 * (1 + 5e-13)};
    uint64_t state = 20261219;
    for (int trial = 0; trial < 3000; ++trial) {
        const std::size_t width = 1 + static_cast<std::size_t>(uniform(state) * 3);
        const std::size_t rows = 2 + static_cast<std::size_t>(uniform(state) * 11);
        // a few trials draw the first setting from its exact values only, so that the later
        // settings decide
        const std::size_t firstChoices = trial % 3 == 0 ? 2 : 8;
        Keys keys(rows, std::vector<double>(width));
        for (std::vector<double>& row : keys)
            for (std::size_t k = 0; k < width; ++k) {
                const std::size_t choices = k == 0 ? firstChoices : 8;
                row[k] = alphabet[static_cast<std::size_t>(uniform(state) * static_cast<double>(choices)) *
                                  (k == 0 && choices == 2 ? 3 : 1)];
            }
        SCOPED_TRACE(trial);
        expectSamePoints(keys, -1);
    }
}

} // namespace
