// STACK and UNSTACK through the program's definitions: the group loaders sort the typed groups
// into source and destination groups, the checks refuse what cannot be stacked with a message
// that reaches the session, and the executor sees the groups bound to worksheet variables.
#include "command/cdl/cdl_scanner.h"
#include "command/cdl/cdl_stack_unstack.h"
#include "support/cdl_fixture.h"

using namespace ksxtest;

namespace {

struct SeenGroups {
    INT4 calls = 0;
    std::vector<std::vector<INT4>> sources, destinations;
};
SeenGroups g_stackSeen;

std::vector<std::vector<INT4>> numbers(const std::vector<std::unique_ptr<CDLParenGroup>>& groups) {
    std::vector<std::vector<INT4>> out;
    for (const auto& group : groups) {
        out.emplace_back();
        for (const CDLCommandArg& arg : group->m_vParenArgs)
            out.back().push_back(arg.m_pcmWorksheetVar->cmVarId.mGetNumber());
    }
    return out;
}

// Records the groups; a STACK of numeric columns into destination columns is carried out, so
// that the staged destinations show that they reach the worksheet.
bool groupExecutor(CDLCommandBase* command) {
    auto* object = dynamic_cast<CDLStackUnstack*>(command);
    if (!object)
        return false;
    ++g_stackSeen.calls;
    g_stackSeen.sources = numbers(object->m_vpSrcGroups);
    g_stackSeen.destinations = numbers(object->m_vpDstGroups);
    if (command->mGetName().Compare("STACK") == 0 && !object->m_vpDstGroups.empty()) {
        const CDLParenGroup& destination = *object->m_vpDstGroups.front();
        for (INT4 k = 0; k < destination.mGetSize(); ++k) {
            std::vector<double> stacked;
            for (const auto& source : object->m_vpSrcGroups) {
                const CmVariableData& data = source->mGetVariable(k)->cmVarData;
                for (INT4 r = 1; r <= data.mGetRowCt(); ++r)
                    stacked.push_back(data.mGetNumeric(r, 1));
            }
            destination.mGetVariable(k)->cmVarData.mSetNumericVector(static_cast<INT4>(stacked.size()), 1,
                                                                     stacked, false);
        }
    }
    return true;
}

class CdlStackTest : public CdlCommandTest {
protected:
    void SetUp() override {
        CdlCommandTest::SetUp();
        useExecutor({"mExecStack", "mExecUnstack"}, &groupExecutor);
        g_stackSeen = {};
        setColumn(1, {1, 2, 3});
        setColumn(2, {4, 5, 6});
        setColumn(3, {7, 8});
        setColumn(4, {9, 10});
        setText(5, {"a", "b", "c"});
        setDates(6, {40000, 40001, 40002});
        setConstant(1, 3);
    }
};

struct GroupRun {
    const char* text;
    std::vector<std::vector<INT4>> sources; // what the executor saw (when it ran)
    std::vector<std::vector<INT4>> destinations;
    const char* message; // a text the session shows, or "" when none is expected
};

TEST_F(CdlStackTest, GroupsReachTheExecutorOrTheRefusalReachesTheSession) {
    const GroupRun runs[] = {
        // Unparenthesised arguments are groups of one; the last is the destination.
        {"STACK C1 C2 C10.", {{1}, {2}}, {{10}}, ""},
        {"STACK (C1 C2) (C3 C4) (C11 C12).", {{1, 2}, {3, 4}}, {{11, 12}}, ""},
        {"STACK K1 C2 C10.", {{1}, {2}}, {{10}}, ""},
        // With NEW or NAME the last group is stacked too.
        {"STACK C1 C2;\nNEW.", {{1}, {2}}, {}, ""},
        {"STACK (C1 C2) (C2 C1);\nNAME 'x'.", {{1, 2}, {2, 1}}, {}, ""},
        {"UNSTACK (C1) (C11) (C12) (C13).", {{1}}, {{11}, {12}, {13}}, ""},
        {"UNSTACK (C1 C2) (C11 C12) (C13 C14) (C15 C16).", {{1, 2}}, {{11, 12}, {13, 14}, {15, 16}}, ""},
        {"UNSTACK (C1) (C11) (C12);\nSUBSCRIPTS C2.", {{1}}, {{11}, {12}}, ""},
        {"UNSTACK C1;\nNEW.", {{1}}, {}, ""},
        {"UNSTACK C1;\nAFTER.", {{1}}, {}, ""},
    };
    for (const GroupRun& r : runs) {
        SCOPED_TRACE(r.text);
        g_stackSeen = {};
        const std::string session = run(std::string(r.text) + "\n");
        EXPECT_EQ(g_stackSeen.calls, 1) << session;
        EXPECT_EQ(g_stackSeen.sources, r.sources);
        EXPECT_EQ(g_stackSeen.destinations, r.destinations);
        EXPECT_EQ(mCountOutputVariables(), 0);
    }
}

TEST_F(CdlStackTest, RefusedLinesNameTheirFault) {
    const GroupRun runs[] = {
        {"STACK (C1 C2) (C3 C1) (C11 C12).", {}, {}, "Column lengths not equal."},
        {"STACK (C1 C2) (C3) (C11 C12).", {}, {}, "Unequal number of arguments in parenthesized groups."},
        {"STACK (C1 C2) (C3 C4 C3) (C11 C12).",
         {},
         {},
         "Unequal number of arguments in parenthesized groups."},
        {"STACK C1 C5 C10.", {}, {}, "Text and numeric data cannot be stacked together."},
        {"STACK C6 C5 C10.", {}, {}, "Text and date/time data cannot be stacked together."},
        {"STACK C1 C6 C10.", {}, {}, "Date/time and numeric data cannot be stacked together."},
        {"STACK C1 C10.", {}, {}, "There must be at least 2 source groups with data in them for stacking."},
        {"STACK C1 C2 K5.", {}, {}, "Argument is a constant or matrix, but a column was expected."},
        {"STACK C20 C21 C10.", {}, {}, "No data to stack."},
        {"STACK C20 C21 C10.", {}, {}, "No data in column C21."},
        {"STACK K7 C1 C10.", {}, {}, "Undefined constant."},
        {"STACK C1 C2;\nSUBSCRIPTS C9;\nUSENAMES.",
         {},
         {},
         "There must be at least 2 source groups with data in them for stacking."},
        {"UNSTACK (C1) (C11) (C12).", {}, {}, "Invalid number of destination groups specified."},
        {"UNSTACK (C1 C2) (C11 C12 C13) (C14) (C15).",
         {},
         {},
         "Unequal number of arguments in parenthesized groups."},
        {"UNSTACK C20 C11.", {}, {}, "No data to unstack."},
        {"UNSTACK (C1) (C11);\nNEW.",
         {},
         {},
         "This unstack command requires that 1 source group and no destination groups be entered."},
        {"UNSTACK C1;\nVARNAMES.", {}, {}, "Invalid number of destination groups specified."},
    };
    for (const GroupRun& r : runs) {
        SCOPED_TRACE(r.text);
        g_stackSeen = {};
        const std::string session = run(std::string(r.text) + "\n");
        EXPECT_EQ(g_stackSeen.calls, 0);
        EXPECT_NE(session.find(r.message), std::string::npos) << session;
        EXPECT_EQ(mCountOutputVariables(), 0);
    }
}

TEST_F(CdlStackTest, SubscriptsAreCheckedAgainstTheGroups) {
    // At the keyboard a refused subcommand is dropped and the command runs without it.
    std::string session = run("STACK C1 C2 C10;\nSUBSCRIPTS C10.\n");
    EXPECT_NE(session.find("The SUBSCRIPTS column cannot be the same as any of the output data columns."),
              std::string::npos)
        << session;
    EXPECT_EQ(g_stackSeen.calls, 1);

    g_stackSeen = {};
    session = run("UNSTACK (C1) (C11);\nSUBSCRIPTS C3.\n");
    EXPECT_NE(
        session.find("Subscripts column length not equal to the length of the column(s) being unstacked."),
        std::string::npos)
        << session;
    // Without its SUBSCRIPTS the one destination group no longer matches the 3 rows.
    EXPECT_NE(session.find("Invalid number of destination groups specified."), std::string::npos) << session;
    EXPECT_EQ(g_stackSeen.calls, 0);
}

TEST_F(CdlStackTest, ACheckTheProgramDoesNotProvideIsReportedNotSkipped) {
    run("STACK C1 C2 C10.\n"); // the definitions are read, and their checks registered, on first use
    g_stackSeen = {};
    host::registerExport("mLoadStacking", nullptr);
    const std::string session = run("STACK C1 C2 C10.\n");
    EXPECT_EQ(g_stackSeen.calls, 0);
    EXPECT_NE(
        session.find(
            "The command definition names the check mLoadStacking, which this program does not provide."),
        std::string::npos)
        << session;
}

TEST_F(CdlStackTest, StackedDestinationsReachTheWorksheetAfterTheExecutor) {
    run("STACK (C1 C3) (C2 C4) (C11 C12).\n");
    ASSERT_EQ(g_stackSeen.calls, 0); // C1 and C3 differ in length
    run("STACK (C1 C2) (C2 C1) (C11 C12).\n");
    ASSERT_EQ(g_stackSeen.calls, 1);
    EXPECT_EQ(values(11), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(values(12), (std::vector<double>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(mCountOutputVariables(), 0);
}

TEST_F(CdlStackTest, DialogTextIsCheckedLineByLineAndTheCollectorLeftClean) {
    run("STACK C1 C2 C10.\n"); // reads the definitions
    const CDLCommandDef* definition = nullptr;
    ASSERT_TRUE(CDLCmndDef::mFindCommand("STAC", definition));
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : {Case{"STACK C1 C2 C10.", true}, Case{"STACK C1 C10.", false}}) {
        SCOPED_TRACE(c.text);
        line(c.text);
        CDLParenGroupScanner scanner("STACK", "STACK");
        bool end = false, more = false;
        ASSERT_TRUE(scanner.mScan(false, end, more));
        CDLStackUnstack object;
        EXPECT_EQ(definition->mCheckMainText(object, scanner, MSG_TO_BOX), c.ok);
        EXPECT_EQ(object.mGetName().str(), c.ok ? "STACK" : "");
        EXPECT_TRUE(g_MessageCollector.queue.empty());
        EXPECT_EQ(mGetErrorCount(), 0);
        EXPECT_EQ(g_MessageCollector.destinationOverride, static_cast<UINT4>(MSG_NO_OVERRIDE));
        if (c.ok) {
            CDLScanner subcommand("STACK", "NEW", CDL_SCAN_PLAIN);
            EXPECT_TRUE(definition->mCheckCommandText(object, subcommand, "NEW", "", "", MSG_TO_BOX, true));
            EXPECT_NE(object.mFindObject("NEW"), nullptr);
            EXPECT_TRUE(mFinishLoadStacking(&object)); // the destination became a source
            EXPECT_EQ(object.mGetSrcGroupCt(), 3);
            EXPECT_FALSE(
                definition->mCheckCommandText(object, subcommand, "NOSUCH", "", "", MSG_TO_BOX, true));
        }
    }
    EXPECT_EQ(mCountOutputVariables(), 0);
}

TEST_F(CdlStackTest, GroupsAreFilledInOrder) {
    CDLStackUnstack object;
    CDLUserArgument c1(COLUMN_ARG, 1), k1(STORED_CONST_ARG, 1);
    mClearMessages();
    EXPECT_FALSE(object.mAddToGroup(c1, 2, true, false)); // group 1 first
    EXPECT_FALSE(object.mAddToGroup(c1, 0, true, false));
    EXPECT_TRUE(object.mAddToGroup(c1, 1, true, false));
    EXPECT_FALSE(object.mAddToGroup(k1, 2, true, true)); // a column is required
    EXPECT_TRUE(queued(11));
    EXPECT_TRUE(object.mAddToGroup(k1, 2, true, false));
    EXPECT_EQ(object.mGetSrcGroupCt(), 2);
    object.mReleaseArguments();
    EXPECT_EQ(object.mGetSrcGroupCt(), 0);
    EXPECT_EQ(mCountOutputVariables(), 0);
}

} // namespace
