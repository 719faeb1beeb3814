// Multiple correspondence analysis against R on MASS::farms (20 farms, 4 factors with 4, 4, 3
// and 5 levels, coded 1..levels). R's reference values are those of the correspondence analysis
// of the indicator table Z (as ca::mjca with lambda = "indicator"): with P <- Z / sum(Z),
// r <- rowSums(P), c <- colSums(P) and
//   s <- svd(diag(1 / sqrt(r)) %*% (P - r %*% t(c)) %*% diag(1 / sqrt(c)))
// the principal inertias s$d^2 not below 1e-6, their sum (K - Q) / Q = (16 - 4) / 4 = 3, and the
// column principal coordinates s$v / sqrt(c) * s$d on the first three axes (up to sign).
#include "stats/correspondence/mca_command.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const INT4 kFarms[4][20] = {{1, 1, 2, 2, 1, 1, 1, 4, 3, 2, 1, 3, 4, 4, 4, 4, 2, 1, 4, 4},
                            {4, 1, 4, 4, 2, 2, 2, 2, 2, 1, 1, 4, 4, 3, 3, 4, 3, 3, 3, 3},
                            {2, 2, 2, 2, 1, 2, 3, 3, 1, 1, 3, 2, 2, 3, 2, 3, 1, 1, 1, 1},
                            {5, 3, 5, 5, 3, 3, 4, 4, 2, 2, 2, 3, 4, 1, 1, 4, 1, 1, 1, 1}};
const INT4 kLevels[4] = {4, 4, 3, 5};
const double kMcaLambda[11] = {0.64991742217984,   0.555195381921902,  0.516942824600616, 0.381997713415163,
                               0.31029402666754,   0.220894428039873,  0.133271171358915, 0.0890866102543673,
                               0.0774468769910739, 0.0475248850722791, 0.0174286594984275};
const double kColumnPrincipal[16][3] = {{-0.385139120263, 0.637188344004, -0.00626973888337},
                                        {-0.416153447778, -0.826945591351, -0.995122419971},
                                        {-0.7106777668, 0.763249149786, -0.527354991714},
                                        {0.825991880936, -0.382719191742, 0.725583976499},
                                        {-0.466113481118, 1.11842628221, -0.892053591635},
                                        {-0.222028853066, 1.04502514022, 0.557876975714},
                                        {1.33579180728, -0.473720073958, -0.363118790891},
                                        {-0.917711022498, -0.956347350662, 0.344248106948},
                                        {0.702747522767, 0.287178763625, -0.795970382155},
                                        {-0.793974381152, -0.577395631899, -0.0348750914365},
                                        {0.28651247797, 0.521782741963, 1.17015868132},
                                        {1.33579180728, -0.473720073958, -0.363118790891},
                                        {-0.203004122978, 1.35200546098, -0.991710317828},
                                        {-0.839728507066, 0.7130545439, -0.205758339685},
                                        {-0.0189226839578, 0.134000008815, 1.74436541786},
                                        {-1.32371123688, -1.53397138335, -0.333528204616}};

TEST(MultipleCorrespondenceAgainstR, FarmsIndicatorAnalysis) {
    const INT4 N = 20, K = 16;
    CAArray Z(N * K, 0.0);
    INT4 first = 0;
    for (INT4 q = 0; q < 4; ++q) {
        for (INT4 i = 0; i < N; ++i)
            Z[(first + kFarms[q][i] - 1) * N + i] = 1.0;
        first += kLevels[q];
    }
    CAArray r(N, 4.0 / (4.0 * N)), c(K, 0.0);
    for (INT4 j = 0; j < K; ++j)
        for (INT4 i = 0; i < N; ++i)
            c[j] += Z[j * N + i] / (4.0 * N);
    MCADecomposition d;
    ASSERT_TRUE(mMCADecompose(N, K, 4.0 * N, Z, r, c, d));
    ASSERT_EQ(d.ncomp, 11);
    EXPECT_NEAR(d.totalInertia, 3.0, 1e-12);
    for (INT4 k = 0; k < 11; ++k)
        EXPECT_NEAR(d.lambda[k], kMcaLambda[k], 1e-10);
    for (INT4 k = 0; k < 3; ++k) {
        const double sign = d.columnPrincipal[k * K] * kColumnPrincipal[0][k] < 0 ? -1.0 : 1.0;
        for (INT4 j = 0; j < K; ++j)
            EXPECT_NEAR(sign * d.columnPrincipal[k * K + j], kColumnPrincipal[j][k], 1e-8)
                << "category " << j + 1;
    }
}

} // namespace
