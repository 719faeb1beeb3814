// The subcommand reader: endings, ABORT, HELP and END, pattern checks, ignored subcommands at
// the keyboard and in files, and BY groups.
#include "command/command_feed.h"
#include "command/dialog/dialog_commands.h"
#include "command/subcommand_reader.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "support/scan_fixture.h"

using namespace ksxtest;

namespace {

// The reader's table: ALPHA (code 2218: 2 constants, values >= 0), BETA (1215: one or two
// integers >= 0), BY (columns), OWN (the reader scans itself).
constexpr char kReaderWords[] = "ALPHBETABY  OWN ";
constexpr INT4 kReaderCodes[] = {2218, 1215, 1920, -1};
constexpr INT4 kCount = 4;

class SubcommandTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        mResetSubcommandReader();
        mSessionView().mEnableCommands(1);
        std::memcpy(g_FreeReadState.lastCommandWord, "TEST", 4);
    }

    // Queues the lines that the reader will read.
    static void type(const std::string& text) {
        mQueueCommandText(2, text);
        mBusyFlag(1);
    }

    struct Result {
        INT4 keyword = -1, ended = -1, last = -1;
    };
    static Result read() {
        Result r;
        mReadSubcommand(kReaderWords, kReaderCodes, kCount, r.keyword, r.ended, r.last);
        return r;
    }
    static bool wrote(const std::string& text) {
        for (const std::string& l : lines())
            if (l == text)
                return true;
        return false;
    }
};

TEST_F(SubcommandTest, EndingsAndTheSpecialWords) {
    type("alpha 1 2;\nBETA 3.\n");
    Result r = read();
    EXPECT_EQ(r.keyword, 4);
    EXPECT_EQ(r.last, 0);
    EXPECT_EQ(g_StatementState.iArgCount, 2);
    r = read();
    EXPECT_EQ(r.keyword, 5);
    EXPECT_EQ(r.last, 1);

    for (const char* end : {".", "END", "end", "  End  "}) {
        SCOPED_TRACE(end);
        type(std::string(end) + "\n");
        EXPECT_EQ(read().keyword, SUBC_END);
    }
    type("ABORT\n");
    EXPECT_EQ(read().keyword, SUBC_ABORT);
    EXPECT_EQ(g_StatementState.iReaderVerdict, 1);
    mClearQueueInterrupt(); // ABORT stopped the queued text
    type("HELP\n");
    r = read();
    EXPECT_EQ(r.keyword, SUBC_HELP);
    EXPECT_EQ(r.last, 0);
    type("OWN C1 C2\n");
    r = read();
    EXPECT_EQ(r.keyword, 7);
    EXPECT_EQ(r.last, 0);
    EXPECT_EQ(g_StatementState.iArgCount, 0); // the caller scans
    EXPECT_EQ(errors(), 0);
}

TEST_F(SubcommandTest, MissingTerminatorIsAssumedToBeASemicolon) {
    type("ALPHA 1 2\n");
    const Result r = read();
    EXPECT_EQ(r.keyword, 4);
    EXPECT_EQ(r.last, 0);
    EXPECT_TRUE(wrote("* NOTE * Subcommand does not end in . or ; (; assumed)."));
}

struct PatternCase {
    const char* line;
    const char* message; // the start of the message line
};

TEST_F(SubcommandTest, PatternChecksIgnoreTheSubcommandAtTheKeyboard) {
    const PatternCase cases[] = {
        {"ALPHA 1;", "1 is too few arguments."},
        {"ALPHA 1 2 3;", "Unnecessary arguments."},
        {"ALPHA C1 2;", "Argument is a column or matrix, but a constant was expected."},
        {"ALPHA 'a' 2;", "Subcommand cannot overwrite text columns"},
        {"BETA 2.5;", "Constant must be an integer."},
        {"BETA -1;", "One or more arguments too small."},
        {"BETA 3E9;", "One or more arguments too large."},
        {"BETA K9;", "Undefined constant."},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.line);
        mClearPendingOutput();
        type(std::string(c.line) + "\n");
        const Result r = read();
        EXPECT_EQ(r.ended, 1);
        EXPECT_EQ(r.last, 0); // the user may type again
        bool found = false;
        for (const std::string& l : lines())
            found = found || l.rfind(std::string("* ERROR * ") + c.message, 0) == 0;
        EXPECT_TRUE(found);
        EXPECT_TRUE(wrote("        * Subcommand ignored."));
        EXPECT_EQ(errors(), 0);
    }
}

