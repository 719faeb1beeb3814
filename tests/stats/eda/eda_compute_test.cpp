// The exploratory computations against reference values computed in R
// (eda_reference_r.R beside this file prints the tables below): letter values of precip, median
// polish of VADeaths (R's medpolish), the resistant line of cars (and of nine points where R's
// line() takes the same thirds), both compound smoothers applied twice to lh, and the
// rootogram's bins, counts, fitted counts and double-root residuals of faithful$waiting. The edge
// cases of the definitions follow the tables.
#include "stats/eda/eda_compute.h"
#include "stats/eda/rootogram.h"
#include "support/lh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// ---- printed by eda_reference_r.R ----
const std::vector<double> kPrecip = {67,
                                     54.700000000000003,
                                     7,
                                     48.5,
                                     14,
                                     17.199999999999999,
                                     20.699999999999999,
                                     13,
                                     43.399999999999999,
                                     40.200000000000003,
                                     38.899999999999999,
                                     54.5,
                                     59.799999999999997,
                                     48.299999999999997,
                                     22.899999999999999,
                                     11.5,
                                     34.399999999999999,
                                     35.100000000000001,
                                     38.700000000000003,
                                     30.800000000000001,
                                     30.600000000000001,
                                     43.100000000000001,
                                     56.799999999999997,
                                     40.799999999999997,
                                     41.799999999999997,
                                     42.5,
                                     31,
                                     31.699999999999999,
                                     30.199999999999999,
                                     25.899999999999999,
                                     49.200000000000003,
                                     37,
                                     35.899999999999999,
                                     15,
                                     30.199999999999999,
                                     7.2000000000000002,
                                     36.200000000000003,
                                     45.5,
                                     7.7999999999999998,
                                     33.399999999999999,
                                     36.100000000000001,
                                     40.200000000000003,
                                     42.700000000000003,
                                     42.5,
                                     16.199999999999999,
                                     39,
                                     35,
                                     37,
                                     31.399999999999999,
                                     37.600000000000001,
                                     39.899999999999999,
                                     36.200000000000003,
                                     42.799999999999997,
                                     46.399999999999999,
                                     24.699999999999999,
                                     49.100000000000001,
                                     46,
                                     35.899999999999999,
                                     7.7999999999999998,
                                     48.200000000000003,
                                     15.199999999999999,
                                     32.5,
                                     44.700000000000003,
                                     42.600000000000001,
                                     38.799999999999997,
                                     17.399999999999999,
                                     40.799999999999997,
                                     29.100000000000001,
                                     14.6,
                                     59.200000000000003};
const std::vector<double> kPrecipDepth = {35.5, 18, 9.5, 5, 3, 2, 1};
const std::vector<double> kPrecipLower = {36.600000000000001, 29.100000000000001, 15.1, 11.5,
                                          7.7999999999999998, 7.2000000000000002, 7};
const std::vector<double> kPrecipUpper = {36.600000000000001,
                                          42.799999999999997,
                                          48.399999999999999,
                                          54.700000000000003,
                                          59.200000000000003,
                                          59.799999999999997,
                                          67};
const std::vector<double> kDeaths = {11.699999999999999,
                                     8.6999999999999993,
                                     15.4,
                                     8.4000000000000004,
                                     18.100000000000001,
                                     11.699999999999999,
                                     24.300000000000001,
                                     13.6,
                                     26.899999999999999,
                                     20.300000000000001,
                                     37,
                                     19.300000000000001,
                                     41,
                                     30.899999999999999,
                                     54.600000000000001,
                                     35.100000000000001,
                                     66,
                                     54.299999999999997,
                                     71.099999999999994,
                                     50};
const std::vector<double> kDeathsResiduals = {-1.0499999999999963,
                                              2.5500000000000016,
                                              -6.4499999999999913,
                                              1.2999999999999998,
                                              -0.099999999999997868,
                                              0.099999999999997868,
                                              -2.9999999999999947,
                                              1.0499999999999954,
                                              0,
                                              0,
                                              1.0000000000000053,
                                              -1.9500000000000028,
                                              0.25000000000000355,
                                              -3.25,
                                              4.7500000000000089,
                                              0,
                                              4.0000000000000018,
                                              -1.1000000000000032,
                                              0,
                                              -6.3500000000000032};
