// Givens updates, the least-squares path from cell-store columns and the collinearity checks.
// Longley's data and R's lm(Employed ~ ., longley) coefficients (computed once with R) check the
// fit to 10 significant digits.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "columns/weighted_rows.h"
#include "numeric/givens.h"
#include "numeric/linear_model.h"
#include "numeric/vecmat.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class GivensTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetFitTolerances();
    }
    void TearDown() override {
        mResetEngineState();
        mResetFitTolerances();
    }

    // Pushes the values as a work area and returns the offset of the column (row r at offset + r).
    static INT4 column(const std::vector<double>& values) {
        INT4 index = 0;
        mAllocWorkArea(static_cast<INT4>(values.size()), WORK_REAL, index);
        for (std::size_t r = 0; r < values.size(); ++r)
            g_CellStore.setReal(index + static_cast<INT4>(r), values[r]);
        return index - 1;
    }
};

// Accumulated factor of a design given by rows, for the checks.
struct Fit {
    INT4 p;
    std::vector<double> r, z, c, s;
    double rho = 0.0;
    explicit Fit(INT4 order) : p(order), r(order * (order + 1) / 2), z(order), c(order), s(order) {}
    void add(const std::vector<double>& x, double y) {
        mAddObservationToFactor(r.data(), p, p, x.data(), z.data(), y, rho, c.data(), s.data());
    }
};

const std::vector<double> kGnpDeflator = {83,    88.5,  88.2,  89.5,  96.2,  98.1,  99,    100,
                                          101.2, 104.6, 108.4, 110.8, 112.6, 114.2, 115.7, 116.9};
const std::vector<double> kGnp = {234.289, 259.426, 258.054, 284.599, 328.975, 346.999, 365.385, 363.112,
                                  397.469, 419.18,  442.769, 444.546, 482.704, 502.601, 518.173, 554.894};
const std::vector<double> kUnemployed = {235.6, 232.5, 368.2, 335.1, 209.9, 193.2, 187,   357.8,
                                         290.4, 282.2, 293.6, 468.1, 381.3, 393.1, 480.6, 400.7};
const std::vector<double> kArmedForces = {159,   145.6, 161.6, 165,   309.9, 359.4, 354.7, 335,
                                          304.8, 285.7, 279.8, 263.7, 255.2, 251.4, 257.2, 282.7};
const std::vector<double> kPopulation = {107.608, 108.632, 109.773, 110.929, 112.075, 113.27,
                                         115.094, 116.219, 117.388, 118.734, 120.445, 121.95,
                                         123.366, 125.368, 127.852, 130.081};
const std::vector<double> kYear = {1947, 1948, 1949, 1950, 1951, 1952, 1953, 1954,
                                   1955, 1956, 1957, 1958, 1959, 1960, 1961, 1962};
const std::vector<double> kEmployed = {60.323, 61.122, 60.171, 61.187, 63.221, 63.639, 64.989, 63.761,
                                       66.019, 67.857, 68.169, 66.513, 68.655, 69.564, 69.331, 70.551};
// R: coef(lm(Employed ~ ., longley)) and the residual norm.
const double kLongleyCoef[7] = {-3482.2586345958148,  0.015061872271372779,  -0.035819179292591,
                                -0.02020229803816824, -0.010332268671735891, -0.051104105653579195,
                                1.8291514646135503};
constexpr double kLongleyResidualNorm = 0.91456222068589721;

TEST_F(GivensTest, LongleyCoefficientsAgreeWithReferenceToTenDigits) {
    const INT4 yoff = column(kEmployed);
    const INT4 xoff[6] = {column(kGnpDeflator), column(kGnp),        column(kUnemployed),
                          column(kArmedForces), column(kPopulation), column(kYear)};
    const INT4 p = 7, n = 16;
    std::vector<double> r(p * (p + 1) / 2), z(p), xrow(p), c(p), s(p);
    INT4 used = -1, negativeRow = -1;
    double rho = -1;
    mAccumulateWeightedRows(p, 1, used, n, yoff, 0, 0, xoff, p, p, rho, r.data(), p, xrow.data(), z.data(),
                            c.data(), s.data(), g_CellStore, negativeRow);
    EXPECT_EQ(used, 16);
    EXPECT_EQ(negativeRow, 0);
    EXPECT_NEAR(rho, kLongleyResidualNorm, 1e-10 * kLongleyResidualNorm);

    INT4 col = -1, stage = -1;
    std::vector<INT4> flags(p);
    std::vector<double> dinv(p), work(p), css(p);
    const auto& t = g_FitTolerances;
    mFindDependentColumns(1, p, r.data(), p, t.dependent, t.correlated, t.constant, t.nearlyConstant, col,
                          stage, flags.data(), dinv.data(), work.data(), css.data());
    EXPECT_EQ(stage, COLUMN_OK);
    EXPECT_EQ(col, 0);

    INT4 info = -1;
    mSolvePackedTriangular(1, r.data(), p, p, z.data(), info);
    ASSERT_EQ(info, 0);
    for (int j = 0; j < p; ++j)
        EXPECT_NEAR(z[j], kLongleyCoef[j], 1e-10 * std::fabs(kLongleyCoef[j])) << "coefficient " << j;
    EXPECT_TRUE(mGetPendingOutput().empty());
}

