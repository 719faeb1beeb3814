// Taguchi predictions: the additive model of the response tables agrees with the formula computed
// in R with tapply (taguchi_predict_r.R beside this test) on the published L9 moisture example,
// with main effects alone and with an interaction; levels outside the design are refused; and the
// text the Predict Taguchi Results dialog queues (scratch columns from the top, prediction columns
// after the last one in use, names numbered past those taken, unit conversion lists).
#include "doe/taguchi/taguchi_command_text.h"
#include "doe/taguchi/taguchi_predict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

const double kL9Table[9][4] = {{1, 1, 1, 1}, {1, 2, 2, 2}, {1, 3, 3, 3}, {2, 1, 2, 3}, {2, 2, 3, 1},
                               {2, 3, 1, 2}, {3, 1, 3, 2}, {3, 2, 1, 3}, {3, 3, 2, 1}};
const double kY[9][4] = {{18.5, 21.2, 20.5, 19.3}, {16.8, 17.3, 20.9, 18.5}, {21.1, 21.8, 20.6, 19.4},
                         {20.2, 17.7, 19.8, 20.8}, {16.2, 21.5, 21.2, 21.4}, {18.3, 18.5, 17.8, 17.2},
                         {20.6, 21.4, 16.8, 19.5}, {17.5, 20.0, 21.0, 20.4}, {20.4, 18.8, 19.6, 18.3}};

// Per run: nominal-is-best (second) S/N, mean, standard deviation, its natural log.
std::vector<std::vector<double>> characteristics() {
    std::vector<std::vector<double>> out(4);
    for (const auto& y : kY) {
        double mean = 0, ss = 0;
        for (double v : y)
            mean += v / 4;
        for (double v : y)
            ss += (v - mean) * (v - mean);
        const double var = ss / 3;
        out[0].push_back(10 * std::log10(mean * mean / var));
        out[1].push_back(mean);
        out[2].push_back(std::sqrt(var));
        out[3].push_back(std::log(std::sqrt(var)));
    }
    return out;
}

taguchi::PredictModel model(std::vector<std::size_t> mains,
                            std::vector<std::pair<std::size_t, std::size_t>> inter) {
    taguchi::PredictModel m;
    m.factors.assign(4, {});
    for (const auto& run : kL9Table)
        for (std::size_t j = 0; j < 4; ++j)
            m.factors[j].push_back(run[j]);
    m.mains = std::move(mains);
    m.interactions = std::move(inter);
    return m;
}

TEST(TaguchiPredict, AgreesWithR) {
    struct Case {
        const char* name;
        std::vector<std::size_t> mains;
        std::vector<std::pair<std::size_t, std::size_t>> interactions;
        std::vector<double> levels;
        double expected[4]; // S/N, mean, stdev, ln stdev (R, 4 decimals)
    };
    const Case cases[] = {
        {"all four at 1 3 1 3", {0, 1, 2, 3}, {}, {1, 3, 1, 3}, {30.3946, 19.7833, 0.2516, -0.5167}},
        {"all four at 2 3 1 1", {0, 1, 2, 3}, {}, {2, 3, 1, 1}, {29.4457, 19.0583, 0.6798, -0.4442}},
        {"B and C at 3 1", {1, 2}, {}, {3, 1}, {29.6024, 19.0333, 0.4987, -0.4637}},
        {"A, B and AB at 1 3", {0, 1}, {{0, 1}}, {1, 3}, {26.2333, 20.7250, 1.0112, 0.0111}},
    };
    const auto stats = characteristics();
    const std::vector<bool> present(9, true);
    for (const Case& c : cases)
        for (std::size_t s = 0; s < 4; ++s) {
            double p = 0;
            ASSERT_TRUE(taguchi::mPredictAt(model(c.mains, c.interactions), stats[s], present, c.levels, p))
                << c.name;
            EXPECT_NEAR(p, c.expected[s], 6e-5) << c.name << " characteristic " << s;
        }
}

