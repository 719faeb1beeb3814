// The nonparametric method of the distribution analysis chosen by NMETHOD: 1 is Kaplan-Meier,
// 2 the actuarial method with the end of its last interval and the intervals' width. The
// actuarial method without those values is refused as a short list of arguments, as INTB is, and
// another method number as out of range, not reported as a fault of the program.
#include "commands/command_registration.h"
#include "support/command_session.h"

#include <string>
#include <vector>

namespace ksxtest {
namespace {

class DistAnalysisMethodTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
};

TEST_F(DistAnalysisMethodTest, NmethodTakesKaplanMeierOrTheActuarialIntervals) {
    struct Case {
        const char* method;
        const char* expected; // a line of the output, or the error
    };
    const Case cases[] = {
        {"NMETHOD 1", "Kaplan-Meier Estimates"},
        {"NMETHOD 2 8 2", "Actuarial Table"},
        {"NMETHOD 2", "* ERROR * 1 is too few arguments."},
        {"NMETHOD 2 8", "* ERROR * 2 is too few arguments."},
        {"NMETHOD 3", "* ERROR * Specify an integer value between 1 and 2 inclusive."},
        {"NMETHOD 10", "* ERROR * Specify an integer value between 1 and 2 inclusive."},
    };
    for (const Case& c : cases) {
        setColumn(1, {4.2, 5.1, 3.9, 6.3, 5.5, 4.8, 5.9, 6.1});
        const std::string out = joined(run({"LTES C1;", std::string(c.method) + "."}));
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.method << "\n" << out;
        EXPECT_EQ(out.find("Error in Kestrix system"), std::string::npos) << c.method << "\n" << out;
    }
}

// LTAB's NMETHOD: 1 Turnbull, 2 actuarial; another number is refused as out of range.
TEST_F(DistAnalysisMethodTest, ArbitraryCensoringNmethodTakesOneOrTwo) {
    const char* refused = "* ERROR * Specify an integer value between 1 and 2 inclusive.";
    for (const char* method : {"NMETHOD 3", "NMETHOD 4"}) {
        setColumn(1, {3, 4, 5, 6, 7, 8});
        setColumn(2, {4, 5, 6, 7, 8, 9});
        const std::string out = joined(run({"LTAB C1 C2;", std::string(method) + "."}));
        EXPECT_NE(out.find(refused), std::string::npos) << method << "\n" << out;
        EXPECT_EQ(out.find("Error in Kestrix system"), std::string::npos) << method << "\n" << out;
    }
    setColumn(1, {3, 4, 5, 6, 7, 8});
    setColumn(2, {4, 5, 6, 7, 8, 9});
    const std::string out = joined(run({"LTAB C1 C2;", "NMETHOD 1."}));
    EXPECT_EQ(out.find("* ERROR *"), std::string::npos) << out;
}

} // namespace
} // namespace ksxtest