// The certified values of the NIST StRD Longley data (raw units), to 10 significant digits.
TEST_F(GivensTest, LongleyCertifiedValues) {
    const double rows[16][7] = {
        {60323, 83.0, 234289, 2356, 1590, 107608, 1947},  {61122, 88.5, 259426, 2325, 1456, 108632, 1948},
        {60171, 88.2, 258054, 3682, 1616, 109773, 1949},  {61187, 89.5, 284599, 3351, 1650, 110929, 1950},
        {63221, 96.2, 328975, 2099, 3099, 112075, 1951},  {63639, 98.1, 346999, 1932, 3594, 113270, 1952},
        {64989, 99.0, 365385, 1870, 3547, 115094, 1953},  {63761, 100.0, 363112, 3578, 3350, 116219, 1954},
        {66019, 101.2, 397469, 2904, 3048, 117388, 1955}, {67857, 104.6, 419180, 2822, 2857, 118734, 1956},
        {68169, 108.4, 442769, 2936, 2798, 120445, 1957}, {66513, 110.8, 444546, 4681, 2637, 121950, 1958},
        {68655, 112.6, 482704, 3813, 2552, 123366, 1959}, {69564, 114.2, 502601, 3931, 2514, 125368, 1960},
        {69331, 115.7, 518173, 4806, 2572, 127852, 1961}, {70551, 116.9, 554894, 4007, 2827, 130081, 1962},
    };
    const double certified[7] = {-3482258.63459582, 15.0618722713733,  -0.358191792925910E-01,
                                 -2.02022980381683, -1.03322686717359, -0.511041056535807E-01,
                                 1829.15146461355};
    const double residualSS = 836424.055505915;
    Fit fit(7);
    for (const auto& row : rows)
        fit.add({1.0, row[1], row[2], row[3], row[4], row[5], row[6]}, row[0]);
    std::vector<double> b = fit.z;
    INT4 info = -1;
    mSolvePackedTriangular(1, fit.r.data(), 7, 7, b.data(), info);
    for (int j = 0; j < 7; ++j)
        EXPECT_NEAR(b[j], certified[j], 1e-10 * std::fabs(certified[j])) << "B" << j;
    EXPECT_NEAR(fit.rho * fit.rho, residualSS, 1e-10 * residualSS);
}

// The multivariate row update keeps a residual triangle whose diagonal holds each response's
// residual root; the other mode keeps the roots directly (up to sign).
TEST_F(GivensTest, RowUpdateForSeveralResponses) {
    const double xs[5][2] = {{1, 1}, {1, 2}, {1, 4}, {1, 5}, {1, 7}};
    const double ys[5][2] = {{1, 3}, {2, 1}, {2, 4}, {5, 2}, {6, 6}};
    for (INT4 mode : {1, 2}) {
        std::vector<double> r(3, 0.0), z(4, 0.0), s(3, 0.0), c(4), sn(4);
        for (int i = 0; i < 5; ++i)
            mAddRowToFactor(mode, xs[i], 2, ys[i], 2, r.data(), 2, z.data(), s.data(), 2, c.data(), sn.data(),
                            4);
        for (int j = 0; j < 2; ++j) {
            Fit single(2);
            for (int i = 0; i < 5; ++i)
                single.add({xs[i][0], xs[i][1]}, ys[i][j]);
            EXPECT_NEAR(std::fabs(r[2]), std::fabs(single.r[2]), 1e-13);
            EXPECT_NEAR(std::fabs(z[2 * j + 1]), std::fabs(single.z[1]), 1e-13);
            if (mode == 1) {
                EXPECT_NEAR(std::fabs(s[j]), single.rho, 1e-13);
            }
        }
        if (mode == 2) {
            // S'S is the residual cross-product matrix: its (1,1) element is the first residual SS
            Fit first(2);
            for (int i = 0; i < 5; ++i)
                first.add({xs[i][0], xs[i][1]}, ys[i][0]);
            EXPECT_NEAR(s[0] * s[0], first.rho * first.rho, 1e-12);
        }
    }
}