TEST(TaguchiPredict, RefusesLevelsOutsideTheDesignAndMissingRuns) {
    const auto stats = characteristics();
    std::vector<bool> present(9, true);
    double p = 0;
    EXPECT_FALSE(taguchi::mPredictAt(model({0, 1}, {}), stats[1], present, {4, 1}, p));
    EXPECT_FALSE(taguchi::mPredictAt(model({0, 1}, {}), stats[1], present, {1}, p));
    // An interaction cell whose only run is missing has no prediction; the main effects still do.
    present[2] = false; // run 3 is A=1, B=3
    EXPECT_FALSE(taguchi::mPredictAt(model({0, 1}, {{0, 1}}), stats[1], present, {1, 3}, p));
    EXPECT_TRUE(taguchi::mPredictAt(model({0, 1}, {}), stats[1], present, {1, 3}, p));
}

CmTaguchiDesign l9Design() {
    CmTaguchiDesign d;
    d.m_i4Runs = 9;
    d.m_i4Levels1 = 3;
    d.m_i4Factors1 = 3;
    d.m_i4Columns1 = 4;
    d.m_i4FactorCount = 3;
    d.mResetOptions();
    d.m_strFactorColumns = "C1-C3";
    return d;
}

TaguchiPredictContext context(INT4 last, std::set<std::string> taken = {}) {
    TaguchiPredictContext c;
    c.lastColumnInUse = last;
    c.nextFree = [last](INT4 n) { return std::max(n, last) + 1; };
    c.prevFree = [](INT4 n) { return n - 1; };
    c.isNameTaken = [taken](const std::string& name) { return taken.count(name) > 0; };
    return c;
}

TEST(TaguchiPredict, CommandText) {
    const CmTaguchiDesign design = l9Design();
    CmTaguchiAnalysis analysis;
    analysis.m_strResponsesQuoted = "C4 C5";
    CmTaguchiPredict p;
    p.m_bPredictStdev = p.m_bPredictLnStdev = false;
    p.m_i4RunCount = 1;
    for (INT4 i = 0; i < 3; ++i) {
        CmTaguchiTermRec t;
        t.m_i4First = t.m_i4Second = i;
        p.m_vcmTerms.push_back(t);
        CmTaguchiFactorRec f = design.m_vcmFactors[static_cast<std::size_t>(i)];
        f.m_strArrayColumn = i == 0 ? "Lev" : "K" + std::to_string(i);
        p.m_vcmVariableLevels.push_back(f);
    }
    CmTaguchiTermRec ab;
    ab.m_i4First = 0;
    ab.m_i4Second = 1;
    p.m_vcmTerms.push_back(ab);
    EXPECT_EQ(mBuildPredictCommandText(design, analysis, p, context(6, {"Lev"})),
              "%ROBUST;\n  Inner C1-C3;\n  Response C4 C5;\n  Snratio C4000;\n  Means C3999;\n  Nom2.\n"
              "Name C7 'PSNRA1' C8 'PMEAN1'.\n"
              "%PREDICT;\n  Inner C1 C2 C3;\n  Characteristics C4000 C3999;\n  Labels 'S/N Ratio' 'Mean';\n"
              "  Levels 'Lev' K1 K2;\n  Interactions C1 C2;\n  PFits C7 C8;\n  Units 1 1;\n  Cleanup.");
    EXPECT_EQ(p.m_i4RunCount, 1);

    // Names already taken raise the number; a worksheet used up to C3998 starts from its first
    // free column; coded new levels of an uncoded design carry the level lists.
    p.m_vcmTerms.pop_back();
    p.m_bStorePredictions = true;
    p.m_bCodedLevels = true;
    const std::string text =
        mBuildPredictCommandText(design, analysis, p, context(3998, {"PSNRA1", "PSNRA2"}));
    EXPECT_NE(text.find("Name C3999 'PSNRA3' C4000 'PMEAN3'."), std::string::npos) << text;
    EXPECT_NE(text.find("  Units 1 0;\n  NLevels 3 3 3;\n  FLevels 1 2 3 1 2 3 1 2 3;\n"), std::string::npos)
        << text;
    EXPECT_EQ(p.m_i4RunCount, 3);
    EXPECT_EQ(text.find("Interactions"), std::string::npos);
}

} // namespace