// The value rules on stored constants: a storage target (rule 7) needs only to be a stored
// constant, which the command then writes, so it may be undefined or hold the missing value;
// every other rule reads the value and needs it defined.
TEST_F(SubcommandTest, StorageTargetsMayBeUndefinedWhileReadValuesMayNot) {
    // STOR 11117 (one stored constant to write), READ 1111 (one value), COUN 1116 (an integer
    // >= 1), FREE 1118 (no value check), TEXT 11119 (a quoted text).
    constexpr char words[] = "STORREADCOUNFREETEXT";
    constexpr INT4 codes[] = {11117, 1111, 1116, 1118, 11119};
    setConstant(1, 2.5);
    setConstant(7, kMissingValue);
    struct Case {
        const char* line;
        INT4 keyword;        // the keyword read back
        const char* message; // the start of the error line; nullptr when accepted
    };
    const Case cases[] = {
        {"STORE K5.", 4, nullptr},                // undefined: the command stores into it
        {"STORE K1.", 4, nullptr},                // defined: overwritten
        {"STORE K7.", 4, nullptr},                // holding the missing value
        {"STORE 3.", 4, "Illegal argument."},     // a literal is no storage place
        {"STORE '*'.", 4, "Illegal argument."},   // nor is a literal missing value
        {"STORE 'abc'.", 4, "Illegal argument."}, // nor a quoted text
        {"STORE C1.", 4, "Argument is a column or matrix, but a constant was expected."},
        {"READ K5.", 5, "Undefined constant."},
        {"READ K7.", 5, "Improper use of missing data"},
        {"READ K1.", 5, nullptr},
        {"READ 3.", 5, nullptr},
        {"COUNT K5.", 6, "Undefined constant."},
        {"FREE K5.", 7, nullptr},
        {"TEXT K5.", 8, "Expecting text data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        mClearPendingOutput();
        type(std::string(c.line) + "\n");
        Result r;
        mReadSubcommand(words, codes, 5, r.keyword, r.ended, r.last);
        const auto wroteError = [](const std::string& start) {
            for (const std::string& l : lines())
                if (l.rfind("* ERROR * " + start, 0) == 0)
                    return true;
            return false;
        };
        EXPECT_EQ(r.keyword, c.keyword);
        if (c.message == nullptr) {
            EXPECT_EQ(r.ended, 0);
            EXPECT_FALSE(wroteError(""));
        } else {
            EXPECT_EQ(r.ended, 1);
            EXPECT_TRUE(wroteError(c.message));
            EXPECT_TRUE(wrote("        * Subcommand ignored."));
        }
        EXPECT_EQ(errors(), 0);
    }
}

TEST_F(SubcommandTest, UnknownWordAtTheKeyboardIsIgnoredAndTheNextLineRead) {
    type("GAMMA 1;\nBETA 1.\n");
    Result r = read();
    EXPECT_EQ(r.keyword, SUBC_IGNORED);
    EXPECT_TRUE(wrote("* ERROR * Unknown KESTRIX subcommand:  GAMM or subcommand out of sequence."));
    EXPECT_TRUE(wrote("        * Subcommand ignored."));
    r = read();
    EXPECT_EQ(r.keyword, 5);
    EXPECT_EQ(r.last, 1);
}

TEST_F(SubcommandTest, EndOfTypedInputAbortsTheListAtTheKeyboard) {
    // The input ends after a line ending in ";": the closing program must not feed its STOP
    // to the reader as a subcommand, or readers that loop until the list ends never stop.
    mSetInputWaitPump([] { mPostCloseRequest(); });
    type("BETA 1;\n");
    Result r = read();
    EXPECT_EQ(r.keyword, 5);
    EXPECT_EQ(r.last, 0);
    r = read();
    EXPECT_EQ(r.keyword, SUBC_ABORT);
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(r.last, 1);
    EXPECT_FALSE(wrote("        * Subcommand ignored."));
    EXPECT_EQ(read().keyword, SUBC_ABORT); // and again for a reader that asks once more
}

TEST_F(SubcommandTest, OutsideTheKeyboardTheRemainingSubcommandsAreDropped) {
    g_OutputState.bInteractive = 0;
    type("GAMMA 1;\nBETA 1;\nBETA 2.\nNEXT\n");
    const Result r = read();
    EXPECT_EQ(r.keyword, SUBC_IGNORED);
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(r.last, 1);
    EXPECT_TRUE(wrote("        * Remaining subcommands ignored."));
    EXPECT_TRUE(queued(24));
    // The lines up to the one ending in "." were read and dropped.
    EXPECT_EQ(std::string(g_FreeReadState.lineBuffer, 7), "BETA 2.");
}

TEST_F(SubcommandTest, ByGroupsSortByTheLastColumnFirst) {
    setColumn(1, {2, 1, 2, 1});
    setColumn(2, {1, 2, 1, 1});
    type("BY C1 C2.\n");
    const Result r = read();
    EXPECT_EQ(r.keyword, 6);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(g_ByGroups.rowOrder, (std::vector<INT4>{4, 1, 3, 2}));
    EXPECT_EQ(g_ByGroups.groupSizes, (std::vector<INT4>{1, 2, 1}));
    EXPECT_EQ(g_ByGroups.largestGroup, 2);
    EXPECT_EQ(g_StatementState.iByCount, 2);

    setColumn(3, {1, kMissingValue, 1, kMissingValue});
    type("BY C3.\n");
    read();
    EXPECT_EQ(g_ByGroups.groupSizes, (std::vector<INT4>{2, 2}));

    const std::pair<double, INT4> faults[] = {{2.5, 31}, {20000, 32}};
    for (const auto& [value, message] : faults) {
        SCOPED_TRACE(value);
        mClearMessages();
        setColumn(3, {1, value, 1, 1});
        mSetupByGroups(); // the statement's argument is still C3
        EXPECT_TRUE(queued(message));
    }
}

TEST_F(SubcommandTest, KeywordOfTheOuterListIsHandedBack) {
    mInitKeywordLists();
    const char outer[] = "FILLLINE";
    mBeginKeywordList(2, outer, 1);
    mAddKeywordGroup(outer + 4, 1);
    mBeginKeywordList(1, "TYPE", 1);
    EXPECT_EQ(mKeywordListDepth(), 2);
    std::memcpy(g_StatementState.szCommandWord, "LINE", 4);
    INT4 found = 0;
    mFindKeywordInOuterLists(found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(mPendingKeyword(), 5);
    mEndKeywordList();
    EXPECT_EQ(mKeywordListDepth(), 1);
    mEndKeywordList();
    EXPECT_EQ(mKeywordListDepth(), 0);
    EXPECT_EQ(errors(), 0);
}

} // namespace