// Folding rows several at a time gives the factor of folding them one by one, bit for bit: for
// any number of rows (fewer rows than columns, so that the fold never has every column at work,
// or many more), odd and even numbers of columns, several responses, rows whose zeros and
// repeats leave rotations of zero length or make a column vanish, and design values below the
// normal range of doubles (their rotations are made scaled).
TEST_F(GivensTest, FoldingRowsTogetherMatchesOneAtATimeBitForBit) {
    struct Case {
        INT4 rows, n, m;
        double scale = 1e3;
    };
    const Case cases[] = {{1, 3, 1},   {3, 4, 1},  {4, 10, 1},  {5, 10, 2},        {17, 6, 3},
                          {64, 10, 1}, {9, 1, 1},  {6, 2, 2},   {11, 5, 1},        {8, 3, 4},
                          {7, 2, 1},   {5, 12, 3}, {40, 23, 2}, {9, 6, 1, 1e-312}, {20, 7, 2, 1e-310}};
    uint64_t state = 99;
    const auto draw = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53 * 2.0 - 1.0;
    };
    for (const Case& c : cases) {
        std::vector<double> x(static_cast<std::size_t>(c.rows * c.n)),
            y(static_cast<std::size_t>(c.rows * c.m));
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = i % 7 == 3 ? 0.0 : draw() * c.scale;
        for (std::size_t i = 0; i < y.size(); ++i)
            y[i] = i % 5 == 2 ? -y[i - 1] : draw();
        if (c.rows > 2)
            for (INT4 k = 0; k < c.n; ++k) // a zero row, then a row repeated
                x[static_cast<std::size_t>(c.n + k)] = 0.0, x[static_cast<std::size_t>(2 * c.n + k)] = x[k];
        const std::size_t packed = static_cast<std::size_t>(c.n * (c.n + 1) / 2);
        const std::size_t effects = static_cast<std::size_t>(c.n * c.m);
        std::vector<double> r1(packed, 0.0), z1(effects, 0.0), s1(static_cast<std::size_t>(c.m), 0.0);
        std::vector<double> r2 = r1, z2 = z1, s2 = s1, cs(static_cast<std::size_t>(c.n)), sn = cs;
        for (INT4 i = 0; i < c.rows; ++i)
            mAddRowToFactor(0, &x[static_cast<std::size_t>(i * c.n)], c.n,
                            &y[static_cast<std::size_t>(i * c.m)], c.m, r1.data(), c.n, z1.data(), s1.data(),
                            c.m, cs.data(), sn.data(), c.n);
        mAddRowsToFactor(c.rows, x.data(), c.n, y.data(), c.m, r2.data(), z2.data(), s2.data());
        const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), [](double u, double v) {
                return std::bit_cast<uint64_t>(u) == std::bit_cast<uint64_t>(v);
            });
        };
        EXPECT_TRUE(same(r1, r2)) << c.rows << " rows of " << c.n;
        EXPECT_TRUE(same(z1, z2)) << c.rows << " rows of " << c.n;
        EXPECT_TRUE(same(s1, s2)) << c.rows << " rows of " << c.n;
    }
}

TEST_F(GivensTest, PlaneRotation) {
    struct Case {
        double a, b, r, c, s, z;
    };
    const double r5 = std::sqrt(5.0);
    const Case cases[] = {
        {3, 4, 5, 0.6, 0.8, 1 / 0.6},
        {0, 0, 0, 1, 0, 1},
        {1, -2, r5, 1 / r5, -2 / r5, 1 / (1 / r5)}, // roe is 1 since |1| > -2
        {-4, 3, -5, 0.8, -0.6, -0.6},
        // pairs below the normal range: the cosine and sine of the scaled pair (the quotients of
        // the subnormals themselves gave 1 and 1 for two equal ones)
        {0x1p-1074, 0x1p-1074, 0x1p-1074, 1 / std::sqrt(2.0), 1 / std::sqrt(2.0), std::sqrt(2.0)},
        {3e-310, -4e-310, 5e-310, 0.6, -0.8, 1 / 0.6},
    };
    for (const auto& k : cases) {
        double a = k.a, b = k.b, c = -9, s = -9;
        mMakePlaneRotation(a, b, c, s);
        EXPECT_NEAR(a, k.r, 1e-15) << k.a << "," << k.b;
        EXPECT_NEAR(c, k.c, 1e-15) << k.a << "," << k.b;
        EXPECT_NEAR(s, k.s, 1e-15) << k.a << "," << k.b;
        EXPECT_NEAR(b, k.z, 1e-14) << k.a << "," << k.b;
        EXPECT_NEAR(c * c + s * s, 1.0, 1e-15) << k.a << "," << k.b;
    }
}

