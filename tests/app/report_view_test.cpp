// The report pad's window: its view as the application makes it, the states of its commands,
// the edit-coalescing timer, Save Report As and the report pop-up.
#include "files/projman/report_doc.h"
#include "files/projman/report_view.h"
#include "files/workspace/workspace.h"
#include "host/clipboard/clipboard.h"
#include "host/sys/safe_file.h"
#include "host/win/file_dialog.h"
#include "host/win/message_queue.h"
#include "shell_fixture.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using host::app::CmdCode;
using host::app::CommandUI;

namespace {

class ReportViewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        host::clipboard::reset();
        view = mReportView();
        ASSERT_NE(view, nullptr);
        mGetReportDoc().mControl().clear();
    }
    void TearDown() override {
        host::setFileDialogResponder(nullptr);
        host::clipboard::reset();
        ShellTest::TearDown();
    }
    CommandUI update(UINT4 id) {
        CommandUI ui;
        ui.id = id;
        EXPECT_TRUE(view->onCmdMsg(id, CmdCode::Update, &ui)) << id;
        return ui;
    }
    void run(UINT4 id) { EXPECT_TRUE(view->onCmdMsg(id, CmdCode::Command, nullptr)) << id; }
    // Moves the clock and delivers what became due.
    static void elapse(uint32_t ms) {
        host::advanceClock(ms);
        host::Message m;
        while (host::peekMessage(m, true))
            host::dispatchMessage(m);
    }
    host::RichTextControl& edit() { return mGetReportDoc().mControl(); }

    CmReportView* view = nullptr;
};

struct Owner : CmReportOwner {
    std::vector<std::string> calls;
    void mDoCopyToWordProcessor() override { calls.push_back("copy"); }
    void mDoMoveToWordProcessor() override { calls.push_back("move"); }
    void mDoPrint() override { calls.push_back("print"); }
    void mDoSaveAs() override { calls.push_back("save"); }
    void mUpdatePrint(CommandUI& ui) override { ui.enable(true); }
    void mUpdateSaveAs(CommandUI& ui) override { ui.enable(false); }
};

TEST_F(ReportViewTest, ViewIsSetUpForThePrinterPage) {
    EXPECT_EQ(view->kindTag(), 7);
    EXPECT_EQ(view->mMargins(), (host::Rect{1800, 1440, 1800, 1440}));
    EXPECT_TRUE(view->mWrapsToPrinter());
    EXPECT_EQ(view->document()->title(), "Project Manager");
    EXPECT_EQ(host::windowStyle(view->window()), kReportViewStyle);
}

TEST_F(ReportViewTest, CommandStatesFollowTheSelectionAndUndo) {
    struct Expect {
        UINT4 id;
        bool enabled;
        const char* text; // nullptr: not set
    };
    const Expect empty[] = {
        {57643, false, "Can't &Undo"},
        {40685, false, "Can't Undo"},
        {57634, false, nullptr},
        {57635, false, nullptr},
        {57637, false, nullptr},
        {40683, false, "&Delete\tDel"},
        {48702, false, "&Delete\tDel"},
        {57632, false, "Cl&ear"},
        {40662, false, nullptr},
        {41020, true, "&Print Report...\tCtrl+P"},
        {41015, true, "Sa&ve Report As..."},
        {40571, false, nullptr},
        {40586, false, nullptr},
    };
    for (const Expect& e : empty) {
        SCOPED_TRACE(e.id);
        const CommandUI ui = update(e.id);
        EXPECT_EQ(ui.enabled, e.enabled);
        if (e.text) {
            EXPECT_EQ(ui.text.value_or("?"), e.text);
        }
    }
    view->mTypeText("Mean 4.5");
    edit().setSelection(0, 4);
    EXPECT_EQ(update(57643).text.value_or(""), "&Undo ");
    EXPECT_EQ(update(40685).text.value_or(""), "Undo ");
    EXPECT_TRUE(update(40685).enabled);
    EXPECT_TRUE(update(57634).enabled);
    EXPECT_TRUE(update(40683).enabled);
    run(57634);
    EXPECT_TRUE(update(57637).enabled);
    // Formats and their checks.
    EXPECT_EQ(update(40667).check, 0);
    run(40667);
    EXPECT_EQ(update(40667).check, 1);
    run(40672);
    EXPECT_EQ(update(40672).check, 1);
    EXPECT_EQ(update(40671).check, 0);
    // Delete, then undo brings the text back.
    run(40683);
    EXPECT_EQ(edit().text(), " 4.5");
    run(40685);
    EXPECT_EQ(edit().text(), "Mean 4.5");
    // The owner item's commands do nothing without one, and reach it when set.
    run(40675);
    Owner owner;
    view->mSetOwner(&owner);
    for (const UINT4 id : {40675u, 40676u, 40571u, 40586u})
        run(id);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"copy", "move", "print", "save"}));
    EXPECT_TRUE(update(40571).enabled);
    EXPECT_FALSE(update(40586).enabled);
    view->mSetOwner(nullptr);
}

