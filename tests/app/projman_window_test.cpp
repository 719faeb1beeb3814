// The project manager's child frame holds the splitter with the tree control and the list pane
// from start-up, and the report pad's view is the one that moves into it.
#include "app/session/command_prompt.h"
#include "app/windows/bars.h"
#include "app/windows/context_help.h"
#include "app/windows/platform_helpers.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_side_panes.h"
#include "files/projman/projman_tree.h"
#include "files/projman/related_docs.h"
#include "files/projman/report_doc.h"
#include "files/projman/report_view.h"
#include "files/workspace/workspace.h"
#include "host/gdi/font_dialog.h"
#include "host/win/bars.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/file_dialog.h"
#include "host/win/list_control.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/popup_menu.h"
#include "host/win/splitter.h"
#include "host/win/tree_control.h"
#include "shell_fixture.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

TEST_F(ShellTest, ProjectManagerFrameHoldsTheTreeAndTheRightPane) {
    CmProjManFrame* pm = mProjManFrame();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->mGetWindow(), app->m_pProjManView->frame()->window());
    EXPECT_EQ(host::splitterPane(pm->mGetSplitter(), 0, 0), mProjManTree().mGetControl());
    EXPECT_TRUE(host::isTreeControl(mProjManTree().mGetControl()));
    // The root and its six items are nodes of the control.
    const std::vector<host::TreeNode> top = host::treeChildren(mProjManTree().mGetControl(), 0);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(host::treeChildren(mProjManTree().mGetControl(), top[0]).size(), 6u);
    ASSERT_NE(pm->mGetListPane(), nullptr);
    EXPECT_EQ(pm->mGetListPane()->mGetShownItem(), mProjManTree().mGetRoot()->mGetSession());
    mProjManTree().mGetRoot()->mGetBriefolio()->mSelect();
    ASSERT_NE(pm->mGetReportPane(), nullptr);
    EXPECT_EQ(host::parentWindow(app->m_pReportView->window()), pm->mGetReportPane()->mGetWindow());
}

namespace {

std::vector<std::string> g_opened;
bool g_openSucceeds = true;

bool recordOpen(const std::string& path) {
    g_opened.push_back(path);
    return g_openSucceeds;
}

// The project manager window with the session running: popups recorded, the desktop opener
// replaced, and a scratch folder of this process as the current folder.
class ProjManWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        savedCwd = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() / ("ksx-pmwin-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        g_opened.clear();
        g_openSucceeds = true;
        mResetRelatedDocs();
        mSetReportShellOpen(&recordOpen);
        host::setPopupMenuResponder([this](const host::PopupMenuRequest& r) {
            popups.push_back(r);
            return 0u;
        });
    }
    void TearDown() override {
        host::setPopupMenuResponder(nullptr);
        host::setFileDialogResponder(nullptr);
        host::setDialogResponder(nullptr);
        mSetReportShellOpen(nullptr);
        std::filesystem::current_path(savedCwd);
        std::filesystem::remove_all(folder);
        ShellTest::TearDown();
    }
    static CmProjManRoot& root() { return *mProjManTree().mGetRoot(); }
    std::vector<std::string> popupTexts() const {
        std::vector<std::string> out;
        for (const auto& item : popups.back().items)
            out.push_back(item.text);
        return out;
    }

    std::filesystem::path folder, savedCwd;
    std::vector<host::PopupMenuRequest> popups;
};

} // namespace

TEST_F(ProjManWindowTest, WindowCannotBeClosedAndLaysOutItsBars) {
    host::app::FrameWnd* pm = app->m_pProjManView->frame();
    // The close message leaves the window.
    EXPECT_EQ(app->m_pProjManView->document()->title(), "Project Manager");
    activate(app->m_pProjManView);
    host::sendMessage(pm->window(), host::WM_CLOSE, 0, 0);
    EXPECT_TRUE(host::isWindow(pm->window()));
    // Activation lays the main toolbar out for the project manager.
    mShowMainToolbar(true);
    activate(app->m_pSessionView);
    EXPECT_GE(host::toolbarButtonIndex(frame()->m_mainToolbar, 40638), 0);
    activate(app->m_pProjManView);
    EXPECT_LT(host::toolbarButtonIndex(frame()->m_mainToolbar, 40638), 0);
    EXPECT_GE(host::toolbarButtonIndex(frame()->m_mainToolbar, 57634), 0);
    // A right click on the system-menu icon shows the menu of the tree's caret node.
    root().mGetGraphs()->mSelect();
    host::sendMessage(pm->window(), host::WM_NCRBUTTONUP, host::HTSYSMENU, (40 << 16) | 30);
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back().x, 30);
    EXPECT_EQ(popups.back().y, 40);
}