const std::vector<double> kDeathsRowEffects = {-14.150000000000002, -8.6999999999999993, 0,
                                               13.849999999999998, 35.099999999999994};
const std::vector<double> kDeathsColumnEffects = {2.8249999999999975, -3.7750000000000004, 11.924999999999994,
                                                  -2.8249999999999975};
const std::vector<double> kDeathsCommon = {24.075000000000003};
const std::vector<double> kDeathsResiduals1 = {-1.4500000000000028,
                                               2.6500000000000021,
                                               -5.7499999999999947,
                                               1.1499999999999968,
                                               -0.70000000000000284,
                                               0,
                                               -2.4999999999999964,
                                               0.69999999999999396,
                                               0.34999999999999432,
                                               0.85000000000000142,
                                               2.4500000000000028,
                                               -1.350000000000005,
                                               0,
                                               -2.9999999999999964,
                                               5.6000000000000085,
                                               0,
                                               2.8999999999999986,
                                               -1.6999999999999993,
                                               0,
                                               -7.2000000000000028};
const std::vector<double> kCarsSpeed = {4,  4,  7,  7,  8,  9,  10, 10, 10, 11, 11, 12, 12, 12, 12, 13, 13,
                                        13, 13, 14, 14, 14, 14, 15, 15, 15, 16, 16, 17, 17, 17, 18, 18, 18,
                                        18, 19, 19, 19, 20, 20, 20, 20, 20, 22, 23, 24, 24, 24, 24, 25};
const std::vector<double> kCarsDist = {2,  10, 4,  22, 16, 10, 18, 26, 34, 17, 28, 14, 20, 24, 28,  26, 34,
                                       34, 46, 26, 36, 60, 80, 20, 26, 54, 32, 40, 32, 40, 50, 42,  56, 76,
                                       84, 36, 46, 68, 32, 48, 52, 56, 64, 66, 54, 70, 92, 93, 120, 85};
const std::vector<double> kCarsFit = {3.5714285714285712, -14.428571428571427, 1.3};
const std::vector<double> kCarsBracket = {3.5555555555555558, 4.666666666666667};
const std::vector<double> kNineY = {
    2.1000000000000001, 3.8999999999999999, 6.2000000000000002, 7.7999999999999998, 10.1,
    12.199999999999999, 13.800000000000001, 16.100000000000001, 18.300000000000001};
const std::vector<double> kNineFit = {2, 0.10000000000000009};
const std::vector<double> kLh3RSSH = {2.3999999999999999,
                                      2.3999999999999999,
                                      2.3999999999999995,
                                      2.375,
                                      2.3249999999999997,
                                      2.2999999999999998,
                                      2.2999999999999998,
                                      2.2999999999999998,
                                      2.2187499999999996,
                                      2.03125,
                                      1.8999999999999999,
                                      1.875,
                                      1.95,
                                      2.2937500000000002,
                                      2.7562499999999992,
                                      2.9124999999999992,
                                      2.7062499999999998,
                                      2.3875000000000002,
                                      2.1437499999999998,
                                      1.9750000000000001,
                                      1.8999999999999999,
                                      1.8999999999999999,
                                      1.9999999999999998,
                                      2.2000000000000002,
                                      2.2999999999999998,
                                      2.2999999999999998,
                                      2.40625,
                                      2.6187499999999999,
                                      2.7250000000000001,
                                      2.7250000000000001,
                                      2.7000000000000002,
                                      2.6000000000000001,
                                      2.4750000000000001,
                                      2.2749999999999999,
                                      1.9312499999999999,
                                      1.64375,
                                      1.5,
                                      1.6624999999999996,
                                      2.3874999999999993,
                                      3.1999999999999993,
                                      3.5,
                                      3.4499999999999997,
                                      3.2749999999999995,
                                      3.0749999999999997,
                                      3,
                                      3,
                                      3,
                                      3};
