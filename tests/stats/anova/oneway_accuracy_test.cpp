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
#include "support/test_paths.h"

#include "numeric/dist_front_ends.h"
#include "stats/anova/oneway.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ksxtest;

namespace {

struct Results {
    double ssb, sse, msb, mse, f, r2;
};

struct AccuracySet {
    const char* name;
    bool exactOfDoubles; // the reference is the exact analysis of the stored doubles
    Results exact;       // that reference (unused otherwise)
};

const AccuracySet kSets[] = {
    {"SiRstv", false, {}},
    {"SmLs01", false, {}},
    {"SmLs02", false, {}},
    {"SmLs03", false, {}},
    {"SmLs04", false, {}},
    {"SmLs05", false, {}},
    {"SmLs06", false, {}},
    {"SmLs07",
     true,
     {1.6801562694014696, 1.8000978373345875, 0.2100195336751837, 0.010000543540747708, 21.00081188781877,
      0.4827682743479894}},
    {"SmLs08",
     true,
     {16.081914284204238, 18.00097824625708, 2.0102392855255298, 0.010000543470142823, 201.01300409594845,
      0.4718471083353959}},
    {"SmLs09",
     true,
     {160.09949443572512, 180.00978232919425, 20.01243680446564, 0.010000543462733014, 2001.1349262209505,
      0.47072957244381347}},
    {"AtmWtAg", false, {}},
};

std::filesystem::path dataFolder() {
    const std::filesystem::path p = std::filesystem::path(ksxtest::testSourceDir()) / "stats/strd";
    return std::filesystem::exists(p / "SmLs01.dat") ? p : std::filesystem::path{};
}

// The certified results and the data (treatment, response) of a file.
bool readSet(const std::filesystem::path& file, Results& certified, std::vector<double>& treatment,
             std::vector<double>& response) {
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    std::size_t dataStart = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string first, second;
        words >> first >> second;
        if (first == "Between" || first == "Within") {
            double df = 0.0, ss = 0.0, ms = 0.0, f = 0.0;
            words >> df >> ss >> ms;
            (first == "Between" ? certified.ssb : certified.sse) = ss;
            (first == "Between" ? certified.msb : certified.mse) = ms;
            if (first == "Between" && (words >> f))
                certified.f = f;
        }
        if (first == "Certified" && second == "R-Squared")
            words >> certified.r2;
        if (first == "Data:")
            dataStart = i + 1;
    }
    for (std::size_t i = dataStart; i < lines.size(); ++i) {
        std::istringstream values(lines[i]);
        double t = 0.0, y = 0.0;
        if (values >> t >> y) {
            treatment.push_back(t);
            response.push_back(y);
        }
    }
    return !response.empty() && certified.sse > 0.0;
}

double digits(double value, double reference) {
    if (value == reference)
        return 15.0;
    return std::min(15.0, -std::log10(std::fabs(value - reference) / std::fabs(reference)));
}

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
