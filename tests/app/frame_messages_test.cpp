// The main frame's private and system messages (closing, the main timer, dropped files, the
// cursor, the end of the system's session, palettes, add-in tables, common-dialog help, posted
// edit selections), the design menu's commands, the worksheet title marks and the
// floating-point handler.
#include "app/preferences/pref_general.h"
#include "app/session/leave_question.h"
#include "app/startup/app_object_fp.h"
#include "app/windows/context_help.h"
#include "app/windows/platform_helpers.h"
#include "doe/menu/doe_menu.h"
#include "files/workspace/workspace.h"
#include "graphdoc/graph_doc.h"
#include "host/help/help_service.h"
#include "host/sys/fp_signal.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "services/engine_support.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "shell_fixture.h"
#include "worksheet/access.h"

#include <string>
#include <vector>

using namespace host;

namespace {

std::vector<std::string> g_entries;

class FrameMessagesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_entries.clear();
        mSetDOENoteHook([](const char* entry) { g_entries.push_back(entry); });
    }
    void TearDown() override {
        mSetDOENoteHook(nullptr);
        setHelpViewer({});
        ClearDialogHelp();
        ShellTest::TearDown();
    }
    void drain() {
        Message m;
        while (peekMessage(m, true))
            dispatchMessage(m);
    }
    LRESULT send(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return sendMessage(frame()->window(), message, wParam, lParam);
    }
};

// A graph the user edits tells the main window (2139), which marks the project changed.
TEST_F(FrameMessagesTest, AnEditedGraphMarksTheProjectChanged) {
    CmWorkSpace& project = mGetWorkSpace();
    project.mSetSavedState(true);
    auto* graph = new CmGraphDoc();
    graph->mSetGraphEdited(false);
    drain();
    EXPECT_TRUE(project.mIsSaved());
    graph->mSetGraphEdited(true);
    drain();
    EXPECT_FALSE(project.mIsSaved());
    delete graph;
    CmGraphDoc::mResetGraphDocuments();
}

TEST_F(FrameMessagesTest, SessionEndClosesTheMainWindowWithoutTheExitCommand) {
    const WindowId main = frame()->window();
    mPostCloseMain();
    drain();
    EXPECT_FALSE(isWindow(main));
    EXPECT_TRUE(queued.empty()); // no "Stop." queued: the program closes by itself
}

// Closing from the title bar is the Exit command; the real end of the system's session closes
// the frame as the platform does, without it.
TEST_F(FrameMessagesTest, CloseIsTheExitCommandAndTheSystemsEndClosesTheFrame) {
    const WindowId main = frame()->window();
    send(WM_CLOSE);
    EXPECT_TRUE(isWindow(main));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].second, "Stop.\n");
    send(WM_ENDSESSION, 0); // the session goes on after all
    EXPECT_TRUE(isWindow(main));
    send(WM_ENDSESSION, 1);
    EXPECT_FALSE(isWindow(main));
    EXPECT_EQ(queued.size(), 1u);
}

TEST_F(FrameMessagesTest, MainTimerStartsOnceAndItsTicksReachTheFrame) {
    int ticks = 0;
    const WindowId main = frame()->window();
    mStartMainTimer();
    mStartMainTimer(); // a second call starts nothing more
    advanceClock(1000);
    Message m;
    while (peekMessage(m, true))
        if (m.window == main && m.message == WM_TIMER && m.wParam == kMainTimerId)
            ++ticks;
    EXPECT_EQ(ticks, 1); // one due tick, not one per start
    // Without a window the timer cannot be made: nothing is posted either.
    mResetAppWindows();
    mStartMainTimer();
    EXPECT_FALSE(peekMessage(m, false));
}

