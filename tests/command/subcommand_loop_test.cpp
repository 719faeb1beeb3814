// The shared subcommand loop: END, a lone period, ABORT and HELP, refused and ignored lines under
// each rule, the end of the input, the line limit and the handler's steps; and a list nested in an
// enclosing one, which hands the enclosing list's words back to it.
#include "command/command_feed.h"
#include "command/dialog/dialog_commands.h"
#include "command/statement_reader.h"
#include "command/subcommand_loop.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "support/scan_fixture.h"

#include <algorithm>
#include <optional>

using namespace ksxtest;

namespace {

// ALPHA (two constants >= 0), BETA (one or two integers >= 0).
constexpr char kWords[] = "ALPHBETA";
constexpr INT4 kCodes[] = {2218, 1215};
constexpr INT4 kRefusedMessage = 66;
constexpr INT4 kOutOfLinesMessage = 65;

struct LoopCase {
    const char* name;
    const char* input;
    SubcommandEnd expected;
    std::vector<INT4> entries{};         // the table entries the handler was given
    std::vector<SubcommandStep> steps{}; // the handler's answers in turn (Next after them)
    bool abortFirst = true;
    bool endBeforeRefused = false;
    bool ignoredIsRefused = false;
    bool helpEndsAtListEnd = false;
    RefusedLineRule rule = RefusedLineRule::Stop;
    std::vector<bool> refusals{}; // when given, onRefused answers these in turn
    INT4 maxLines = 100;
    bool interactive = true;
    bool inputEnds = false;         // the input ends after the lines given
    bool insideKeywordList = false; // an unknown word is first handed on without refusal
    bool bypass = false;            // the loop's list is nested in an enclosing list
    bool outerList = false;         // with bypass: the enclosing list holds GAMMA
    bool stopRequested = false;
    std::optional<INT4> refusedMessage{}; // for the loop
    std::optional<INT4> queuedMessage{};  // a message left queued
    std::optional<bool> refusalWritten{}; // the reader's "Subcommand ignored." is (not) written
};

using enum SubcommandEnd;
using Step = SubcommandStep;

const LoopCase kCases[] = {
    {.name = "KeywordsUpToTheLastLine",
     .input = "alpha 1 2;\nBETA 3.\n",
     .expected = Finished,
     .entries = {1, 2}},
    {.name = "EndLine", .input = "BETA 1;\nEND\n", .expected = Finished, .entries = {2}},
    {.name = "LonePeriod", .input = "  .\nBETA 1.\n", .expected = Finished},
    {.name = "Abort", .input = "BETA 1;\nABORT\nBETA 2.\n", .expected = Aborted, .entries = {2}},
    {.name = "TypedAbortAfterTheRefusedCheck", .input = "ABORT\n", .expected = Aborted, .abortFirst = false},
    {.name = "HelpReadsOn", .input = "HELP;\nBETA 1.\n", .expected = Finished, .entries = {2}},
    {.name = "HelpOnTheLastLineReadsOn", .input = "HELP.\nBETA 1.\n", .expected = Finished, .entries = {2}},
    {.name = "HelpOnTheLastLineEnds",
     .input = "HELP.\nBETA 1.\n",
     .expected = HelpAtEnd,
     .helpEndsAtListEnd = true},
    {.name = "UnknownWordStops", .input = "GAMMA 1;\nBETA 1.\n", .expected = Refused},
    {.name = "UnknownWordReadsOnAtTheKeyboard",
     .input = "GAMMA 1;\nBETA 1.\n",
     .expected = Finished,
     .entries = {2},
     .rule = RefusedLineRule::ReadOnAtTerminal},
    {.name = "UnknownWordReadsOnUnlessLast",
     .input = "GAMMA 1;\nBETA 1.\n",
     .expected = Finished,
     .entries = {2},
     .rule = RefusedLineRule::ReadOnAtTerminalUnlessLastOrStop},
    {.name = "StopTypedForASubcommandStops",
     .input = "STOP\nBETA 1.\n",
     .expected = Refused,
     .rule = RefusedLineRule::ReadOnAtTerminalUnlessLastOrStop},
    {.name = "RefusedArgumentsReadOnAfterClearing",
     .input = "BETA 2.5;\nBETA 1.\n",
     .expected = Finished,
     .entries = {2},
     .rule = RefusedLineRule::ClearAndReadOnAtTerminal},
    {.name = "RefusedArgumentsStopOutsideTheKeyboard",
     .input = "BETA 2.5;\nBETA 1;\nBETA 2.\n",
     .expected = Refused,
     .rule = RefusedLineRule::ReadOnAtTerminal,
     .interactive = false,
     .refusedMessage = kRefusedMessage,
     .queuedMessage = kRefusedMessage},
    {.name = "OnRefusedDecides",
     .input = "GAMMA 1;\nGAMMA 2;\nBETA 1.\n",
     .expected = Refused,
     .rule = RefusedLineRule::ReadOnAtTerminal,
     .refusals = {true, false}},
    {.name = "OnRefusedReadsOn",
     .input = "GAMMA 1;\nBETA 1.\n",
     .expected = Finished,
     .entries = {2},
     .refusals = {true}},
    {.name = "NoteWithoutTerminatorIsRefused", .input = "NOTE hi\n", .expected = Refused},
    {.name = "NoteWithoutTerminatorEnds",
     .input = "NOTE hi\n",
     .expected = Finished,
     .endBeforeRefused = true},
    // the line handed on is read again, and refused as unknown
    {.name = "IgnoredLineIsReadAgain",
     .input = "GAMMA 1;\nBETA 1.\n",
     .expected = Refused,
     .insideKeywordList = true,
     .refusalWritten = true},
    {.name = "IgnoredLineCountsAsRefused",
     .input = "GAMMA 1;\nBETA 1.\n",
     .expected = Refused,
     .ignoredIsRefused = true,
     .insideKeywordList = true,
     .refusalWritten = false},
    {.name = "EndOfInputAborts",
     .input = "BETA 1;\n",
     .expected = Aborted,
     .entries = {2},
     .inputEnds = true},
    {.name = "EndOfInputIsRefusedBeforeAbort",
     .input = "BETA 1;\n",
     .expected = Refused,
     .entries = {2},
     .abortFirst = false,
     .inputEnds = true},
    {.name = "LineLimit",
     .input = "BETA 1;\nBETA 2;\nBETA 3.\n",
     .expected = OutOfLines,
     .entries = {2, 2},
     .maxLines = 2,
     .queuedMessage = kOutOfLinesMessage},
    {.name = "HandlerStops",
     .input = "BETA 1;\nBETA 2.\n",
     .expected = Stopped,
     .entries = {2},
     .steps = {Step::Stop}},
    {.name = "HandlerFinishes",
     .input = "BETA 1;\nBETA 2.\n",
     .expected = Finished,
     .entries = {2},
     .steps = {Step::Finish}},
    {.name = "HandlerReadsOnPastTheLastLine",
     .input = "BETA 1.\nALPHA 1 2.\n",
     .expected = Finished,
     .entries = {2, 1},
     .steps = {Step::ReadOn}},
    {.name = "StopRequested", .input = "BETA 1.\n", .expected = Aborted, .stopRequested = true},
    // a list nested in an enclosing one
    {.name = "NestedKeywordsUpToTheLastLine",
     .input = "alpha 1 2;\nBETA 3.\n",
     .expected = Finished,
     .entries = {1, 2},
     .bypass = true,
     .outerList = true},
    {.name = "NestedWordOfTheEnclosingListGoesBack",
     .input = "BETA 1;\nGAMMA 1.\nBETA 2.\n",
     .expected = Finished,
     .entries = {2},
     .bypass = true,
     .outerList = true,
     .refusalWritten = false},
    {.name = "NestedRefusedKeywordLineIsTaken",
     .input = "BETA 2.5;\nBETA 1.\n",
     .expected = Finished,
     .entries = {2, 2},
     .bypass = true,
     .outerList = true},
    {.name = "NestedHelpReadsOn",
     .input = "HELP;\nBETA 1.\n",
     .expected = Finished,
     .entries = {2},
     .bypass = true,
     .outerList = true},
    {.name = "NestedAbort",
     .input = "BETA 1;\nABORT\nBETA 2.\n",
     .expected = Aborted,
     .entries = {2},
     .bypass = true,
     .outerList = true},
    {.name = "NestedEndLine",
     .input = "BETA 1;\nEND\n",
     .expected = Finished,
     .entries = {2},
     .bypass = true},
    {.name = "NestedUnknownWordEnds",
     .input = "DELTA 1.\nBETA 1.\n",
     .expected = Refused,
     .bypass = true,
     .outerList = true,
     .refusalWritten = true},
    {.name = "NestedUnknownWordWithSemicolonReadsOn",
     .input = "DELTA 1;\nBETA 1.\n",
     .expected = Finished,
     .entries = {2},
     .bypass = true,
     .refusalWritten = true},
    {.name = "NestedLineLimit",
     .input = "BETA 1;\nBETA 2;\nBETA 3.\n",
     .expected = OutOfLines,
     .entries = {2, 2},
     .maxLines = 2,
     .bypass = true,
     .queuedMessage = kOutOfLinesMessage},
};

class SubcommandLoopTest : public ScanTest, public ::testing::WithParamInterface<LoopCase> {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        mResetSubcommandReader();
        mSessionView().mEnableCommands(1);
        std::memcpy(g_FreeReadState.lastCommandWord, "TEST", 4);
    }
    void TearDown() override {
        mSetInputWaitPump(nullptr);
        mClearQueueInterrupt();
        ScanTest::TearDown();
    }
};