const std::vector<double> kLh4253H = {
    2.3999999999999999, 2.3855468749999997, 2.3132812499999997, 2.2121093750000003,
    2.1687500000000002, 2.1890625000000004, 2.2296874999999998, 2.25,
    2.1914062499999996, 2.0398437499999997, 1.9125000000000001, 1.8781250000000003,
    2.0304687499999998, 2.4332031250000004, 2.7816406249999996, 2.8796875000000002,
    2.740234375,        2.3804687500000004, 2.0730468750000002, 1.9796874999999998,
    1.9941406249999998, 2.1062500000000002, 2.2683593749999997, 2.3390624999999998,
    2.3390624999999998, 2.3390624999999998, 2.4214843750000004, 2.5988281249999998,
    2.71484375,         2.7445312500000001, 2.7261718750000004, 2.6281250000000003,
    2.462890625,        2.228515625,        1.912109375,        1.6500000000000001,
    1.5640625000000001, 1.7234375000000002, 2.3214843750000003, 3.0457031250000002,
    3.3374999999999999, 3.2921875000000003, 3.1164062500000003, 2.9195312499999999,
    2.8468749999999998, 2.8601562500000002, 2.8867187500000004, 2.8999999999999999};
const std::vector<double> kWaiting = {
    79, 54, 74, 62, 85, 55, 88, 85, 51, 85, 54, 84, 78, 47, 83, 52, 62, 84, 52, 79, 51, 47, 78, 69, 74,
    83, 55, 76, 78, 79, 73, 77, 66, 80, 74, 52, 48, 80, 59, 90, 80, 58, 84, 58, 73, 83, 64, 53, 82, 59,
    75, 90, 54, 80, 54, 83, 71, 64, 77, 81, 59, 84, 48, 82, 60, 92, 78, 78, 65, 73, 82, 56, 79, 71, 62,
    76, 60, 78, 76, 83, 75, 82, 70, 65, 73, 88, 76, 80, 48, 86, 60, 90, 50, 78, 63, 72, 84, 75, 51, 82,
    62, 88, 49, 83, 81, 47, 84, 52, 86, 81, 75, 59, 89, 79, 59, 81, 50, 85, 59, 87, 53, 69, 77, 56, 88,
    81, 45, 82, 55, 90, 45, 83, 56, 89, 46, 82, 51, 86, 53, 79, 81, 60, 82, 77, 76, 59, 80, 49, 96, 53,
    77, 77, 65, 81, 71, 70, 81, 93, 53, 89, 45, 86, 58, 78, 66, 76, 63, 88, 52, 93, 49, 57, 77, 68, 81,
    81, 73, 50, 85, 74, 55, 77, 83, 83, 51, 78, 84, 46, 83, 55, 81, 57, 76, 84, 77, 81, 87, 77, 51, 78,
    60, 82, 91, 53, 78, 46, 77, 84, 49, 83, 71, 80, 49, 75, 64, 76, 53, 94, 55, 76, 50, 82, 54, 75, 78,
    79, 78, 78, 70, 79, 70, 54, 86, 50, 90, 54, 54, 77, 79, 64, 75, 47, 86, 63, 85, 82, 57, 82, 67, 74,
    54, 83, 73, 73, 88, 80, 71, 83, 56, 79, 78, 84, 58, 83, 43, 60, 75, 81, 46, 90, 46, 74};
const std::vector<double> kWaitingBounds = {42.5, 47.5, 52.5, 57.5, 62.5, 67.5,
                                            72.5, 77.5, 82.5, 87.5, 92.5, 97.5};
const std::vector<double> kWaitingCounts = {0, 13, 24, 29, 21, 13, 13, 42, 58, 38, 17, 4, 0};
const std::vector<double> kWaitingFitted = {
    16.361809003816727, 11.42407624861548,  16.342548873203125, 21.572249853946996, 26.278696978049936,
    29.564098419389055, 30.741711194483504, 29.421052356121148, 26.02828499977452,  21.264362423828423,
    16.031857156881482, 11.153021851957476, 15.81623063993213};
const std::vector<double> kWaitingDrr = {
    -7.1515174056899919, 0.51499975856612767, 1.7527044340387352, 1.5199222874283098, -1.0275847309337092,
    -3.5719883480323364, -3.7855706843656165, 2.1441765484087387, 5.0445885945118416, 3.1329581876341823,
    0.29644359848936652, -2.5110314553399498, -7.0165405605989744};
// ---- end of the printed tables ----

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "at " << i;
}

TEST(LetterValues, AgreeWithTheDefinitionOnPrecip) {
    const LetterValueRows rows = mComputeLetterValues(kPrecip);
    expectNear(rows.depth, kPrecipDepth, 0);
    expectNear(rows.lower, kPrecipLower, 1e-12);
    expectNear(rows.upper, kPrecipUpper, 1e-12);
}