TEST_F(FrameMessagesTest, WorksheetTitleMarksAreCut) {
    app->mOpenWorksheetWindow();
    auto& docs = app->m_pWorksheetTemplate->documents();
    ASSERT_GE(docs.size(), 2u);
    const std::pair<const char*, const char*> cases[] = {
        {"Worksheet 1 ***", "Worksheet 1"},
        {"Data.ksw", "Data.ksw"},
    };
    for (std::size_t i = 0; i < 2; ++i)
        docs[i]->setTitle(cases[i].first);
    mClearWorksheetTitleMarks();
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(docs[i]->title(), cases[i].second);
    EXPECT_EQ(windowTitle(docs[0]->firstView()->window()), "Worksheet 1");
}

TEST_F(FrameMessagesTest, DroppedFilesAreOpenedByTheirNamesAndEndTheWait) {
    mSessionView().mCommandReady(0);
    const std::string name = "/nonexistent/Mixed Case/Data.KSW";
    CmDroppedFiles files{{name, std::string(300, 'a') + ".ksw"}};
    int commands = 0;
    mShellLinks().queueCommandText = [&](INT4, const std::string&) { ++commands; };
    send(WM_DROPFILES, reinterpret_cast<WPARAM>(&files));
    EXPECT_NE(mSessionView().mCommandReady(2), 0);
    send(WM_DROPFILES, 0); // no list: nothing
}

TEST_F(FrameMessagesTest, CursorIsLeftToThePlatformOutsideTheYieldLoop) {
    EXPECT_EQ(send(WM_SETCURSOR), 0);
}

TEST_F(FrameMessagesTest, EndOfTheSystemSessionLeavesTheProgramsSession) {
    EXPECT_EQ(send(WM_QUERYENDSESSION), 1);
    EXPECT_TRUE(mIsCloseRequested());
}

TEST_F(FrameMessagesTest, EndOfTheSystemSessionAnswersAsTheUserChose) {
    mGetWorkSpace().mSetFileName("");
    mSetWorkQuestionsAnswered(true);
    showWindow(frame()->window(), true); // as start-up shows it
    const struct {
        int answer;
        LRESULT reply;
    } cases[] = {{IDCANCEL, 0}, {IDNO, 1}};
    for (const auto& c : cases) {
        mGetWorkSpace().mSetSavedState(false);
        ksxtest::BoxRecorder boxes;
        boxes.answers = {c.answer};
        EXPECT_EQ(send(WM_QUERYENDSESSION), c.reply);
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(mIsCloseRequested(), c.reply == 1);
    }
    mSetWorkQuestionsAnswered(false);
    mGetWorkSpace().mSetSavedState(true);
}

TEST_F(FrameMessagesTest, PaletteGoesToTheActiveGraphElseToTheCurrentOne) {
    EXPECT_EQ(send(WM_QUERYNEWPALETTE), 0);
    app::View* graph = app->mOpenGraphWindow();
    ASSERT_NE(graph, nullptr);
    std::vector<std::pair<WPARAM, LPARAM>> asked;
    setWindowProc(graph->window(), [&](const Message& m) -> LRESULT {
        if (m.message == WM_KSX_GRAPH_PALETTE)
            asked.push_back({m.wParam, m.lParam});
        return 0;
    });
    activate(graph);
    send(WM_QUERYNEWPALETTE);
    activate(app->m_pSessionView);
    send(WM_QUERYNEWPALETTE);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (std::pair<WPARAM, LPARAM>{graph->window(), 1}));
    EXPECT_EQ(asked[1], (std::pair<WPARAM, LPARAM>{app->m_pSessionView->window(), 0}));
}

TEST_F(FrameMessagesTest, AddInTableIsFilled) {
    AddInFunction table[kAddInCallbackCount] = {};
    send(WM_KSX_FILL_ADDIN_TABLE, 0, reinterpret_cast<LPARAM>(table));
    EXPECT_NE(table[0], nullptr);
    send(WM_KSX_FILL_ADDIN_TABLE, 0, 0); // no table: nothing
}