TEST_P(SubcommandLoopTest, EndsAsExpected) {
    const LoopCase& c = GetParam();
    g_OutputState.bInteractive = c.interactive ? 1 : 0;
    if (c.inputEnds)
        mSetInputWaitPump([] { mPostCloseRequest(); });
    if (c.insideKeywordList) {
        // a list of three entries of which one is given: the subcommand reader hands the next
        // line on (to the enclosing list) once
        mInitKeywordLists();
        mBeginKeywordList(3, "XXXX", 1);
    }
    if (c.outerList) {
        // the enclosing list (GAMMA) and the loop's own, second in the nesting
        mInitKeywordLists();
        mBeginKeywordList(1, "GAMM", 1);
        mBeginKeywordList(2, "@@@@", 1);
        mAddKeywordGroup(kWords, 2);
    }
    mQueueCommandText(2, c.input);
    mBusyFlag(1);

    std::vector<INT4> entries;
    std::size_t refusal = 0;
    SubcommandLoop loop{
        .words = kWords,
        .codes = kCodes,
        .count = 2,
        .maxLines = c.maxLines,
        .abortFirst = c.abortFirst,
        .endBeforeRefused = c.endBeforeRefused,
        .ignoredIsRefused = c.ignoredIsRefused,
        .helpEndsAtListEnd = c.helpEndsAtListEnd,
        .bypassToOuterList = c.bypass,
        .refused = c.rule,
        .refusedMessage = c.refusedMessage,
        .outOfLinesMessage = kOutOfLinesMessage,
        .beforeLine =
            [&] {
                if (c.outerList)
                    mResetKeywordList();
            },
        .onKeyword =
            [&](SubcommandLine& line) {
                entries.push_back(line.entry());
                return entries.size() <= c.steps.size() ? c.steps[entries.size() - 1] : Step::Next;
            },
    };
    if (!c.refusals.empty())
        loop.onRefused = [&](const SubcommandLine& line) {
            EXPECT_NE(line.ended, 0);
            return refusal < c.refusals.size() && c.refusals[refusal++];
        };
    if (c.stopRequested)
        loop.stopRequested = [] { return true; };

    EXPECT_EQ(mRunSubcommandLoop(loop), c.expected);
    EXPECT_EQ(entries, c.entries);
    if (!c.refusals.empty()) {
        EXPECT_EQ(refusal, c.refusals.size());
    }
    if (c.queuedMessage) {
        EXPECT_TRUE(queued(*c.queuedMessage));
    } else {
        EXPECT_FALSE(queued(kRefusedMessage) || queued(kOutOfLinesMessage));
    }
    if (c.refusalWritten) {
        bool reported = false;
        for (const std::string& l : lines())
            reported = reported || l == "        * Subcommand ignored.";
        EXPECT_EQ(reported, *c.refusalWritten);
    }
}