TEST_F(GivensTest, ExactFitGivesZeroResidual) {
    const INT4 yoff = column({1, 2, 3});
    const INT4 xoff[1] = {column({1, 2, 3})};
    std::vector<double> r(3), z(2), xrow(2), c(2), s(2);
    INT4 used = 0, negativeRow = 0;
    double rho = -1;
    mAccumulateWeightedRows(2, 1, used, 3, yoff, 0, 0, xoff, 2, 2, rho, r.data(), 2, xrow.data(), z.data(),
                            c.data(), s.data(), g_CellStore, negativeRow);
    EXPECT_NEAR(std::fabs(r[0]), std::sqrt(3.0), 1e-15);
    EXPECT_EQ(rho, 0.0);
}

TEST_F(GivensTest, WeightedAccumulationSkipsAndStops) {
    // row 2: weight 0, row 3: missing response; the rest weighted
    const INT4 yoff = column({1, 2, kMissingValue, 4, 6});
    const INT4 xoff[1] = {column({1, 2, 3, 4, 5})};
    const INT4 woff = column({1, 0, 1, 4, 9});
    std::vector<double> r(3), z(2), xrow(2), c(2), s(2);
    INT4 used = 0, negativeRow = -1;
    double rho = 0;
    mAccumulateWeightedRows(2, 1, used, 5, yoff, 1, woff, xoff, 2, 2, rho, r.data(), 2, xrow.data(), z.data(),
                            c.data(), s.data(), g_CellStore, negativeRow);
    EXPECT_EQ(used, 3);
    EXPECT_EQ(negativeRow, 0);
    EXPECT_TRUE(mGetPendingOutput().empty()); // used + skipped = n: no internal error
    // weighted fit of (1,1), (4,4), (5,6) with weights 1, 4, 9 (R: lm(y ~ x, weights = w))
    INT4 info = 0;
    mSolvePackedTriangular(1, r.data(), 2, 2, z.data(), info);
    EXPECT_NEAR(z[0], -0.83333333333333304, 1e-13);
    EXPECT_NEAR(z[1], 1.33333333333333326, 1e-13);

    // a negative weight stops the accumulation at its row (a row already skipped for a missing
    // value does not); the caller reports it, nothing is queued here
    const INT4 badWeights = column({1, 2, -1, -4, 9});
    mAccumulateWeightedRows(2, 1, used, 5, yoff, 1, badWeights, xoff, 2, 2, rho, r.data(), 2, xrow.data(),
                            z.data(), c.data(), s.data(), g_CellStore, negativeRow);
    EXPECT_EQ(negativeRow, 4);
    EXPECT_EQ(used, 2);
    EXPECT_TRUE(mGetPendingOutput().empty());
}

// Design with a constant and three predictors; column `bad` replaced as the case says.
INT4 checkDesign(const std::vector<std::vector<double>>& rows, INT4& col, std::vector<INT4>& flags) {
    const INT4 p = static_cast<INT4>(rows[0].size());
    Fit fit(p);
    for (const auto& x : rows)
        fit.add(x, 1.0);
    INT4 stage = -1;
    flags.assign(p, -9);
    std::vector<double> dinv(p), work(p), css(p);
    const auto& t = g_FitTolerances;
    mFindDependentColumns(1, p, fit.r.data(), p, t.dependent, t.correlated, t.constant, t.nearlyConstant, col,
                          stage, flags.data(), dinv.data(), work.data(), css.data());
    return stage;
}