TEST(LetterValues, RowCountsOfSmallBatches) {
    struct Case {
        int n;
        std::vector<double> depths;
    };
    for (const Case& c : {Case{4, {2.5, 1.5, 1}}, Case{5, {3, 2, 1}}, Case{16, {8.5, 4.5, 2.5, 1.5, 1}}}) {
        std::vector<double> x;
        for (int i = 1; i <= c.n; ++i)
            x.push_back(i);
        EXPECT_EQ(mComputeLetterValues(x).depth, c.depths) << c.n;
    }
    // the largest batch the display takes has 15 rows
    EXPECT_EQ(mComputeLetterValues(std::vector<double>(24576, 1.0)).depth.size(), 15u);
}

std::vector<INT4> levels(int rows, int columns, bool ofRows) {
    std::vector<INT4> out;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            out.push_back(ofRows ? r : c);
    return out;
}

TEST(MedianPolish, AgreesWithMedpolishOnVADeaths) {
    const MedianPolishResult r = mMedianPolish(kDeaths, levels(5, 4, true), levels(5, 4, false), 5, 4, 4, 1);
    expectNear(r.residuals, kDeathsResiduals, 1e-12);
    expectNear(r.rowEffects, kDeathsRowEffects, 1e-12);
    expectNear(r.columnEffects, kDeathsColumnEffects, 1e-12);
    EXPECT_NEAR(r.common, kDeathsCommon[0], 1e-12);
    const MedianPolishResult one =
        mMedianPolish(kDeaths, levels(5, 4, true), levels(5, 4, false), 5, 4, 2, 1);
    expectNear(one.residuals, kDeathsResiduals1, 1e-12);
}

TEST(MedianPolish, OneColumnSweepAndAnEmptyRow) {
    // 2 x 2 table, ITER 1 with COLU: only the columns are swept, row effects stay 0
    const std::vector<double> y = {1, 2, 5, 9};
    const std::vector<INT4> rows = {1, 1, 2, 2}, cols = {1, 2, 1, 2};
    const MedianPolishResult r = mMedianPolish(y, rows, cols, 2, 2, 1, 2);
    EXPECT_EQ(r.rowEffects, (std::vector<double>{0, 0}));
    EXPECT_EQ(r.residuals, (std::vector<double>{-2, -3.5, 2, 3.5}));
    EXPECT_EQ(r.columnEffects, (std::vector<double>{-1.25, 1.25}));
    EXPECT_EQ(r.common, 4.25);
    // rows 1, 2 and 4: row 3 is empty and its effect is 0
    const MedianPolishResult gap = mMedianPolish({1, 2, 3}, {1, 2, 4}, {1, 1, 1}, 4, 1, 4, 1);
    EXPECT_EQ(gap.rowEffects[2], 0.0);
}

TEST(ResistantLine, AgreesWithThePartsFormulasOnCars) {
    const ResistantLineResult fit = mFitResistantLine(kCarsSpeed, kCarsDist, 10, false);
    ASSERT_EQ(fit.error, 0);
    ASSERT_TRUE(fit.converged);
    EXPECT_NEAR(fit.slope, kCarsFit[0], 1e-9);
    EXPECT_NEAR(fit.level, kCarsFit[1], 1e-9);
    EXPECT_NEAR(fit.ratio, kCarsFit[2], 1e-12);
    const ResistantLineResult bracket = mFitResistantLine(kCarsSpeed, kCarsDist, 2, false);
    EXPECT_FALSE(bracket.converged);
    EXPECT_NEAR(bracket.low, kCarsBracket[0], 1e-12);
    EXPECT_NEAR(bracket.high, kCarsBracket[1], 1e-12);
}

TEST(ResistantLine, AgreesWithRLineOnDistinctX) {
    const ResistantLineResult fit = mFitResistantLine({1, 2, 3, 4, 5, 6, 7, 8, 9}, kNineY, 10, false);
    EXPECT_NEAR(fit.slope, kNineFit[0], 1e-9);
    EXPECT_NEAR(fit.level, kNineFit[1], 1e-9);
}