// The lines after a failed one are passed over up to the one ending in "." (or the end of the
// input) and counted once; the next command's line is left to it.
TEST_F(SubcommandLoopTest, BypassPassesOverTheRestOfTheSubcommands) {
    struct Case {
        const char* input;
        bool period;
        INT4 expected;
        const char* report;
        const char* next; // the line the next command reads; nullptr: the input ends
    };
    const Case cases[] = {
        {"ALPHA 1;\nBETA 2;\nGAMMA.\nNEXT\n", true, 3, "* 3 lines bypassed.", "NEXT"},
        {"ALPHA 1.\nNEXT\n", false, 1, "* 1 lines bypassed", "NEXT"},
        {"ALPHA 1;\nBETA 2;\n", false, 2, "* 2 lines bypassed", nullptr},
    };
    const auto lastLine = [] {
        const FreeReadState& r = g_FreeReadState;
        return std::string(r.lineBuffer, static_cast<std::size_t>(std::max<INT4>(r.lastNonBlank, 0)));
    };
    const auto reports = [](const std::string& report) {
        const std::vector<std::string> written = lines();
        return std::count(written.begin(), written.end(), report);
    };
    for (const Case& c : cases) {
        const auto before = reports(c.report);
        g_OutputState.bInteractive = 0;
        if (c.next == nullptr)
            mSetInputWaitPump([] { mPostCloseRequest(); });
        mQueueCommandText(2, c.input);
        mBusyFlag(1);
        std::vector<std::string> seen;
        const INT4 n = mBypassSubcommandLines(
            {.maxLines = 10, .onLine = [&] { seen.push_back(lastLine()); }, .period = c.period});
        EXPECT_EQ(n, c.expected) << c.input;
        EXPECT_EQ(static_cast<INT4>(seen.size()), c.expected) << c.input;
        EXPECT_EQ(reports(c.report), before + 1) << c.input;
        EXPECT_EQ(g_StatementState.iReaderMode, READ_COMMAND);
        if (c.next != nullptr) {
            mReadStatement();
            EXPECT_EQ(lastLine(), c.next) << c.input;
        }
    }
}