TEST_F(FrameMessagesTest, CommonDialogHelpShowsTheDialogsTopic) {
    std::vector<HelpRequest> shown;
    setHelpViewer([&](const HelpRequest& r) {
        shown.push_back(r);
        return true;
    });
    send(mCommDlgHelpMessage());
    EXPECT_TRUE(shown.empty()); // no dialog topic set
    SetDialogHelp("Print Setup");
    send(mCommDlgHelpMessage());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].context, 13955u);
}

TEST_F(FrameMessagesTest, PostedEditSelectionWaitsForTheQueue) {
    const WindowId edit = createEditControl(frame()->window(), 1, 0, "twelve chars");
    editSetSelection(edit, 0, 0);
    const struct { INT4 start, end, wantStart, wantEnd; } cases[] = {{2, 5, 2, 5}, {-1, -1, 12, 12}};
    for (const auto& c : cases) {
        editSetSelection(edit, 0, 0);
        mEditPostSelection(edit, c.start, c.end, false);
        int start = -9, end = -9;
        editGetSelection(edit, start, end);
        EXPECT_EQ(start, 0); // not yet
        drain();
        editGetSelection(edit, start, end);
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantEnd);
    }
}

struct DesignCase {
    const char* name;
    UINT4 id;
    INT4 family; // of the worksheet's design; -1 none
    bool taguchi;
    int answer; // to question 1435 (0: not asked)
    std::vector<std::string> entries;
    INT4 lastDialog;
    const char* asked; // the word in the question, null when not asked
};

TEST_F(FrameMessagesTest, DesignCommandsRunTheirEntriesAndBecomeTheLastDialog) {
    const DesignCase cases[] = {
        {"create factorial", 40102, -1, false, 0, {"mDoCreateDesign"}, 40102, nullptr},
        {"create Taguchi", 40549, -1, false, 0, {"mDoTaguchiDesign"}, 40549, nullptr},
        {"define mixture", 48023, -1, false, 0, {"mDoDefineCustomDesign"}, 48023, nullptr},
        {"analyse a factorial design", 40728, 0, false, 0, {"mDoAnalyzeDesign"}, 40728, nullptr},
        {"analyse without design, no", 40728, -1, false, IDNO, {}, -1, "factors"},
        {"analyse without design, yes, definition not made",
         40736,
         -1,
         false,
         IDYES,
         {"mDoDefineCustomDesign"},
         48023,
         "components"},
        {"analyse Taguchi design", 40635, -1, true, 0, {"mDoTaguchiAnalyze"}, 40635, nullptr},
        {"analyse Taguchi without one, yes", 40635, -1, false, IDYES, {"mDoTaguchiCustom"}, 40740, "factors"},
        {"mixture contour", 40737, 2, false, 0, {"mDoContourSurfacePlot"}, 40737, nullptr},
        {"optimizer of a response surface", 40731, 1, false, 0, {"mDoResponseOptimizer"}, 40735, nullptr},
        {"display", 40245, 0, false, 0, {"mDoDisplayDesign"}, 40245, nullptr},
    };
    for (const DesignCase& c : cases) {
        g_entries.clear();
        boxes.boxes.clear();
        mLastDialogCommand() = -1;
        mShellLinks().currentDesign = [&c] {
            DesignFacts f;
            f.hasData = true;
            f.hasDesign = c.family >= 0;
            f.family = c.family;
            f.hasTaguchi = c.taguchi;
            return f;
        };
        if (c.answer != 0)
            boxes.answers.push_back(c.answer);
        mDoDesignCommand(c.id);
        EXPECT_EQ(g_entries, c.entries) << c.name;
        EXPECT_EQ(mLastDialogCommand(), c.lastDialog) << c.name;
        if (c.asked == nullptr) {
            EXPECT_TRUE(boxes.boxes.empty()) << c.name;
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u) << c.name;
            EXPECT_NE(boxes.boxes[0].text.find(std::string("contain the ") + c.asked + "."),
                      std::string::npos)
                << boxes.boxes[0].text;
            EXPECT_EQ(boxes.boxes[0].type, MB_YESNO | MB_ICONQUESTION) << c.name;
        }
    }
}

