// REGRESS on a thousand rows, read in many blocks: a trend predictor, a predictor far from zero,
// a missing response and a missing predictor and rows outside the row mask in different blocks,
// two outliers and one point of high leverage. The fit from cross products is checked against
// values computed once in exact rational arithmetic from the same doubles (R's lm, which does
// not centre, agrees to about 9 digits here) and against the reflections (weights of 1 take
// that route); the listing of unusual observations must not depend on whether every row's
// standardized residual is computed.
#include "regression_session.h"
#include "support/missing.h"

#include "stats/regression/regress_state.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>
#include <sstream>

using namespace ksxtest;

namespace {

constexpr INT4 kRows = 1000;

// x1 = i, x2 = 1e6 + (37 i mod 101)/7, x3 = (i^2 mod 53) - 26 (300 in row 777),
// y = 3 + 0.002 x1 + 0.8 (x2 - 1e6) - 0.3 x3 + noise(i), 3 added in row 200, taken in row 640;
// y missing in row 130, x2 in row 515.
struct Data {
    std::vector<double> y, x1, x2, x3;
};

Data makeData(double (*noise)(INT4)) {
    Data d;
    for (INT4 i = 1; i <= kRows; ++i) {
        const double x1 = i, x2 = 1e6 + ((i * 37) % 101) / 7.0, x3 = i == 777 ? 300.0 : ((i * i) % 53) - 26.0;
        double y = 3 + 0.002 * x1 + 0.8 * (x2 - 1e6) - 0.3 * x3 + noise(i);
        y += i == 200 ? 3.0 : i == 640 ? -3.0 : 0.0;
        d.y.push_back(i == 130 ? M : y);
        d.x1.push_back(x1);
        d.x2.push_back(i == 515 ? M : x2);
        d.x3.push_back(x3);
    }
    return d;
}

double evenNoise(INT4 i) {
    return ((i * 7919) % 1009) / 1009.0 - 0.5;
}

// heavy tails: many rows near and beyond two standard deviations
double heavyNoise(INT4 i) {
    const double u = evenNoise(i);
    return 8.0 * u * u * u;
}

class RegressionBlocksTest : public RegressionSessionTest {
protected:
    void load(const Data& d) {
        setColumn(1, d.y);
        setColumn(2, d.x1);
        setColumn(3, d.x2);
        setColumn(4, d.x3);
        setColumn(9, std::vector<double>(kRows, 1.0));
        std::vector<INT4> flags(kRows, 1);
        for (INT4 row : {256, 257, 258, 259, 260, 901})
            flags[static_cast<std::size_t>(row - 1)] = 0;
        mGetCurrentWorksheet()->mGetRowSet().mSetFromFlags(flags);
        mSetConstantByRef(1, 0.0);
    }
};

// The lines from the "Unusual Observations" title to the end of the listing.
std::string listing(const std::string& out) {
    const std::size_t at = out.find("Unusual Observations");
    return at == std::string::npos ? std::string() : out.substr(at, out.find("\n\n", at) - at);
}

struct Listed {
    INT4 row;
    bool r, x;
};

// The rows of a listing with their marks.
std::vector<Listed> listedRows(const std::string& list) {
    std::vector<Listed> out;
    std::istringstream lines(list);
    std::string line;
    bool body = false;
    while (std::getline(lines, line)) {
        if (!body) {
            body = line.find("St Resid") != std::string::npos;
            continue;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        const bool x = line.size() >= 1 && line.back() == 'X';
        const bool r = line.size() >= 2 && line[line.size() - (x ? 2 : 1)] == 'R';
        out.push_back({std::stoi(line), r, x});
    }
    return out;
}

void expectRelative(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                    const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance * std::fabs(expected[i])) << what << " " << i;
}

TEST_F(RegressionBlocksTest, ManyBlocksGiveTheExactFit) {
    load(makeData(evenNoise));
    const std::string out =
        joined(run({"REGRESS C1 3 C2 C3 C4;", "COEF C10;", "SECO C11;", "STDE K1;", "HI C12;", "SRES C13."}));
    expectRelative(column(10),
                   {-799697.2570374587, 0.001979127448585082, 0.7997002701300282, -0.2997462480792525}, 1e-12,
                   "coef");
    expectRelative(column(11),
                   {2409.8527242573214, 3.475294182146217e-05, 0.002409835555548217, 0.0005352183221665504},
                   1e-11, "se coef");
    EXPECT_NEAR(constant(1), 0.31600345430246896, 1e-13);
    const std::vector<double> hi = column(12), sres = column(13);
    ASSERT_EQ(hi.size(), static_cast<std::size_t>(kRows));
    // row: leverage, standardized residual
    const struct {
        INT4 row;
        double h, r;
    } rows[] = {
        {1, 0.005949998639783472, 1.0893765944845513},    {129, 0.00536410937652897, -0.24380311148512843},
        {131, 0.0063695778483993165, -1.188456696383907}, {200, 0.0031640447511178727, 10.02252018875299},
        {255, 0.003091983658462146, -0.5651007661895863}, {261, 0.002171704709919746, -0.2510969137598086},
        {640, 0.001583133706433282, -8.049982065868777},  {777, 0.25865575790228285, -1.4364406943352002},
        {1000, 0.0056894887205097555, -0.418538846165941}};
    // the fits are sums of x_j b_j with terms near 8e5 (x2 near 1e6): residuals keep about
    // 10 digits
    for (const auto& r : rows) {
        EXPECT_NEAR(hi[r.row - 1], r.h, 1e-10 * r.h) << "row " << r.row;
        EXPECT_NEAR(sres[r.row - 1], r.r, 1e-8 * std::fabs(r.r)) << "row " << r.row;
    }
    for (INT4 row : {130, 256, 260, 515, 901})
        EXPECT_GE(sres[row - 1], M) << "row " << row;
    // |r| > 2 in rows 200 and 640 only, leverage above 3p/n in row 777 only (as in R)
    const std::vector<Listed> listed = listedRows(listing(out));
    ASSERT_EQ(listed.size(), 3u) << out;
    EXPECT_TRUE(listed[0].row == 200 && listed[0].r && !listed[0].x);
    EXPECT_TRUE(listed[1].row == 640 && listed[1].r && !listed[1].x);
    EXPECT_TRUE(listed[2].row == 777 && !listed[2].r && listed[2].x);
}

TEST_F(RegressionBlocksTest, CrossProductsAndReflectionsGiveTheSameFit) {
    load(makeData(evenNoise));
    run({"REGRESS C1 3 C2 C3 C4;", "COEF C10;", "SECO C11;", "HI C12."});
    run({"REGRESS C1 3 C2 C3 C4;", "WEIGHTS C9;", "COEF C20;", "SECO C21;", "HI C22."});
    // the reflections on the uncentred weighted design keep about 9 digits here
    expectRelative(column(10), column(20), 1e-9, "coef");
    expectRelative(column(11), column(21), 1e-9, "se coef");
    const std::vector<double> a = column(12), b = column(22);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9 * std::fabs(b[i])) << "row " << i + 1;
}