TEST_F(ProjManWindowTest, CommandsReachThePanesAndTheToolbarButtons) {
    // A folder button of the project manager's toolbar while another window is active.
    activate(app->m_pSessionView);
    app->routeCommand(40694);
    EXPECT_EQ(mProjManTree().mGetSelectedItem(), root().mGetRelatedDocs());
    EXPECT_TRUE(mIsProjManActive());
    // The project manager active: its tree's commands go to the item of the caret node.
    mGetRelatedDocs().mAppend(RELATED_DOC_FILE, "/a.doc", "");
    host::setFileDialogResponder([](const host::FileDialogRequest& r) -> std::optional<std::string> {
        EXPECT_EQ(r.filter.rfind("All Documents (*.*)|*.*|", 0), 0u);
        return std::string("/b.doc");
    });
    mProjManFrame()->mSetActivePane(0);
    app->routeCommand(40573);
    ASSERT_EQ(mGetRelatedDocs().mGetCount(), 2);
    EXPECT_EQ(mGetRelatedDocs().mGetPath(1), "/b.doc");
    // With the report pad selected, the report's own pop-up commands reach its view.
    root().mGetBriefolio()->mSelect();
    mProjManFrame()->mSetActivePane(1);
    mReportView()->mControl().selectAll();
    mReportView()->mControl().replaceSelection("abc");
    app->routeCommand(kCmdEditSelectAll);
    app->routeCommand(40683);
    EXPECT_EQ(mReportView()->mControl().text(), "");
}

TEST_F(ProjManWindowTest, ReportItemOwnsTheReportCommands) {
    root().mGetBriefolio()->mSelect();
    CmReportView* view = mReportView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mGetOwner(), static_cast<CmReportOwner*>(root().mGetBriefolio()));
    host::app::CommandUI print, save;
    ASSERT_TRUE(view->onCmdMsg(40571, host::app::CmdCode::Update, &print));
    ASSERT_TRUE(view->onCmdMsg(40586, host::app::CmdCode::Update, &save));
    EXPECT_EQ(print.text.value_or(""), "&Print Report...\tCtrl+P");
    EXPECT_TRUE(print.enabled);
    EXPECT_EQ(save.text.value_or(""), "Sa&ve Report As...");
    // The pane's right click shows the report pop-up of the list menu.
    host::sendMessage(mProjManFrame()->mGetReportPane()->mGetWindow(), host::WM_CONTEXTMENU, 0,
                      (20 << 16) | 10);
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popupTexts().front().rfind("&Undo", 0) == 0 || popupTexts().front().rfind("Undo", 0) == 0,
              true);
    // Move to Word Processor empties the report only when the copy was opened.
    struct Case {
        bool opens;
        bool emptied;
    };
    host::setFileDialogResponder([](const host::FileDialogRequest& r) -> std::optional<std::string> {
        return r.initialFolder + "/" + r.fileName;
    });
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.opens);
        g_openSucceeds = c.opens;
        mGetReportDoc().mControl().selectAll();
        mGetReportDoc().mControl().replaceSelection("Mean = 2");
        mGetWorkSpace().mSetDirectory(folder.c_str());
        mGetWorkSpace().mSetFileName("proj");
        app->routeCommand(40582);
        root().mGetBriefolio()->mDoTreeCommand(PMT_MOVE_TO_WORD_PROCESSOR);
        EXPECT_EQ(mGetReportDoc().mControl().text().find("Mean = 2") == std::string::npos, c.emptied);
    }
    EXPECT_EQ(g_opened.size(), 2u);
}