TEST_F(GivensTest, CollinearityChecksFindTheFailingColumn) {
    std::vector<std::vector<double>> base;
    for (int i = 1; i <= 12; ++i)
        base.push_back({1.0, double(i), std::sin(i * 1.7) * 3 + i % 5, std::cos(i * 0.9) * 2 + (i * i) % 7});
    INT4 col = -1;
    std::vector<INT4> flags;
    EXPECT_EQ(checkDesign(base, col, flags), COLUMN_OK);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(flags, (std::vector<INT4>{-1, 0, 0, 0}));

    auto with = [&](int j, auto value) {
        auto rows = base;
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i][j] = value(rows[i], static_cast<int>(i));
        return rows;
    };
    // a column equal to twice an earlier one: dependent
    EXPECT_EQ(checkDesign(with(3, [](const auto& x, int) { return 2 * x[1]; }), col, flags),
              COLUMN_DEPENDENT);
    EXPECT_EQ(col, 4);
    // a duplicated column in the middle
    EXPECT_EQ(checkDesign(with(2, [](const auto& x, int) { return x[1]; }), col, flags), COLUMN_DEPENDENT);
    EXPECT_EQ(col, 3);
    // a constant second column
    EXPECT_EQ(checkDesign(with(1, [](const auto&, int) { return 7.5; }), col, flags), COLUMN_CONSTANT);
    EXPECT_EQ(col, 2);
    // all zero
    EXPECT_EQ(checkDesign(with(2, [](const auto&, int) { return 0.0; }), col, flags), COLUMN_ALL_ZERO);
    EXPECT_EQ(col, 3);
    // nearly constant: a note only (centred over raw sum of squares about 1E-20)
    EXPECT_EQ(checkDesign(with(3, [](const auto&, int i) { return 1.0E5 + (i % 2 ? 1.0E-5 : -1.0E-5); }), col,
                          flags),
              COLUMN_OK);
    EXPECT_EQ(flags[3], COLUMN_FLAG_NEARLY_CONSTANT);
    // nearly a combination: a note only
    EXPECT_EQ(checkDesign(with(3, [](const auto& x, int i) { return x[1] + x[2] + (i % 2 ? 2E-8 : -2E-8); }),
                          col, flags),
              COLUMN_OK);
    EXPECT_EQ(flags[3], COLUMN_FLAG_CORRELATED);
    EXPECT_TRUE(mGetPendingOutput().empty());
}

TEST_F(GivensTest, CheckFactorRankUsesTheFirstTolerance) {
    Fit fit(2);
    fit.add({1, 2}, 0);
    fit.add({2, 4}, 0);
    INT4 info = 0;
    mCheckFactorRank(fit.r.data(), 2, 2, info);
    EXPECT_EQ(info, -2);
    fit.add({1, 0}, 0);
    mCheckFactorRank(fit.r.data(), 2, 2, info);
    EXPECT_EQ(info, 0);
    g_FitTolerances.dependent = 0.9; // a user's tolerance changes every later check
    mCheckFactorRank(fit.r.data(), 2, 2, info);
    EXPECT_EQ(info, -2);
}

TEST_F(GivensTest, ShiftingColumnsKeepsTheCrossProducts) {
    // X'X of the shifted factor equals X'X with the columns in the new order 2, 3, 4, 5, 1
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 9; ++i)
        rows.push_back({1.0, double(i), std::sin(i + 1.0), double(i * i % 5), std::cos(2.0 * i)});
    Fit fit(5);
    for (const auto& x : rows)
        fit.add(x, x[1] * 0.5 + x[2]);
    std::vector<double> r = fit.r, z = fit.z, c(5), s(5);
    mShiftFactorColumns(1, 1, 5, 4, r.data(), 5, 5, z.data(), 1, c.data(), s.data());
    const int order[5] = {1, 2, 3, 4, 0};
    auto packedAt = [&](int i, int j) { return i <= j ? r[i + j * (j + 1) / 2] : 0.0; };
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 5; ++b) {
            double rr = 0, xx = 0;
            for (int k = 0; k < 5; ++k)
                rr += packedAt(k, a) * packedAt(k, b);
            for (const auto& x : rows)
                xx += x[order[a]] * x[order[b]];
            EXPECT_NEAR(rr, xx, 1e-11 * (1 + std::fabs(xx))) << a << "," << b;
        }
    }
    // the rotated response keeps its length, and one left shift does the same
    double zz0 = 0, zz1 = 0;
    for (int k = 0; k < 5; ++k) {
        zz0 += fit.z[k] * fit.z[k];
        zz1 += z[k] * z[k];
    }
    EXPECT_NEAR(zz0, zz1, 1e-12 * zz0);
    std::vector<double> r2 = fit.r, z2 = fit.z;
    mShiftFactorColumns(2, 1, 5, 1, r2.data(), 5, 5, z2.data(), 1, c.data(), s.data());
    for (std::size_t k = 0; k < r.size(); ++k)
        EXPECT_EQ(r2[k], r[k]);
}