TEST_F(ReportViewTest, EditsAreCoalescedIntoOneUpdateASecondAfterTheLast) {
    mGetWorkSpace().mSetSavedState(true);
    const INT4 before = view->mUpdateCount();
    for (int i = 0; i < 10; ++i) {
        view->mTypeText("x");
        elapse(90);
    }
    EXPECT_FALSE(g_pWorkSpace->mIsSaved());
    EXPECT_EQ(view->mTimerId(), kReportTimerId);
    EXPECT_EQ(view->mUpdateCount(), before);
    elapse(900);
    EXPECT_EQ(view->mUpdateCount(), before);
    elapse(100);
    EXPECT_EQ(view->mUpdateCount(), before + 1);
    EXPECT_EQ(view->mTimerId(), 0u);
    elapse(5000);
    EXPECT_EQ(view->mUpdateCount(), before + 1);
    // While the application is not running edits do not count as changes of the project.
    app->m_bSessionRunning = false;
    g_pWorkSpace->mSetSavedState(true);
    view->mTypeText("y");
    EXPECT_TRUE(g_pWorkSpace->mIsSaved());
    EXPECT_EQ(view->mTimerId(), 0u);
}

TEST_F(ReportViewTest, ClosingWithinASecondStillUpdates) {
    const INT4 before = view->mUpdateCount();
    view->mTypeText("late edit");
    ASSERT_NE(view->mTimerId(), 0u);
    host::destroyWindow(view->window());
    EXPECT_EQ(view->mUpdateCount(), before + 1);
    EXPECT_EQ(view->mTimerId(), 0u);
}

TEST_F(ReportViewTest, SaveReportAsWritesTheFileAndTellsAFailure) {
    const fs::path folder = fs::temp_directory_path() / ("ksx-reportview-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    view->mTypeText("Saved text");
    host::FileDialogRequest asked;
    std::optional<std::string> answer = (folder / "r.rtf").string();
    host::setFileDialogResponder([&](const host::FileDialogRequest& r) {
        asked = r;
        return answer;
    });
    run(41015);
    EXPECT_EQ(asked.filter, "Rich Text Format (*.RTF)|*.rtf|");
    EXPECT_EQ(asked.defaultExtension, "RTF");
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_EQ(asked.helpContext, 13945u);
    std::string text;
    ASSERT_EQ(host::readWholeFile((folder / "r.rtf").string(), text), 0);
    EXPECT_EQ(text, mGetReportDoc().mGetRtf());
    EXPECT_TRUE(boxes.boxes.empty());
    // A folder that does not exist: the user is told, the report stays as it was.
    answer = (folder / "missing" / "r.rtf").string();
    EXPECT_FALSE(view->mSaveReportAs());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("could not be saved"), std::string::npos);
    // Cancelled: nothing happens.
    answer.reset();
    EXPECT_FALSE(view->mSaveReportAs());
    EXPECT_EQ(boxes.boxes.size(), 1u);
    fs::remove_all(folder);
}

TEST_F(ReportViewTest, PopupMenuCarriesTheViewsStatesAndOpensAtTheCaret) {
    EXPECT_EQ(view->mGetContextMenu(3), 0u);
    EXPECT_EQ(view->mGetContextMenu(4), 0u);
    const host::MenuHandle popup = view->mGetContextMenu(0);
    ASSERT_NE(popup, 0u);
    const auto undo = host::menuItem(popup, 40685, 0);
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->text, "Can't Undo");
    EXPECT_TRUE(undo->flags & host::MF_GRAYED);
    host::destroyMenu(popup);

    // Shift+F10: the parent gets the context menu just below and right of the caret.
    CmReportView::mSetCaretLocator([](std::size_t) { return host::Rect{40, 10, 41, 24}; });
    const host::WindowId parent = host::parentWindow(view->window());
    ASSERT_NE(parent, 0u);
    host::LPARAM point = -1;
    host::WPARAM target = 0;
    host::setWindowProc(parent, [&](const host::Message& m) {
        if (m.message == 0x007B) {
            point = m.lParam;
            target = m.wParam;
        }
        return host::defWindowProc(m);
    });
    host::sendMessage(view->window(), 0x007B, view->window(), 0);
    CmReportView::mSetCaretLocator(nullptr);
    int32_t x = 42, y = 12;
    for (host::WindowId w = view->window(); w != 0; w = host::parentWindow(w)) {
        x += host::windowRect(w).left;
        y += host::windowRect(w).top;
    }
    EXPECT_EQ(target, parent);
    EXPECT_EQ(point, static_cast<host::LPARAM>(y << 16 | x));
}

} // namespace
