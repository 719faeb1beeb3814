// Accuracy of the one-way sums of squares, mean squares, F and R-squared on the certified
// analysis-of-variance data sets (SiRstv, SmLs01-09, AtmWtAg), computed as the ONEWAY executor
// does: responses centred by the column mean, per-level sums and sums of squares, then the sums
// of squares of the table. The digits that agree (log relative error) are printed and must reach
// 9 against the certified values.
//
// SmLs07-09 hold values such as 1000000000000.4 whose nearest doubles differ from them by up to
// 6E-5: the data as stored determine the certified results to only about 4 digits. For these the
// reference is the exact analysis of the stored doubles (computed once in rational arithmetic)
// and the requirement 9 digits; the digits against the certified values are printed beside it.
#include "anova_session.h"
#include "certified_anova.h"
#include "support/test_paths.h"

#include "columns/column_moments.h"
#include "stats/anova/oneway.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ksxtest;

namespace {

struct AccuracySet {
    const char* name;
    bool exactOfDoubles; // the reference is the exact analysis of the stored doubles
    Results exact;       // that reference (unused otherwise)
};

const AccuracySet kSets[] = {
    {"SiRstv", false, {}},          {"SmLs01", false, {}},          {"SmLs02", false, {}},
    {"SmLs03", false, {}},          {"SmLs04", false, {}},          {"SmLs05", false, {}},
    {"SmLs06", false, {}},          {"SmLs07", true, kExactSmLs07}, {"SmLs08", true, kExactSmLs08},
    {"SmLs09", true, kExactSmLs09}, {"AtmWtAg", false, {}},
};

class OneWayAccuracyTest : public AnovaSessionTest, public ::testing::WithParamInterface<AccuracySet> {};

TEST_P(OneWayAccuracyTest, CertifiedResults) {
    const AccuracySet& set = GetParam();
    const std::filesystem::path folder = dataFolder();
    ASSERT_FALSE(folder.empty()) << "certified data sets not found";
    Results certified{};
    std::vector<double> treatment, response;
    ASSERT_TRUE(readSet(folder / (std::string(set.name) + ".dat"), certified, treatment, response));
    setColumn(1, response);
    double m = 0.0, sd = 0.0;
    mColumnMeanStdDev(1, 1, m, sd, g_CellStore);
    const INT4 k = static_cast<INT4>(*std::max_element(treatment.begin(), treatment.end()));
    std::vector<INT4> levels(static_cast<std::size_t>(k));
    for (INT4 i = 0; i < k; ++i)
        levels[static_cast<std::size_t>(i)] = i + 1;
    std::vector<double> S(levels.size()), Q(levels.size());
    std::vector<INT4> n(levels.size());
    const INT4 rows = static_cast<INT4>(response.size());
    mOneWayAccumulate(response.data(), treatment.data(), rows, m, levels.data(), k, S.data(), Q.data(),
                      n.data());
    double SSE = 0.0, SSB = 0.0, SST = 0.0;
    mOneWaySumsOfSquares(S.data(), Q.data(), n.data(), k, SSE, SSB, SST);
    const Results got{SSB,      SSE, SSB / (k - 1), SSE / (rows - k), (SSB / (k - 1)) / (SSE / (rows - k)),
                      SSB / SST};
    const Results& reference = set.exactOfDoubles ? set.exact : certified;
    const double d[6] = {digits(got.ssb, reference.ssb), digits(got.sse, reference.sse),
                         digits(got.msb, reference.msb), digits(got.mse, reference.mse),
                         digits(got.f, reference.f),     digits(got.r2, reference.r2)};
    std::printf("%-8s digits SSB %.1f SSE %.1f MSB %.1f MSE %.1f F %.1f R-Sq %.1f", set.name, d[0], d[1],
                d[2], d[3], d[4], d[5]);
    if (set.exactOfDoubles)
        std::printf(
            " (of the stored doubles; against the certified values SSB %.1f SSE %.1f F %.1f R-Sq %.1f)",
            digits(got.ssb, certified.ssb), digits(got.sse, certified.sse), digits(got.f, certified.f),
            digits(got.r2, certified.r2));
    std::printf("\n");
    for (double v : d)
        EXPECT_GE(v, 9.0) << set.name;
}

INSTANTIATE_TEST_SUITE_P(CertifiedSets, OneWayAccuracyTest, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