TEST_F(GivensTest, CholeskyUpdateAndDowndate) {
    const INT4 p = 3;
    std::vector<double> r(9, 0.0), z(3, 0.0), c(3), s(3);
    double rho[1] = {0.0};
    const double rowsX[4][3] = {{1, 2, 0.5}, {1, -1, 2}, {1, 0.3, -1}, {1, 4, 1}};
    const double ys[4] = {1.0, -2.0, 0.5, 3.0};
    for (int i = 0; i < 4; ++i)
        mCholeskyUpdate(r.data(), p, p, rowsX[i], z.data(), p, 1, &ys[i], rho, c.data(), s.data());
    const std::vector<double> before = r;
    // a row never added cannot be removed
    const double foreign[3] = {10, -30, 25};
    const double fy = 0;
    INT4 info = 0;
    mCholeskyDowndate(r.data(), p, p, foreign, z.data(), p, 1, &fy, rho, c.data(), s.data(), info);
    EXPECT_EQ(info, -1);
    EXPECT_EQ(r, before);
    // removing the last row gives the factor of the first three (up to signs of rows)
    mCholeskyDowndate(r.data(), p, p, rowsX[3], z.data(), p, 1, &ys[3], rho, c.data(), s.data(), info);
    EXPECT_EQ(info, 0);
    std::vector<double> r3(9, 0.0), z3(3, 0.0);
    double rho3[1] = {0.0};
    for (int i = 0; i < 3; ++i)
        mCholeskyUpdate(r3.data(), p, p, rowsX[i], z3.data(), p, 1, &ys[i], rho3, c.data(), s.data());
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i <= j; ++i)
            EXPECT_NEAR(std::fabs(r[i + 3 * j]), std::fabs(r3[i + 3 * j]), 1e-12) << i << "," << j;
    // three rows fit three columns exactly: the downdated root keeps about half its digits
    EXPECT_NEAR(rho[0], rho3[0], 1e-7);
}

TEST_F(GivensTest, LinearCombinationSumOfSquares) {
    // for L = e_j the hypothesis sum of squares is b_j^2 / (X'X)^-1_jj
    Fit fit(3);
    const double data[6][3] = {{1, 1, 2}, {1, 2, 1}, {1, 3, 5}, {1, 4, 3}, {1, 5, 8}, {1, 6, 4}};
    const double y[6] = {2.1, 2.9, 6.2, 5.8, 9.9, 8.1};
    for (int i = 0; i < 6; ++i)
        fit.add({data[i][0], data[i][1], data[i][2]}, y[i]);
    std::vector<double> b = fit.z;
    INT4 info = 0;
    mSolvePackedTriangular(1, fit.r.data(), 3, 3, b.data(), info);
    std::vector<double> inv = fit.r;
    mPackedCrossInverse(inv.data(), 3, 3);
    std::vector<double> l = {0, 0, 1}, sFactor(1), w(1), row(1), cr(1), sr(1);
    const double zero = 0;
    double ss = -1;
    mLinearCombinationSS(fit.r.data(), 3, l.data(), 3, 1, b.data(), 1, 0, &zero, ss, info, sFactor.data(),
                         w.data(), row.data(), cr.data(), sr.data());
    EXPECT_EQ(info, 0);
    EXPECT_NEAR(ss, b[2] * b[2] / inv[5], 1e-12 * ss);
    // a hypothesis of zero rank
    std::vector<double> l0 = {0, 0, 0};
    mLinearCombinationSS(fit.r.data(), 3, l0.data(), 3, 1, b.data(), 1, 0, &zero, ss, info, sFactor.data(),
                         w.data(), row.data(), cr.data(), sr.data());
    EXPECT_EQ(info, -2);
    EXPECT_EQ(ss, 0.0);
}

TEST_F(GivensTest, ResidualRootMustNotBeNegative) {
    Fit fit(1);
    fit.rho = -1.0;
    fit.add({1.0}, 2.0);
    bool reported = false;
    for (const auto& line : mGetPendingOutput())
        reported = reported || line.text == "* ASSERTION FAILED IN MODULE LINUTIL  AT LINE 186400";
    EXPECT_TRUE(reported);
}

} // namespace