TEST_F(FrameMessagesTest, DesignFamilyOutsideTheThreeIsAFailedPrecondition) {
    EXPECT_EQ(mAnalyzeDesignByFamily(3), 0);
    mShellLinks().currentDesign = [] { return DesignFacts{}; }; // family -1
    mDoDesignCommand(40730);
    EXPECT_EQ(boxes.assertions().size(), 2u);
    EXPECT_TRUE(g_entries.empty());
    // The project manager's analyse entry gives the family's menu id.
    boxes.answers.push_back(IDNO);
    EXPECT_EQ(mAnalyzeDesignByFamily(1), 40732);
}

TEST_F(FrameMessagesTest, DesignCommandsReachTheirEntriesThroughTheMenu) {
    mShellLinks().currentDesign = [] { return DesignFacts{}; };
    app->routeCommand(40179);
    EXPECT_EQ(g_entries, (std::vector<std::string>{"mDoCreateDesign"}));
    EXPECT_EQ(mLastDialogCommand(), 40179);
}

// The floating-point handler: the message once until the engine takes the pending error.
TEST(FloatingPointHandler, MessageOnceThenRecordsTheSubCode) {
    ksxtest::BoxRecorder boxes;
    mResetGeneralPrefs();
    mTakeFloatingPointError();
    const struct {
        INT4 subCode;
        const char* text;
    } texts[] = {{129, "Invalid floating point instruction/operation/number."},
                 {131, "Attempt to divide by zero."},
                 {139, "Internal underflow in Floating Point Coprocessor stack."},
                 {137, "Unrecognized internal floating point error."},
                 {0, "Unrecognized internal floating point error."}};
    for (const auto& t : texts)
        EXPECT_EQ(mFloatingPointErrorText(t.subCode), std::string("Unexpected floating point error:\n\n") +
                                                          t.text + "\n\nResults may be unpredictable.");

    // Messages off (the default): recorded, nothing shown.
    mOnFloatingPointError(131);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(mTakeFloatingPointError(), 131);
    // A sub-code the preferences do not notice (underflow) is not recorded.
    mOnFloatingPointError(133);
    EXPECT_EQ(mTakeFloatingPointError(), 0);

    mGeneralPrefsEdit() = mGeneralPrefsInEffect();
    mGeneralPrefsEdit().moreNumericalErrorInfo = true;
    mGeneralPrefCallback(PREF_APPLY, nullptr, nullptr);
    mOnFloatingPointError(132);
    mOnFloatingPointError(129); // an error is pending: no second box
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "KESTRIX");
    EXPECT_NE(boxes.boxes[0].text.find("Overflow."), std::string::npos);
    EXPECT_EQ(mTakeFloatingPointError(), 129);

    // Through the signal itself.
    ASSERT_TRUE(mInstallFloatingPointHandler());
    host::sys::raiseFloatingPointSignal();
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(mTakeFloatingPointError(), 0); // a signal no exception caused: sub-code 0
    mRemoveFloatingPointHandler();
    mResetGeneralPrefs();
}

TEST(FreeSpace, FromTheAddressLimitAndWhatTheSystemGives) {
    const struct {
        double limit, used, system, free;
    } cases[] = {
        {0, 5e8, 2e9, 2e9},   // no limit: what the system gives
        {1e9, 4e8, 2e9, 6e8}, // the limit leaves less
        {4e9, 1e9, 2e9, 2e9}, // never more than the system gives
        {1e9, 3e9, 2e9, 0},   // over the limit already
        {0, 0, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(mFreeSpaceFrom(c.limit, c.used, c.system), c.free) << c.limit << " " << c.used;
    EXPECT_GT(mGetFreeSpace(), 0.0);
}

} // namespace