TEST(ResistantLine, ThirdsLinearDataAndRefusals) {
    std::vector<double> x, y;
    for (int i = 1; i <= 8; ++i) {
        x.push_back(i);
        y.push_back(2 + 3 * i);
    }
    const ResistantLineResult exact = mFitResistantLine(x, y, 10, true);
    EXPECT_EQ(exact.slope, 3);
    EXPECT_EQ(exact.level, 2);
    EXPECT_EQ(exact.ratio, 1);
    EXPECT_EQ(mFitResistantLine({1, 2, 3, 4, 5, 6, 7}, {1, 3, 2, 5, 4, 7, 6}, 10, false).error, 0);
    EXPECT_EQ(mFitResistantLine({1, 2, 3, 4, 5, 6}, {1, 3, 2, 5, 4, 7}, 10, false).error, 24);
    EXPECT_EQ(mFitResistantLine({1, 2, 3, 4, 5}, {1, 3, 2, 5, 4}, 10, false).error, 24);
    EXPECT_EQ(mFitResistantLine({4, 4, 4, 4, 4, 4, 4}, {1, 3, 2, 5, 4, 7, 6}, 10, false).error, 19);
}

TEST(ResistantSmooth, BothSmoothersTwiceAgreeOnLh) {
    std::vector<double> smooth, rough;
    mSmoothTwice(kLh, SMOOTHER_3RSSH, smooth, rough);
    expectNear(smooth, kLh3RSSH, 1e-12);
    for (std::size_t i = 0; i < kLh.size(); ++i)
        EXPECT_NEAR(smooth[i] + rough[i], kLh[i], 1e-12);
    mSmoothTwice(kLh, SMOOTHER_4253H, smooth, rough);
    expectNear(smooth, kLh4253H, 1e-12);
}

TEST(ResistantSmooth, ConstantSequenceAndSpike) {
    std::vector<double> smooth, rough;
    for (const INT4 s : {SMOOTHER_3RSSH, SMOOTHER_4253H}) {
        mSmoothTwice(std::vector<double>(9, 4.0), s, smooth, rough);
        EXPECT_EQ(smooth, std::vector<double>(9, 4.0));
        EXPECT_EQ(rough, std::vector<double>(9, 0.0));
    }
    mSmoothTwice({0, 0, 0, 9, 0, 0, 0}, SMOOTHER_3RSSH, smooth, rough);
    EXPECT_EQ(rough[3], 9);
    EXPECT_EQ(smooth, std::vector<double>(7, 0.0));
}

TEST(Rootogram, BinsCountsAndFitAgreeOnWaiting) {
    const std::vector<double> bounds = mRootogramBoundaries(kWaiting, static_cast<INT4>(kWaiting.size()));
    expectNear(bounds, kWaitingBounds, 1e-12);
    const std::vector<double> counts = mRootogramCounts(kWaiting, bounds);
    EXPECT_EQ(counts, kWaitingCounts);
    const RootogramFit fit = mFitRootogram(counts, bounds, false, 0, 0);
    ASSERT_FALSE(fit.hingeInOpenBin);
    expectNear(fit.fitted, kWaitingFitted, 1e-9);
    expectNear(fit.doubleRoot, kWaitingDrr, 1e-9);
}

TEST(Rootogram, WholeNumbersBinsHingeInOpenBinAndBars) {
    std::vector<double> x;
    for (int i = 1; i <= 20; ++i)
        x.push_back(i);
    const std::vector<double> b = mRootogramBoundaries(x, 20);
    ASSERT_EQ(b.size(), 21u);
    EXPECT_EQ(b.front(), 0.5);
    EXPECT_EQ(b.back(), 20.5);
    EXPECT_TRUE(mFitRootogram({10, 3, 3, 3}, {0, 1, 2}, false, 0, 0).hingeInOpenBin);
    EXPECT_EQ(mRootogramBar(0), "     .                    .");
    EXPECT_EQ(mRootogramBar(0.5), "     .          +++       .");
    EXPECT_EQ(mRootogramBar(-0.5), "     .       ---          .");
    EXPECT_EQ(mRootogramBar(3.3), "     .          +++++++++++++++*");
    EXPECT_EQ(mRootogramBar(-2.1), "     -----------          .");
    EXPECT_NEAR(mRootogramPhi(0), 0.5, 1e-15);
    EXPECT_NEAR(mRootogramPhi(1.96), 0.975, 2e-4);
}

} // namespace
