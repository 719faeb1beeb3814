// Autocorrelations, partial autocorrelations and the correlogram against R's acf, pacf and ccf;
// the default lags; lagged and differenced columns.
#include "stats/timeseries/correlation.h"
#include "stats/timeseries/lag_difference.h"
#include "support/lh.h"

#include "base/missing_value.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<double> autocorrelations(const std::vector<double>& x, INT4 K) {
    const INT4 n = static_cast<INT4>(x.size());
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / n;
    double ss = 0;
    for (double v : x)
        ss += (v - mean) * (v - mean);
    std::vector<double> r(static_cast<std::size_t>(K));
    mAutocorrelations(x.data(), n, r.data(), K, mean, ss);
    return r;
}

TEST(Autocorrelation, AcfAndPacfMatchR) {
    // R: acf(lh, lag.max = 10)$acf[-1], pacf(lh, lag.max = 10)$acf
    const double acf[] = {0.575524475524475,  0.181818181818182,  -0.144755244755245,  -0.174825174825175,
                          -0.14965034965035,  -0.020979020979021, -0.0202797202797203, -0.0041958041958043,
                          -0.135664335664336, -0.153846153846154};
    const double pacf[] = {0.575524475524475,  -0.223409972864297, -0.226940201650241, 0.102768377006222,
                           -0.07593441965331,  0.0675579345259662, -0.10417025122781,  0.0120136761485505,
                           -0.187687228461139, 0.00255104111973881};
    const std::vector<double> r = autocorrelations(kLh, 10);
    std::vector<double> phi(10);
    mPartialAutocorrelations(10, r.data(), phi.data());
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_NEAR(r[k], acf[k], 1e-13) << "lag " << k + 1;
        EXPECT_NEAR(phi[k], pacf[k], 1e-12) << "lag " << k + 1;
    }
}

TEST(Autocorrelation, DefaultLags) {
    const INT4 cases[][3] = {{10, 0, 2},   {3, 0, 1}, {50, 0, 12}, {240, 0, 60},
                             {300, 0, 62}, {2, 0, 1}, {5, 9, 4}};
    for (const auto& c : cases) {
        INT4 K = c[1];
        mDefaultAcfLags(c[0], c[1] == 0, K);
        EXPECT_EQ(K, c[2]) << "n " << c[0];
    }
}

TEST(Autocorrelation, LaggedAndDifferencedColumns) {
    const double M = kMissingValue;
    const std::vector<double> squares = {1, 4, 9, 16, 25};
    EXPECT_EQ(mDifferencedColumn(squares, 1, 5, 2), (std::vector<double>{M, M, 8, 12, 16}));
    EXPECT_EQ(mDifferencedColumn({1, M, 4, 8, 9}, 1, 5, 1), (std::vector<double>{M, M, M, 4, 1}));
    // the rows in effect are 3..8 of 10: the rest are copies of the source
    std::vector<double> x(10);
    std::iota(x.begin(), x.end(), 1.0);
    EXPECT_EQ(mLaggedColumn(x, 3, 8, 1), (std::vector<double>{1, 2, M, 3, 4, 5, 6, 7, 9, 10}));
    EXPECT_EQ(mLaggedColumn(squares, 1, 5, 4), (std::vector<double>{M, M, M, M, 1}));
}

} // namespace