TEST_F(ProjManWindowTest, RelatedDocumentsRowsAndCommands) {
    CmRelatedDocList& docs = mGetRelatedDocs();
    for (int i = 0; i < 6; ++i)
        docs.mAppend(RELATED_DOC_FILE, "/doc" + std::to_string(i), i == 0 ? "two\r\nlines" : "");
    root().mGetRelatedDocs()->mSelect();
    CmProjManListView* pane = mProjManFrame()->mGetListPane();
    ASSERT_NE(pane, nullptr);
    const UINT4 list = pane->mGetControl();
    EXPECT_EQ(host::listRowCount(list), 6);
    EXPECT_EQ(host::listCellText(list, 0, 0), "/doc0");
    EXPECT_EQ(host::listCellText(list, 0, 1), "two  lines");
    // Removing rows 2 and 5 removes the later one first.
    root().mGetRelatedDocs()->mDoListCommand(PML_CLOSE_OR_DELETE, pane, {2, 5}, 2);
    ASSERT_EQ(docs.mGetCount(), 4);
    EXPECT_EQ(docs.mGetPath(2), "/doc3");
    EXPECT_EQ(docs.mGetPath(3), "/doc4");
    EXPECT_EQ(host::listRowCount(list), 4);
    // A label edit re-points the row's entry.
    root().mGetRelatedDocs()->mEndListLabelEdit(pane, "/doc1", "/elsewhere/doc1", 1);
    EXPECT_EQ(docs.mGetPath(1), "/elsewhere/doc1");
    // The description dialog: OK stores the text.
    host::setDialogResponder([](host::WindowId dialog) {
        host::setWindowText(host::childById(dialog, 5201), "new words");
        host::clickButton(dialog, host::IDOK);
    });
    root().mGetRelatedDocs()->mDoListCommand(PML_SET_DESCRIPTION, pane, {3}, 3);
    EXPECT_EQ(docs.mGetDescription(3), "new words");
    // An internet address through its dialog; Cancel adds nothing.
    host::setDialogResponder([](host::WindowId dialog) {
        EXPECT_EQ(host::windowTitle(host::childById(dialog, 5207)), "http://");
        host::clickButton(dialog, host::IDCANCEL);
    });
    root().mGetRelatedDocs()->mDoTreeCommand(PMT_ADD_INTERNET_ADDRESS);
    EXPECT_EQ(docs.mGetCount(), 4);
    host::setDialogResponder([](host::WindowId dialog) {
        host::setWindowText(host::childById(dialog, 5207), "http://example.org");
        host::clickButton(dialog, host::IDOK);
    });
    root().mGetRelatedDocs()->mDoTreeCommand(PMT_ADD_INTERNET_ADDRESS);
    ASSERT_EQ(docs.mGetCount(), 5);
    root().mGetRelatedDocs()->mActivateSelection(pane, {4}, 4);
    EXPECT_EQ(g_opened, (std::vector<std::string>{"http://example.org"}));
}

TEST_F(ProjManWindowTest, OpeningAMovedDocument) {
    // The stored path is gone; a file of that name is in the current folder and in the project's.
    const std::filesystem::path project = folder / "project";
    std::filesystem::create_directories(project);
    std::ofstream(folder / "notes.txt") << "x";
    std::ofstream(project / "notes.txt") << "x";
    mGetWorkSpace().mSetDirectory(project.c_str());
    struct Case {
        const char* what;
        std::vector<int> answers;
        std::string opened; // empty: nothing opened
        std::size_t questions;
    };
    const std::vector<Case> cases = {
        {"current folder taken", {host::IDYES}, (folder / "notes.txt").string(), 1},
        {"declined: browse question next, declined", {host::IDNO, host::IDNO}, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mGetRelatedDocs().mClear();
        mGetRelatedDocs().mAppend(RELATED_DOC_FILE, "/gone/notes.txt", "");
        g_opened.clear();
        boxes.boxes.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        mGetRelatedDocs().mOpen(0);
        EXPECT_EQ(boxes.boxes.size(), c.questions);
        if (c.opened.empty()) {
            EXPECT_TRUE(g_opened.empty());
            EXPECT_EQ(mGetRelatedDocs().mGetPath(0), "/gone/notes.txt");
        } else {
            EXPECT_EQ(g_opened, (std::vector<std::string>{c.opened}));
            EXPECT_EQ(mGetRelatedDocs().mGetPath(0), c.opened);
        }
    }
    // The last question is the browse question, not the project folder's candidate.
    EXPECT_NE(boxes.boxes.back().text.find("browse"), std::string::npos);
}

// The open dialog of a related document offers all documents first, then one entry per
// description the desktop gives the known extensions, in collation order: two extensions of one
// type share an entry with both patterns; one the desktop does not describe has its own.
TEST_F(ProjManWindowTest, RelatedDocumentFilterJoinsExtensionsOfOneDescription) {
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data / "mime" / "application");
    std::ofstream(data / "mime" / "globs2") << "50:application/x-sheet:*.xls\n50:application/x-sheet:*.xlw\n";
    std::ofstream(data / "mime" / "application" / "x-sheet.xml")
        << "<mime-type><comment>Sheet document</comment>";
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string savedHome = home != nullptr ? home : "", savedDirs = dirs != nullptr ? dirs : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_DATA_DIRS", (folder / "none").c_str(), 1);
    std::string filter;
    host::setFileDialogResponder([&filter](const host::FileDialogRequest& r) -> std::optional<std::string> {
        filter = r.filter;
        return std::nullopt;
    });
    mGetRelatedDocs().mClear();
    mGetRelatedDocs().mAdd(RELATED_DOC_FILE);
    EXPECT_EQ(mGetRelatedDocs().mGetCount(), 0);
    home != nullptr ? setenv("XDG_DATA_HOME", savedHome.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    dirs != nullptr ? setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1) : unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(filter.rfind("All Documents (*.*)|*.*|BAT Files (*.bat)|*.bat|BMP Files (*.bmp)|*.bmp|", 0), 0u)
        << filter;
    EXPECT_NE(
        filter.find("|RTF Files (*.rtf)|*.rtf|Sheet document (*.xls;*.xlw)|*.xls;*.xlw|TXT Files (*.txt)|"),
        std::string::npos)
        << filter;
    EXPECT_EQ(filter.find("XLS Files"), std::string::npos);
    const std::string last = "|XLB Files (*.xlb)|*.xlb|";
    ASSERT_GT(filter.size(), last.size());
    EXPECT_EQ(filter.substr(filter.size() - last.size()), last);
}

