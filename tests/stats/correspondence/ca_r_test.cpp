// Correspondence analysis against R on the hair and eye colour table MASS::caith (4 rows, 5
// columns). R's reference values come from the singular value decomposition of the standardized
// residuals, with x <- as.matrix(caith); P <- x / sum(x); r <- rowSums(P); c <- colSums(P):
//   s <- svd(diag(1 / sqrt(r)) %*% (P - r %*% t(c)) %*% diag(1 / sqrt(c)))
//   s$d^2 (principal inertias; MASS::corresp(caith, nf = 2)$cor^2 gives the first two),
//   s$u / sqrt(r) (row standard coordinates), s$v / sqrt(c) (column standard coordinates).
// Coordinates are compared up to the sign of each axis.
#include "stats/correspondence/ca_computation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kCaith[4][5] = {
    {326, 38, 241, 110, 3}, {688, 116, 584, 188, 4}, {343, 84, 909, 412, 26}, {98, 48, 403, 681, 85}};
const double kLambda[3] = {0.199244752028191, 0.0300867741004118, 0.000859481358062011};
const double kRowStandard[4][3] = {{0.89679252, 0.9536227, -2.1884132},
                                   {0.98731818, 0.5100045, 1.0837859},
                                   {-0.07530627, -1.4124778, -0.1894089},
                                   {-1.57434710, 0.7720361, 0.1482208}};
const double kColumnStandard[5][3] = {{1.21871379, 1.0022432, -0.4271282},
                                      {0.52257500, 0.2783364, 4.0268545},
                                      {0.09414671, -1.2009094, -0.1103959},
                                      {-1.31888486, 0.5992920, -0.3450676},
                                      {-2.45176017, 1.6513565, 1.5736976}};
constexpr double kTotalInertia = 0.230191007486665;

TEST(CorrespondenceAgainstR, CaithInertiasAndCoordinates) {
    const INT4 I = 4, J = 5;
    CAArray table(I * J);
    for (INT4 i = 0; i < I; ++i)
        for (INT4 j = 0; j < J; ++j)
            table[j * I + i] = kCaith[i][j];
    CAArray rowTotals, columnTotals, r, c;
    double N = 0.0;
    ASSERT_TRUE(mTableTotals(I, J, table, rowTotals, columnTotals, N, true));
    mDivideByMargins(2, I, 1, rowTotals, {N}, r);
    mDivideByMargins(2, J, 1, columnTotals, {N}, c);
    CAInertia inertia;
    ASSERT_TRUE(mExpectedAndInertia(I, J, table, r, c, N, inertia));
    EXPECT_NEAR(inertia.total, kTotalInertia, 1e-12);
    CADecomposition d;
    ASSERT_TRUE(mCADecompose(I, J, N, table, r, c, d));
    ASSERT_EQ(d.K, 3);
    double sum = 0.0;
    for (INT4 k = 0; k < 3; ++k) {
        EXPECT_NEAR(d.lambda[k], kLambda[k], 1e-9);
        sum += d.lambda[k];
        // the sign of an axis is the eigen-solver's: compare after aligning it with R's
        const double sign = d.rowStandard[k * I] * kRowStandard[0][k] < 0 ? -1.0 : 1.0;
        for (INT4 i = 0; i < I; ++i) {
            EXPECT_NEAR(sign * d.rowStandard[k * I + i], kRowStandard[i][k], 1e-6) << "row " << i + 1;
            EXPECT_NEAR(sign * d.rowPrincipal[k * I + i], kRowStandard[i][k] * std::sqrt(kLambda[k]), 1e-6);
        }
        for (INT4 j = 0; j < J; ++j) {
            EXPECT_NEAR(sign * d.columnStandard[k * J + j], kColumnStandard[j][k], 1e-6)
                << "column " << j + 1;
            EXPECT_NEAR(sign * d.columnPrincipal[k * J + j], kColumnStandard[j][k] * std::sqrt(kLambda[k]),
                        1e-6);
        }
    }
    EXPECT_NEAR(sum, inertia.total, 1e-9);
}

// A row at the average profile has no chi-square distance: the totals of the distance table are
// not refused and the analysis goes on.
TEST(CorrespondenceAgainstR, RowAtTheAverageProfileIsAnalysed) {
    const INT4 I = 3, J = 2;
    const CAArray table = {2, 1, 3, 2, 3, 1};
    CAArray rowTotals, columnTotals, r, c;
    double N = 0.0;
    ASSERT_TRUE(mTableTotals(I, J, table, rowTotals, columnTotals, N, true));
    mDivideByMargins(2, I, 1, rowTotals, {N}, r);
    mDivideByMargins(2, J, 1, columnTotals, {N}, c);
    CAInertia inertia;
    ASSERT_TRUE(mExpectedAndInertia(I, J, table, r, c, N, inertia));
    CAArray chiRows, chiColumns;
    double chiTotal = 0.0;
    EXPECT_TRUE(mTableTotals(I, J, inertia.chiSquare, chiRows, chiColumns, chiTotal, false));
    EXPECT_EQ(chiRows[0], 0.0);
    CADecomposition d;
    ASSERT_TRUE(mCADecompose(I, J, N, table, r, c, d));
    EXPECT_EQ(d.K, 1);
    EXPECT_NEAR(d.lambda[0], inertia.total, 1e-12);
    EXPECT_NEAR(d.rowPrincipal[0], 0.0, 1e-12);
}

} // namespace
