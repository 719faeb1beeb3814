// The general linear model on the certified one-way analysis-of-variance sets: GLM C1 = C2 must
// fit every set (responses up to 1e13 times their spread) and reproduce the certified sums of
// squares, mean squares and F to 9 digits. SmLs07-09 hold values whose nearest doubles differ
// from them by up to 6E-5, which determines the certified results to only about 4 digits: for
// these the 9 digits are asked of the exact analysis of the stored doubles, and 4 of the
// certified F.
#include "tests/stats/anova/anova_session.h"
#include "tests/stats/anova/certified_anova.h"

#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_fit.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace ksxtest;

namespace {

struct GlmSet {
    const char* name;
    const Results* exact; // the exact analysis of the stored doubles, when it is the reference
};

const GlmSet kGlmSets[] = {{"SiRstv", nullptr},       {"SmLs01", nullptr},       {"SmLs02", nullptr},
                           {"SmLs03", nullptr},       {"SmLs04", nullptr},       {"SmLs05", nullptr},
                           {"SmLs06", nullptr},       {"SmLs07", &kExactSmLs07}, {"SmLs08", &kExactSmLs08},
                           {"SmLs09", &kExactSmLs09}, {"AtmWtAg", nullptr}};

class GlmAccuracyTest : public AnovaSessionTest, public ::testing::WithParamInterface<GlmSet> {};

TEST_P(GlmAccuracyTest, CertifiedResults) {
    const GlmSet& set = GetParam();
    const std::filesystem::path folder = dataFolder();
    ASSERT_FALSE(folder.empty()) << "certified data sets not found";
    Results certified{};
    std::vector<double> treatment, response;
    ASSERT_TRUE(readSet(folder / (std::string(set.name) + ".dat"), certified, treatment, response));
    setColumn(1, response);
    setColumn(2, treatment);
    const std::vector<std::string> out = run({"GLM C1 = C2."});
    GlmModel model;
    GlmFit fit;
    ASSERT_TRUE(mCheckGlmColumns(model) && mCheckGlmRows(model, 1) && mFindFactorNesting(model) &&
                mCodeFactorLevels(model) && mCountDesignColumns(model) && mFitGlm(model, fit, false))
        << joined(out);
    for (const std::string& line : out)
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    const double ssb = fit.seqSS[0], sse = fit.seqSS[1];
    const double msb = fit.seqMS[0], mse = fit.seqMS[1], f = fit.seqF[0];
    const Results& reference = set.exact ? *set.exact : certified;
    const double d[5] = {digits(ssb, reference.ssb), digits(sse, reference.sse), digits(msb, reference.msb),
                         digits(mse, reference.mse), digits(f, reference.f)};
    std::printf("%-8s digits SSB %.1f SSE %.1f MSB %.1f MSE %.1f F %.1f (certified F %.1f)\n", set.name, d[0],
                d[1], d[2], d[3], d[4], digits(f, certified.f));
    for (double v : d)
        EXPECT_GE(v, 9.0) << set.name;
    EXPECT_GE(digits(f, certified.f), 4.0) << set.name;
}

INSTANTIATE_TEST_SUITE_P(CertifiedSets, GlmAccuracyTest, ::testing::ValuesIn(kGlmSets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