TEST_F(RegressionBlocksTest, ListingDoesNotDependOnStoredResiduals) {
    load(makeData(heavyNoise));
    const std::string alone = listing(joined(run({"REGRESS C1 3 C2 C3 C4."})));
    const std::string stored = listing(joined(run({"REGRESS C1 3 C2 C3 C4;", "SRES C13."})));
    EXPECT_EQ(alone, stored);
    // the rows with |r| > 2 carry the R mark, the others are listed only for their X mark
    const std::vector<double> sres = column(13);
    std::vector<INT4> large;
    for (INT4 row = 1; row <= kRows; ++row)
        if (sres[row - 1] < M && std::fabs(sres[row - 1]) > 2.0)
            large.push_back(row);
    std::vector<INT4> marked;
    for (const Listed& l : listedRows(alone)) {
        if (l.r)
            marked.push_back(l.row);
        EXPECT_TRUE(l.r || l.x) << l.row;
    }
    EXPECT_GT(large.size(), 20u);
    EXPECT_EQ(marked, large);
}

// A long worksheet (the listing is then made from the rows that the fit picks while it reads
// the data): uniform noise, residuals around twice s in every 997th row, leverages around the
// threshold in every 4999th row and far beyond it in a few, some missing values; nearly
// uncorrelated or strongly correlated predictors (the provisional leverages then come from the
// pilot's factor).
class RegressionLongListingTest : public RegressionSessionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RegressionLongListingTest, PickedRowsGiveTheFullListing) {
    const bool correlated = GetParam();
    constexpr INT4 n = 300000;
    std::vector<double> y(n), x1(n), x2(n), x3(n);
    for (INT4 i = 1; i <= n; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        x1[at] = i % 50021 == 0 ? 5.0 : ((i * 7919LL) % 100003) / 100003.0;
        if (i % 4999 == 0) // leverages around 3p/n
            x1[at] = 1.2 + 0.01 * ((i / 4999) % 40);
        x2[at] = 3.0 * ((i * 104729LL) % 99991) / 99991.0;
        x3[at] = ((i * 15485863LL) % 65521) / 65521.0 + (correlated ? 2.0 * x1[at] + x2[at] : 0.0);
        double e = ((i * 37199LL) % 65537) / 65537.0 - 0.5;
        if (i % 997 == 0) // standardized residuals from 1.7 to 2.4
            e = (i % 2 == 0 ? 1.0 : -1.0) * (0.5 + 0.01 * ((i / 997) % 20));
        y[at] = 1.0 + 2.0 * x1[at] - x2[at] + 0.5 * x3[at] + e;
        if (i % 10007 == 0)
            y[at] = M;
        if (i % 30011 == 0)
            x2[at] = M;
    }
    setColumn(1, y);
    setColumn(2, x1);
    setColumn(3, x2);
    setColumn(4, x3);
    const std::string alone = listing(joined(run({"REGRESS C1 3 C2 C3 C4."})));
    EXPECT_TRUE(g_RegressFit.screen.active && mScreenedRowsSuffice()) << "the picked rows were not used";
    EXPECT_EQ(g_RegressFit.screen.diagonal, !correlated);
    const std::string stored = listing(joined(run({"REGRESS C1 3 C2 C3 C4;", "SRES C13."})));
    EXPECT_FALSE(g_RegressFit.screen.active);
    EXPECT_EQ(alone, stored);
    INT4 marks = 0, farRows = 0;
    for (const Listed& l : listedRows(alone)) {
        marks += l.r ? 1 : 0;
        farRows += l.x ? 1 : 0;
    }
    EXPECT_GT(marks, 100);
    EXPECT_GE(farRows, 5);
}

INSTANTIATE_TEST_SUITE_P(Predictors, RegressionLongListingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Correlated" : "Uncorrelated"; });

} // namespace
