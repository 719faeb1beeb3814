// Inside a macro a subcommand's text argument may be a stored constant that holds text: the
// constant's text and the subcommand's ending, the refusal of a constant holding a number, of a
// token that is no name and of a text longer than the caller takes.
#include "commands/command_registration.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "stats/eda/text_argument.h"
#include "support/command_session.h"
#include "worksheet/access.h"

#include <cstring>

namespace {

class TextArgumentMacroTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        run({"LET K2 = \"Breaks by loom\"", "LET K3 = 5"});
        ASSERT_EQ(mIsConstantTextByRef(2), 1);
        g_OutputState.bInteractive = 0;
        g_iMacroLevel = 2;
        mSetErrorCount(0);
    }
    void TearDown() override {
        g_iMacroLevel = -99;
        CommandSessionTest::TearDown();
    }
    struct Result {
        std::string text;
        INT4 length = 0, error = 0, end = 0;
    };
    static Result readLine(const std::string& line, INT4 capacity = 512) {
        FreeReadState& r = g_FreeReadState;
        std::memset(r.lineBuffer, ' ', sizeof r.lineBuffer);
        std::memcpy(r.lineBuffer, line.data(), line.size());
        r.lineLength = 160;
        Result out;
        out.text = "unchanged";
        mReadTextArgument(0, capacity, out.text, out.length, out.error, out.end);
        return out;
    }
};

TEST_F(TextArgumentMacroTest, AConstantHoldingTextIsTheArgument) {
    struct Case {
        const char* line;
        INT4 end;
    };
    for (const Case& c : {Case{"  TITLE K2;", 0}, Case{"  TITLE K2.", 1}, Case{"  TITLE k2 .", 1},
                          Case{"  TITLE K2;  # the title", 0}}) {
        const Result r = readLine(c.line);
        EXPECT_EQ(r.text, "Breaks by loom") << c.line;
        EXPECT_EQ(r.length, 14) << c.line;
        EXPECT_EQ(r.error, 0) << c.line;
        EXPECT_EQ(r.end, c.end) << c.line;
    }
    // a quoted text stays what it says, even inside a macro
    EXPECT_EQ(readLine("  TITLE 'K2'.").text, "K2");
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(TextArgumentMacroTest, OtherArgumentsAreRefused) {
    // a constant holding a number, a constant never set, a column
    for (const char* line : {"  TITLE K3.", "  TITLE K40.", "  TITLE C1."}) {
        mSetErrorCount(0);
        const Result r = readLine(line);
        EXPECT_EQ(r.error, 1) << line;
        EXPECT_EQ(r.length, 0) << line;
        EXPECT_EQ(r.text, "unchanged") << line;
        EXPECT_GT(mGetErrorCount(), 0) << line;
    }
    // a number where the name stands
    mSetErrorCount(0);
    EXPECT_EQ(readLine("  TITLE 5.").error, 1);
    // more text than the caller takes
    mSetErrorCount(0);
    const Result r = readLine("  TITLE K2.", 5);
    EXPECT_EQ(r.error, 1);
    EXPECT_EQ(r.length, 0);
}

} // namespace