TEST_F(ProjManWindowTest, DesignItemShowsItsSummaryInTheTextPane) {
    const OwnerId owner = mCreateDeditWindow();
    ASSERT_NE(owner, 0u);
    CmDOEBlock& block = mFindWorksheet(owner)->mGetDesign().designBlock;
    block.assign(static_cast<std::size_t>(CmDOEObj::kDesignBlockSize), 0);
    block[CmDOEObj::kDesignTypeOffset] = 3;
    // The worksheet item was made with the window, before the design: the design change makes
    // its Design item.
    root().mGetWorksheets()->mSynchronize();
    mProjManNotifyWorksheetChanged(*mFindWorksheet(owner));
    CmProjManWorksheet* item = root().mGetWorksheets()->mFindItem(owner);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->mGetDesignItem(), nullptr);
    item->mGetDesignItem()->mSelect();
    EXPECT_EQ(mProjManFrame()->mGetPaneKind(), 7);
    ASSERT_NE(mProjManFrame()->mGetEditPane(), nullptr);
    const std::string text = host::editText(mProjManFrame()->mGetEditPane()->mGetControl());
    EXPECT_EQ(text.rfind("Factors:   0      Blocks:       none\r\n", 0), 0u) << text;
    // Its menu is the response-surface pop-up of the tree menu.
    EXPECT_EQ(item->mGetDesignItem()->mTreeMenuPosition(), 11);
}

TEST_F(ProjManWindowTest, UndoEntryUpdatesSetTheCommandPrompt) {
    // The session window: nothing to undo after start-up.
    mCommandPrompt().mSetText("", 0);
    activate(app->m_pSessionView);
    state(kCmdEditUndo);
    EXPECT_EQ(mCommandPrompt().mGetText(), "Can't Undo");
    EXPECT_EQ(mCommandPrompt().mGetId(), 5909u);
    // The project manager's tree pane.
    mCommandPrompt().mSetText("", 0);
    activate(app->m_pProjManView);
    mProjManFrame()->mSetActivePane(0);
    state(kCmdEditUndo);
    EXPECT_EQ(mCommandPrompt().mGetText(), "Can't Undo");
    EXPECT_EQ(mCommandPrompt().mGetId(), 5909u);
}

TEST_F(ProjManWindowTest, SessionFontDialogHasItsHelpTopicWhileItIsUp) {
    UINT4 during = 0;
    host::gdi::setFontDialogResponder([&during](const host::gdi::FontDialogRequest&) {
        during = mGetDialogHelpContext();
        return std::optional<host::gdi::FontDialogChoice>();
    });
    activate(app->m_pSessionView);
    app->routeCommand(46130);
    host::gdi::setFontDialogResponder(nullptr);
    EXPECT_EQ(during, 55399u);
    EXPECT_EQ(mGetDialogHelpContext(), 0u);
}
