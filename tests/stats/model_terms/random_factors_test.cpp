// RAND in a GLM command: the random list refers to model terms, and the random-factor term table
// keeps the masks of the factors as they were read.
#include "stats/anova/anova_session.h"

#include "stats/model_terms/model_storage.h"

#include <string>
#include <vector>

using namespace ksxtest;

namespace {

class RandomFactorsTest : public AnovaSessionTest {
protected:
    void SetUp() override {
        AnovaSessionTest::SetUp();
        for (INT4 c = 1; c <= 5; ++c)
            setColumn(c, {1, 2, 1, 2, 1, 2, 2, 1});
    }
    static std::vector<INT4> list(INT4 at, INT4 n) {
        std::vector<INT4> v;
        for (INT4 i = 1; i <= n; ++i)
            v.push_back(mModelInteger(at, i));
        return v;
    }
};

TEST_F(RandomFactorsTest, KeepTheirTermTable) {
    // Factors C2, C4, then the nested C3: masks 1, 2 and 4; terms C2, C3(C2), C4, C2*C4. The full
    // mask of C3 takes in the factor it is nested in.
    const std::vector<std::string> out =
        run({"GLM C1 = C2 C3(C2) C4 C2*C4;", "RAND C3 C4;", "RAND C2*C4;", "RAND C5;", "END"});
    EXPECT_GE(findLine(out, "* ERROR * Main effects expected."), 0) << joined(out);
    EXPECT_GE(findLine(out, "* ERROR * All terms must be in model."), 0) << joined(out);
    // The failed lines leave the list and its table as the good one left them.
    EXPECT_EQ(list(g_ModelTerms.randomList, g_ModelTerms.randomCount), (std::vector<INT4>{2, 3}));
    EXPECT_EQ(list(g_ModelTerms.randomTermTable[0], 4), (std::vector<INT4>{4, 2, 0, 0}));
    EXPECT_EQ(list(g_ModelTerms.randomTermTable[1], 4), (std::vector<INT4>{5, 2, 0, 0}));
    run({"GLM C1 = C2 C4 C2*C4;", "RAND C4 C2."});
    EXPECT_EQ(list(g_ModelTerms.randomList, g_ModelTerms.randomCount), (std::vector<INT4>{2, 1}));
    EXPECT_EQ(list(g_ModelTerms.randomTermTable[0], 3), (std::vector<INT4>{2, 1, 0}));
}

} // namespace