// A reader that matches its words itself is handed every line as typed (ABORT, END and unknown
// words among them, without the reader's messages), reading commands again, until its step ends
// the reading, the input ends or the lines run out.
TEST_F(SubcommandLoopTest, OwnWordsTakeEachLineAsTyped) {
    struct Case {
        const char* input;
        std::vector<SubcommandStep> steps; // the handler's answers in turn (Next after them)
        bool inputEnds;
        SubcommandEnd expected;
        std::vector<std::string> words; // the words handed over
    };
    const Case cases[] = {
        {"GAMMA 1;\nABORT\nEND\nBETA 1.\n",
         {Step::Next, Step::Next, Step::ReadOn, Step::Finish},
         false,
         Finished,
         {"GAMM", "ABOR", "END ", "BETA"}},
        {"BETA 1;\n", {Step::Stop}, false, Stopped, {"BETA"}},
        {"BETA 1;\nBETA 2;\n", {}, false, OutOfLines, {"BETA", "BETA"}},
        {"BETA 1;\n", {}, true, Aborted, {"BETA"}}, // the last: the input is closed
    };
    for (const Case& c : cases) {
        g_OutputState.bInteractive = 0;
        mClearMessages();
        if (c.inputEnds)
            mSetInputWaitPump([] { mPostCloseRequest(); });
        mQueueCommandText(2, c.input);
        mBusyFlag(1);
        std::vector<std::string> words;
        INT4 before = 0;
        const SubcommandEnd end = mRunSubcommandLoop({
            .maxLines = 2 + static_cast<INT4>(c.steps.size()),
            .outOfLinesMessage = kOutOfLinesMessage,
            .beforeLine = [&] { ++before; },
            .onLine =
                [&] {
                    EXPECT_EQ(g_StatementState.iReaderMode, READ_COMMAND);
                    words.emplace_back(g_StatementState.szCommandWord, 4);
                    return words.size() <= c.steps.size() ? c.steps[words.size() - 1] : Step::Next;
                },
        });
        EXPECT_EQ(end, c.expected) << c.input;
        EXPECT_EQ(words, c.words) << c.input;
        EXPECT_GE(before, static_cast<INT4>(words.size())) << c.input;
        EXPECT_EQ(queued(kOutOfLinesMessage), c.expected == OutOfLines) << c.input;
        EXPECT_EQ(g_StatementState.iReaderMode, READ_COMMAND);
        bool refusalWritten = false;
        for (const std::string& l : lines())
            refusalWritten = refusalWritten || l == "        * Subcommand ignored.";
        EXPECT_FALSE(refusalWritten) << c.input;
    }
}

INSTANTIATE_TEST_SUITE_P(Loop, SubcommandLoopTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
