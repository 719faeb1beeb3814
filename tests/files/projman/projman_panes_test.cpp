// The project manager's window side: the tree pane over a tree control, the list pane and the
// other right-hand panes, the frame's pane switch, the list helpers and the browse arrangement,
// all on the window model without a display.
#include "app/startup/engine_reset.h"
#include "command/dialog/dialog_save_prompt.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_hint.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_side_panes.h"
#include "files/projman/projman_tree.h"
#include "files/workspace/workspace.h"
#include "host/app/cmd_target.h"
#include "host/clipboard/clipboard.h"
#include "host/resource/strings.h"
#include "host/win/accel.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/popup_menu.h"
#include "host/win/splitter.h"
#include "host/win/tree_control.h"
#include "host/win/window_place.h"
#include "services/ask_yes_no.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_print.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace host;

namespace {

// An item that records what the panes ask of it.
struct FakeItem : CmProjManItem {
    std::string name = "Fake";
    std::vector<std::string> calls;
    bool canActivate = true, canDelete = true, allowLabelEdit = true;
    std::string cell = "cell";
    UINT4 window = 0;
    std::vector<INT4> lastSelection;
    INT4 lastFirst = -2;

    std::string mGetName() const override { return name; }
    void mOnSelected() override {
        calls.push_back("selected");
        CmProjManItem::mOnSelected();
    }
    INT4 mSetBrowsed(bool on) override {
        CmProjManItem::mSetBrowsed(on);
        return on ? static_cast<INT4>(window) : 0;
    }
    void mGetListText(INT4 row, INT4 column, std::string& text) override {
        text = row == 9 ? std::string(300, 'x') : cell + std::to_string(row) + "." + std::to_string(column);
    }
    INT4 mGetListImage(INT4 row) override { return row + 1; }
    bool mCanActivateSelection(CmProjManListView*, const std::vector<INT4>&, INT4) override {
        return canActivate;
    }
    void mActivateSelection(CmProjManListView*, const std::vector<INT4>& s, INT4 f) override {
        record("activate", s, f);
    }
    bool mCanDeleteSelection(CmProjManListView*, const std::vector<INT4>&, INT4) override {
        return canDelete;
    }
    bool mBeginListLabelEdit(CmProjManListView*, UINT4, INT4 row) override {
        calls.push_back("begin edit " + std::to_string(row));
        return allowLabelEdit;
    }
    void mEndListLabelEdit(CmProjManListView*, const std::string& o, const std::string& n,
                           INT4 row) override {
        calls.push_back("end edit " + o + ">" + n + " " + std::to_string(row));
    }
    void mDoListCommand(INT4 op, CmProjManListView*, const std::vector<INT4>& s, INT4 f) override {
        record("list " + std::to_string(op), s, f);
    }
    void mDoTreeCommand(INT4 op) override { calls.push_back("tree " + std::to_string(op)); }
    void mStoreComments(CmProjManDescriptionView*) override { calls.push_back("store comments"); }
    void mStoreCreator(CmProjManDescriptionView*) override { calls.push_back("store creator"); }
    void mStoreDates(CmProjManDescriptionView*) override { calls.push_back("store dates"); }
    void mShowInDescriptionPane(CmProjManDescriptionView*) override { calls.push_back("show form"); }
    void mFillDescriptionPane(CmProjManDescriptionView*) override { calls.push_back("fill form"); }

    void record(const std::string& what, const std::vector<INT4>& s, INT4 f) {
        lastSelection = s;
        lastFirst = f;
        calls.push_back(what);
    }
};

struct WatchingPane : CmProjManPane {
    std::vector<INT4> hints;
    FakeItem* watch = nullptr;
    void mOnUpdate(const CmProjManHint& hint) override {
        hints.push_back(hint.m_i4Hint);
        if (watch != nullptr)
            watch->calls.push_back("hint " + std::to_string(hint.m_i4Hint));
    }
};

class ProjManPanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            openStringTable(std::string(folder) + "/KSX13.STR");
        // Settings go to an INI file of this process's own.
        config = std::filesystem::temp_directory_path() / ("ksx-panes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(config);
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            savedConfig = old;
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        mResetEngineState();
        resetWindowModel();
        clipboard::reset();
        mSetProjManFlashPause(0);
        setBeepResponder([this](uint32_t type) { beeps.push_back(type); });
        setMessageBoxResponder([this](const MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return IDOK;
        });
        setPopupMenuResponder([this](const PopupMenuRequest& r) {
            popups.push_back(r);
            return 0u;
        });
        WindowSpec main;
        main.rect = {0, 0, 1000, 800};
        mainWnd = createWindow(main);
        setMainWindow(mainWnd);
        WindowSpec client;
        client.kind = WindowKind::MdiClient;
        client.parent = mainWnd;
        client.rect = {0, 0, 1000, 700};
        clientWnd = createWindow(client);
        session = child({300, 50, 900, 450});
        WindowSpec frame;
        frame.kind = WindowKind::MdiChild;
        frame.parent = clientWnd;
        frame.rect = {20, 30, 620, 430};
        frameWnd = createWindow(frame);
        mProjManTree();
        mProjManSetExists(true);
        ASSERT_NE(mCreateProjManFrame(frameWnd), nullptr);
        mProjManAddPane(&recorder);
    }
    void TearDown() override {
        mProjManRemovePane(&recorder);
        mResetEngineState();
        setBeepResponder(nullptr);
        setMessageBoxResponder(nullptr);
        setPopupMenuResponder(nullptr);
        resetWindowModel();
        mSetProjManFlashPause(150);
        if (savedConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(config, ec);
    }

    UINT4 child(const Rect& rect) {
        WindowSpec spec;
        spec.kind = WindowKind::MdiChild;
        spec.parent = clientWnd;
        spec.rect = rect;
        return createWindow(spec);
    }
    static CmProjManTreeView& tree() { return mProjManTree(); }
    static CmProjManRoot& root() { return *tree().mGetRoot(); }
    static CmProjManFrame& frame() { return *mProjManFrame(); }
    // Puts the fake item under the root as a node of its own.
    void attach(FakeItem& item) {
        item.mAttach(&tree(), tree().mInsertNode(root().mGetNode(), item.name, &item, false));
    }
    // Binds the list pane to the item and fills n rows.
    UINT4 bindList(FakeItem& item, INT4 rows) {
        CmProjManHint hint;
        hint.m_i4Hint = 2;
        hint.m_pcmItem = &item;
        mProjManBroadcast(hint);
        const UINT4 list = frame().mGetListPane()->mGetControl();
        mListFinishFill(list, rows, false);
        return list;
    }
    static void key(UINT4 window, uint16_t k, bool ctrl = false, bool shift = false) {
        mListSendKey(window, k, ctrl, shift);
    }

    std::filesystem::path config;
    std::string savedConfig;
    UINT4 mainWnd = 0, clientWnd = 0, frameWnd = 0, session = 0;
    WatchingPane recorder;
    std::vector<uint32_t> beeps;
    std::vector<std::string> boxes;
    std::vector<PopupMenuRequest> popups;
};

TEST_F(ProjManPanesTest, WidthUnitsRoundHalfUp) {
    ASSERT_EQ(g_i4AvgCharWidth, 7);
    const struct { INT4 width, pixels; } toPixels[] = {{360, 252}, {430, 301}, {5, 4}, {0, 0}, {1150, 805}};
    for (const auto& c : toPixels)
        EXPECT_EQ(mWidthToPixels(c.width), c.pixels) << c.width;
    const struct { INT4 pixels, width; } toWidth[] = {{250, 357}, {252, 360}, {301, 430}, {7, 10}};
    for (const auto& c : toWidth)
        EXPECT_EQ(mPixelsToWidth(c.pixels), c.width) << c.pixels;

    // Columns are set up and read back in those units.
    const UINT4 list = frame().mGetListPane()->mGetControl();
    const INT4 widths[] = {360, 430};
    mListReset(list);
    EXPECT_EQ(mListInsertColumn(list, 0, "Name", widths), 0);
    EXPECT_EQ(mListInsertColumn(list, 1, "Id", widths), 1);
    EXPECT_EQ(listColumnWidth(list, 1), 301);
    listSetColumnWidth(list, 0, 250);
    INT4 back[2] = {};
    mListPaneGetColumnWidths(&tree(), 2, back);
    EXPECT_EQ(back[0], 357);
    EXPECT_EQ(back[1], 430);
}

TEST_F(ProjManPanesTest, ListHelpers) {
    const UINT4 list = frame().mGetListPane()->mGetControl();
    // The Session item's own fill at start-up updated the list already.
    const int updatesBefore = listUpdateCount(list);
    // An empty fill selects nothing; a fill of three focuses and selects the first row.
    mListFinishFill(list, 0, false);
    std::vector<INT4> rows;
    INT4 first = 5;
    mListGetSelection(list, rows, first);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(first, -1);
    mListFinishFill(list, 3, false);
    mListGetSelection(list, rows, first);
    EXPECT_EQ(rows, std::vector<INT4>{0});
    // With a focused row the fill keeps the scrolled position.
    mListFinishFill(list, 300, true);
    EXPECT_GT(listTopIndex(list), 0) << "the last row was scrolled into view";
    EXPECT_TRUE(listRedrawOn(list));
    EXPECT_EQ(listUpdateCount(list), updatesBefore + 3);

    // The view type keeps the other style bits; an unknown type is reported and changes nothing.
    setWindowStyle(list, LVS_LIST | LVS_OWNERDATA);
    mListSetViewType(list, 2);
    EXPECT_EQ(windowStyle(list), LVS_SMALLICON | LVS_OWNERDATA);
    mListSetViewType(list, 7);
    EXPECT_EQ(windowStyle(list), LVS_SMALLICON | LVS_OWNERDATA);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("(lViewType == LVS_ICON)"), std::string::npos);

    const std::vector<INT4> table = {40, 41, 42, 43};
    const struct {
        std::vector<INT4> rows;
        INT4 row;
        std::vector<INT4> objects;
        INT4 object;
    } cases[] = {{{1, 3}, -1, {41, 43}, 41}, {{0, 2}, 3, {40, 42}, 43}, {{}, -1, {}, 99}};
    for (const auto& c : cases) {
        std::vector<INT4> objects;
        INT4 object = 99;
        mListGetSelectedObjects(table, c.rows, c.row, objects, object);
        EXPECT_EQ(objects, c.objects);
        EXPECT_EQ(object, c.object);
    }

    // Position 5 of the tree menu is the worksheet's.
    mShowPopupMenu(5222, 5, 100, 120);
    ASSERT_EQ(popups.size(), 1u);
    std::vector<std::string> texts;
    for (const MenuItem& item : popups[0].items)
        texts.push_back(item.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Bring to Front", "Save As...", "Close", "Duplicate", "Rename"}));
    EXPECT_EQ(popups[0].owner, mainWnd);
    // Position 3 is the graphs': opening a graph file and closing all graphs (the main window's
    // commands) come before the orders of the list.
    popups.clear();
    mShowPopupMenu(5222, 3, 100, 120);
    ASSERT_EQ(popups.size(), 1u);
    texts.clear();
    std::vector<UINT4> ids;
    for (const MenuItem& item : popups[0].items) {
        texts.push_back(item.text);
        ids.push_back(item.id);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Open Graph...", "Close All Graphs", "By Worksheet",
                                               "By Order of Creation", "By Name"}));
    EXPECT_EQ(ids, (std::vector<UINT4>{40140, 45055, 40617, 40618, 40632}));
    mShowPopupMenu(5220, 5, 0, 0);
    EXPECT_EQ(popups.size(), 1u) << "a plain entry has no pop-up";
}

TEST_F(ProjManPanesTest, SelectionProtocolAndPaneKinds) {
    FakeItem fake;
    attach(fake);
    recorder.watch = &fake;
    tree().mGetRoot()->mGetSession()->mSelect();
    fake.calls.clear();
    // Selecting through the control: hint 1, the item's mOnSelected, hint 2; then the current item.
    fake.mSelect();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"hint 1", "selected", "hint 2"}));
    EXPECT_EQ(tree().mGetCurrentItem(), &fake);
    recorder.watch = nullptr;

    struct Case {
        CmProjManItem* item;
        INT4 kind;
        bool newPane;
    };
    root().mGetGraphs()->mSelect();
    UINT4 before = frame().mGetListPane()->mGetControl();
    const Case cases[] = {
        {root().mGetRelatedDocs(), 0, false},
        {root().mGetHistory(), 1, true},
        {root().mGetSession(), 2, true},
        {root().mGetWorksheets(), 2, false},
        {&root(), 3, true},
        {root().mGetBriefolio(), 8, true},
        {root().mGetGraphs(), 0, true},
    };
    for (const Case& c : cases) {
        c.item->mSelect();
        EXPECT_EQ(frame().mGetPaneKind(), c.kind) << c.item->mGetName();
        const bool isList = c.kind <= 2;
        EXPECT_EQ(frame().mGetListPane() != nullptr, isList);
        if (isList) {
            EXPECT_EQ(frame().mGetListPane()->mGetControl() != before, c.newPane) << c.item->mGetName();
            EXPECT_EQ(frame().mGetListPane()->mGetShownItem(), c.item);
            before = frame().mGetListPane()->mGetControl();
        }
        EXPECT_EQ(frame().mGetRightPaneWindow() != 0, true);
    }
    // The text pane gets a left margin of 5; an unknown kind is reported and ignored.
    frame().mShowPane(7);
    int left = 0, right = 0;
    editMargins(frame().mGetEditPane()->mGetControl(), left, right);
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 0);
    frame().mShowPane(5);
    EXPECT_EQ(frame().mGetPaneKind(), 7);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("ProjManView"), std::string::npos);
}

TEST_F(ProjManPanesTest, ReportViewMovesIntoThePlaceholderAndBack) {
    WindowSpec spec;
    spec.kind = WindowKind::View;
    spec.parent = mainWnd;
    spec.visible = false;
    const UINT4 report = createWindow(spec);
    mSetProjManReportWindowSource([report] { return report; });
    root().mGetBriefolio()->mSelect();
    ASSERT_NE(frame().mGetReportPane(), nullptr);
    EXPECT_EQ(parentWindow(report), frame().mGetReportPane()->mGetWindow());
    EXPECT_TRUE(isWindowShown(report));
    EXPECT_EQ(windowRect(report).width(), windowRect(frame().mGetReportPane()->mGetWindow()).width());
    EXPECT_EQ(frame().mGetReportPane()->mGetItem(), root().mGetBriefolio());
    root().mGetGraphs()->mSelect();
    EXPECT_EQ(parentWindow(report), mainWnd);
    EXPECT_FALSE(isWindowShown(report));
    mSetProjManReportWindowSource(nullptr);
}

TEST_F(ProjManPanesTest, TreeKeysAndCommandsGoToTheCurrentItem) {
    FakeItem fake;
    attach(fake);
    fake.mSelect();
    const UINT4 control = tree().mGetControl();
    struct Case {
        uint16_t key;
        bool ctrl, shift;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {VK_DELETE, false, false, {"tree " + std::to_string(PMT_CLOSE)}},
        {VK_F2, false, false, {"tree " + std::to_string(PMT_RENAME)}},
        {VK_F2, false, true, {}},
        {VK_F2, true, false, {}},
    };
    for (const Case& c : cases) {
        fake.calls.clear();
        key(control, c.key, c.ctrl, c.shift);
        EXPECT_EQ(fake.calls, c.calls) << c.key << c.ctrl << c.shift;
    }
    // Tab moves to the right-hand pane without a beep; the Tab character is swallowed.
    frame().mSetActivePane(0);
    key(control, VK_TAB);
    EXPECT_EQ(sendMessage(control, WM_CHAR, '\t', 0), 0);
    EXPECT_EQ(focusWindow(), frame().mGetRightPaneWindow());
    EXPECT_TRUE(beeps.empty());
    // Every design id of one operation reaches the item as that operation.
    for (const UINT4 id : {40742u, 40746u, 40653u}) {
        fake.calls.clear();
        EXPECT_TRUE(tree().mOnCommand(id));
        EXPECT_EQ(fake.calls, std::vector<std::string>{"tree " + std::to_string(PMT_CONTOUR_SURFACE_PLOTS)});
    }
    // The window commands take the caret's item; their base update disables the entry.
    app::CommandUI print;
    EXPECT_TRUE(tree().mOnUpdateCommand(41020, print));
    EXPECT_EQ(print.text.value_or(""), "&Print...\tCtrl+P");
    EXPECT_FALSE(print.enabled);
    // With no current item nothing is called.
    fake.calls.clear();
    tree().mForgetItem(&fake);
    EXPECT_TRUE(tree().mOnCommand(40570));
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(ProjManPanesTest, TreeContextMenus) {
    FakeItem fake;
    fake.name = "Worksheet"; // its menu is pop-up 5 of 5222
    attach(fake);
    tree().mExpand(root().mGetNode(), true);
    fake.mSelect();
    const UINT4 control = tree().mGetControl();
    // A right click on a node that is neither selected nor highlighted opens nothing.
    Rect sessionRow;
    ASSERT_TRUE(
        treeItemRect(control, treeChildren(control, treeChildren(control, 0)[0])[0], false, sessionRow));
    int32_t x = 20, y = sessionRow.top + 4;
    clientToScreen(control, x, y);
    sendMessage(control, WM_CONTEXTMENU, control, (y << 16) | x);
    EXPECT_TRUE(popups.empty());
    // Shift+F10 (x = -1) opens the caret node's menu at its text's corner plus 10 each way.
    sendMessage(control, WM_CONTEXTMENU, control, (0xFFFF << 16) | 0xFFFF);
    ASSERT_EQ(popups.size(), 1u);
    Rect text;
    ASSERT_TRUE(treeItemRect(control, treeCaret(control), true, text));
    int32_t ex = text.left + 10, ey = text.top + 10;
    clientToScreen(control, ex, ey);
    EXPECT_EQ(popups[0].x, ex);
    EXPECT_EQ(popups[0].y, ey);
    EXPECT_EQ(popups[0].items.front().text, "Bring to Front");
}

TEST_F(ProjManPanesTest, LabelEditCommitsBeforeASave) {
    struct Renaming : FakeItem {
        bool mBeginLabelEdit(UINT4) override { return false; }
        bool mEndLabelEdit(CmProjManTreeView*, const std::string& text) override {
            calls.push_back("renamed " + text);
            return true;
        }
    } item;
    attach(item);
    item.mSelect();
    const UINT4 control = tree().mGetControl();
    Rect unused;
    const UINT4 edit = treeEditLabel(control, treeCaret(control));
    ASSERT_NE(edit, 0u);
    editSetText(edit, "Plan B");
    mProjManCommitEdits();
    EXPECT_EQ(item.calls.back(), "renamed Plan B");
    EXPECT_EQ(tree().mGetNodeText(item.mGetNode()), "Plan B");
    EXPECT_EQ(treeEditControl(control), 0u);
    (void)unused;
}

TEST_F(ProjManPanesTest, ListPaneCellsKeysAndCommands) {
    FakeItem fake;
    const UINT4 list = bindList(fake, 12);
    EXPECT_EQ(listCellText(list, 2, 1), "cell2.1");
    EXPECT_EQ(listCellText(list, 9, 0).size(), 255u);
    EXPECT_EQ(listRowImage(list, 4), 5);
    mProjManSetExists(false);
    EXPECT_EQ(listCellText(list, 2, 1), "");
    EXPECT_EQ(listRowImage(list, 4), 0);
    mProjManSetExists(true);

    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> calls;
        size_t beeps;
    };
    const Case cases[] = {
        {"Enter", [&] { key(list, VK_RETURN); }, {"activate"}, 0},
        {"Enter refused",
         [&] {
             fake.canActivate = false;
             key(list, VK_RETURN);
         },
         {},
         1},
        {"double click",
         [&] {
             fake.canActivate = true;
             listDoubleClick(list, 3);
         },
         {"activate"},
         0},
        {"Delete", [&] { key(list, VK_DELETE); }, {"list " + std::to_string(PML_CLOSE_OR_DELETE)}, 0},
        {"Delete refused",
         [&] {
             fake.canDelete = false;
             key(list, VK_DELETE);
         },
         {},
         1},
        {"Ctrl+C",
         [&] { frame().mGetListPane()->mOnCommand(57634); },
         {"list " + std::to_string(PML_COPY)},
         0},
        {"tree command",
         [&] { frame().mGetListPane()->mOnCommand(40618); },
         {"tree " + std::to_string(PMT_SORT_BY_ORDER)},
         0},
        {"design command", [&] { EXPECT_FALSE(frame().mGetListPane()->mOnCommand(40656)); }, {}, 0},
    };
    for (const Case& c : cases) {
        fake.calls.clear();
        beeps.clear();
        c.act();
        EXPECT_EQ(fake.calls, c.calls) << c.what;
        EXPECT_EQ(beeps.size(), c.beeps) << c.what;
        if (c.beeps == 1) {
            EXPECT_EQ(beeps[0], static_cast<uint32_t>(MB_ICONEXCLAMATION));
        }
    }
    EXPECT_EQ(fake.lastSelection, std::vector<INT4>{3}) << "the double click selected its row";

    // Ctrl+A without a label edit selects every row.
    frame().mGetListPane()->mOnCommand(57642);
    std::vector<INT4> rows;
    INT4 first = -1;
    mListGetSelection(list, rows, first);
    EXPECT_EQ(rows.size(), 12u);
    app::CommandUI all;
    frame().mGetListPane()->mOnUpdateCommand(57642, all);
    EXPECT_TRUE(all.enabled);
    // The command on selected rows gets them in ascending order.
    frame().mGetListPane()->mOnCommand(40561);
    EXPECT_EQ(fake.lastSelection.size(), 12u);
    EXPECT_EQ(fake.lastFirst, 0);
}

TEST_F(ProjManPanesTest, ListPaneLabelEdits) {
    FakeItem fake;
    const UINT4 list = bindList(fake, 4);
    key(list, VK_DOWN);
    // F2 edits the focused row; Escape calls nothing on the item; Enter gives old and new text.
    key(list, VK_F2);
    UINT4 edit = listEditControl(list);
    ASSERT_NE(edit, 0u);
    EXPECT_EQ(fake.calls.back(), "begin edit 1");
    sendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(fake.calls.back(), "begin edit 1");
    key(list, VK_F2);
    edit = listEditControl(list);
    // Ctrl+A with a label edit open selects the edit's text.
    editSetSelection(edit, 1, 1);
    frame().mGetListPane()->mOnCommand(57642);
    int a = -1, b = -1;
    editGetSelection(edit, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 7);
    editReplaceSelection(edit, "New");
    sendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(fake.calls.back(), "end edit cell1.0>New 1");
    // A refused edit beeps.
    fake.allowLabelEdit = false;
    frame().mGetListPane()->mOnCommand(40551);
    EXPECT_EQ(listEditControl(list), 0u);
    EXPECT_EQ(beeps.size(), 1u);
    // Shift+F2 does nothing.
    fake.allowLabelEdit = true;
    key(list, VK_F2, false, true);
    EXPECT_EQ(listEditControl(list), 0u);
}

TEST_F(ProjManPanesTest, ListPaneContextMenus) {
    FakeItem fake;
    fake.name = "Graphs";
    const UINT4 list = bindList(fake, 4);
    root().mGetGraphs()->mSelect();
    // mSelect bound the pane to the real Graphs item; bind the fake again, in report view.
    bindList(fake, 4);
    mListSetViewType(list, 1);
    struct Case {
        const char* what;
        int32_t x, y; // client point; x < 0: the keyboard
        bool selectRow2;
        const char* firstEntry; // first entry of the pop-up shown
        int32_t atX, atY;       // where it is shown (client), -1: the click point
    };
    Rect row0, row2;
    listRowRect(list, 0, row0);
    listRowRect(list, 2, row2);
    const Case cases[] = {
        {"row", 10, row2.top + 3, false, "Bring Graph to Front", -1, -1},
        {"header", 10, 3, false, "Open Graph...", -1, -1},
        {"empty area", 10, row0.top + 16 * 10, false, "Open Graph...", -1, -1},
        {"keyboard, selection", -1, -1, true, "Bring Graph to Front", row2.left + 10, row2.top + 10},
        {"keyboard, none", -1, -1, false, "Open Graph...", -2, -2},
    };
    for (const Case& c : cases) {
        popups.clear();
        listSetRowState(list, -1, LVIS_SELECTED, 0);
        if (c.selectRow2)
            listSetRowState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
        int32_t sx = c.x, sy = c.y;
        if (c.x >= 0)
            clientToScreen(list, sx, sy);
        frame().mGetListPane()->mShowContextMenu(sx, sy);
        ASSERT_EQ(popups.size(), 1u) << c.what;
        EXPECT_EQ(popups[0].items.front().text, c.firstEntry) << c.what;
        if (c.atX >= 0) {
            int32_t ex = c.atX, ey = c.atY;
            clientToScreen(list, ex, ey);
            EXPECT_EQ(popups[0].x, ex) << c.what;
            EXPECT_EQ(popups[0].y, ey) << c.what;
        }
    }
}

TEST_F(ProjManPanesTest, ListPaneHints) {
    FakeItem a, b;
    struct Case {
        INT4 hint;
        bool running;
        CmProjManItem* item;
        CmProjManItem* prev;
        CmProjManItem* shown;
    };
    CmProjManListView* pane = frame().mGetListPane();
    const Case cases[] = {
        {0, false, &a, nullptr, &a}, {2, false, &b, nullptr, &a}, {2, true, &b, nullptr, &b},
        {1, true, &a, &b, &b},       {3, true, &a, nullptr, &b},
    };
    for (const Case& c : cases) {
        mProjManSetExists(c.running);
        CmProjManHint hint;
        hint.m_i4Hint = c.hint;
        hint.m_pcmItem = c.item;
        hint.m_pcmPrevItem = c.prev;
        pane->mOnUpdate(hint);
        EXPECT_EQ(pane->mGetShownItem(), c.shown) << c.hint << c.running;
    }
    // Hint 11 ends an open label edit and keeps its text.
    const UINT4 list = bindList(a, 3);
    const UINT4 edit = listEditLabel(list, 0);
    ASSERT_NE(edit, 0u);
    editSetText(edit, "kept");
    mProjManCommitEdits();
    EXPECT_EQ(a.calls.back(), "end edit cell0.0>kept 0");
}

TEST_F(ProjManPanesTest, DescriptionForm) {
    FakeItem fake;
    frame().mShowPane(3);
    CmProjManDescriptionView* form = frame().mGetDescriptionPane();
    ASSERT_NE(form, nullptr);
    struct Case {
        INT4 hint;
        bool running, shown;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, false, false, {"show form"}},
        {2, true, false, {}},
        {2, true, true, {"show form"}},
        {7, true, true, {"fill form"}},
        {10, false, true, {}},
        {11, true, true, {"store comments", "store creator", "store dates"}},
        {5, true, true, {}},
    };
    for (const Case& c : cases) {
        fake.calls.clear();
        mProjManSetExists(c.running);
        showWindow(mainWnd, c.shown);
        CmProjManHint hint;
        hint.m_i4Hint = c.hint;
        hint.m_pcmItem = &fake;
        form->mOnUpdate(hint);
        EXPECT_EQ(fake.calls, c.calls) << c.hint;
    }
    // Tab from the comments and Shift+Tab from the creator leave for the tree; Tab in the creator
    // goes to the dates.
    const UINT4 creator = form->mGetControl(kFormCreator), dates = form->mGetControl(kFormDates),
                comments = form->mGetControl(kFormComments);
    const struct {
        UINT4 from;
        bool shift;
        UINT4 to;
    } tabs[] = {{comments, false, tree().mGetControl()},
                {creator, true, tree().mGetControl()},
                {creator, false, dates}};
    for (const auto& t : tabs) {
        setFocus(t.from);
        fake.calls.clear();
        key(t.from, VK_TAB, false, t.shift);
        EXPECT_EQ(focusWindow(), t.to);
        EXPECT_FALSE(fake.calls.empty()) << "leaving a field stores it";
    }
    // A comments text of 1024 characters is refused when read back; 1023 are taken.
    editSetText(comments, std::string(1024, 'c'));
    EXPECT_FALSE(form->mUpdateData(true));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(focusWindow(), comments);
    editSetText(comments, std::string(1023, 'c'));
    EXPECT_TRUE(form->mUpdateData(true));
    EXPECT_EQ(form->m_comments.size(), 1023u);
    // Copy and cut are enabled by a selection in the focused field.
    editSetSelection(comments, 0, 3);
    app::CommandUI copy;
    form->mOnUpdateCommand(57634, copy);
    EXPECT_TRUE(copy.enabled);
    EXPECT_EQ(copy.text.value_or(""), "&Copy\tCtrl+C");
    form->mOnCommand(57635);
    EXPECT_EQ(editText(comments).size(), 1020u);
}

// The root's and a worksheet item's form: filled from the project or the worksheet, and a field
// left with a changed text is stored there (the project then unsaved); an unchanged one is not.
TEST_F(ProjManPanesTest, DescriptionFormStoresProjectAndWorksheetTexts) {
    CmWorkSpace& project = mGetWorkSpace();
    project.mSetDirectory("/data/study/");
    project.mSetCreator("Ann");
    CmWorksheet* sheet = mFindWorksheet(mCreateDeditWindow());
    ASSERT_NE(sheet, nullptr);
    sheet->mSetFileName("/data/sheets/w.ksw");
    sheet->mSetComments("old note");
    root().mGetWorksheets()->mSynchronize();
    CmProjManWorksheet* item = root().mGetWorksheets()->mFindItem(sheet->mGetOwner());
    ASSERT_NE(item, nullptr);

    root().mSelect();
    CmProjManDescriptionView* form = frame().mGetDescriptionPane();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(windowTitle(form->mGetControl(kFormLocation)), "/data/study");
    EXPECT_EQ(editText(form->mGetControl(kFormCreator)), "Ann");
    item->mSelect();
    EXPECT_EQ(frame().mGetPaneKind(), 3) << "a worksheet shows the form";
    form = frame().mGetDescriptionPane();
    EXPECT_EQ(windowTitle(form->mGetControl(kFormLocation)), "/data/sheets/");
    EXPECT_EQ(editText(form->mGetControl(kFormComments)), "old note");

    struct Case {
        CmProjManItem* item;
        UINT4 field;
        std::string text;
        std::function<std::string()> stored;
        bool changes; // the project (or the worksheet) becomes unsaved
    };
    const Case cases[] = {
        {&root(), kFormCreator, "Ann", [&] { return project.mGetCreator(); }, false},
        {&root(), kFormCreator, "ann", [&] { return project.mGetCreator(); }, true},
        {&root(), kFormDates, "2026", [&] { return project.mGetDates(); }, true},
        {&root(), kFormComments, "line 1\r\nline 2", [&] { return project.mGetComments(); }, true},
        {item, kFormComments, "old note", [&] { return sheet->mGetComments().str(); }, false},
        {item, kFormComments, "new note", [&] { return sheet->mGetComments().str(); }, true},
        {item, kFormCreator, "Bo", [&] { return sheet->mGetCreator().str(); }, true},
        {item, kFormDates, "May", [&] { return sheet->mGetDates().str(); }, true},
    };
    for (const Case& c : cases) {
        c.item->mSelect();
        form = frame().mGetDescriptionPane();
        project.mSetSavedState(true);
        sheet->mClearChanged();
        editSetText(form->mGetControl(c.field), c.text);
        form->mOnKillFocus(c.field);
        EXPECT_EQ(c.stored(), c.text) << c.text;
        const bool changed = c.item == &root() ? !project.mIsSaved() : sheet->mIsChanged();
        EXPECT_EQ(changed, c.changes) << c.text;
    }
    // A text past the field's limit is refused and stores nothing.
    root().mSelect();
    form = frame().mGetDescriptionPane();
    editSetText(form->mGetControl(kFormCreator), std::string(256, 'x'));
    form->mOnKillFocus(kFormCreator);
    EXPECT_EQ(project.mGetCreator(), "ann");
}

// The Worksheets folder lists the open worksheets in the set's order; the current one's row has
// image 2 unless it is only borrowed by a running operation; the row table follows the hints.
TEST_F(ProjManPanesTest, WorksheetsFolderListsTheOpenWorksheets) {
    CmWorksheet* a = mFindWorksheet(mCreateDeditWindow());
    CmWorksheet* b = mFindWorksheet(mCreateDeditWindow());
    ASSERT_TRUE(a != nullptr && b != nullptr);
    a->mSetTitle("Alpha", false);
    b->mSetTitle("Beta sheet", false);
    root().mGetWorksheets()->mSynchronize();
    mSetCurrentWorksheet(a->mGetOwner());
    root().mGetWorksheets()->mSelect();
    const UINT4 list = frame().mGetListPane()->mGetControl();
    std::vector<std::string> titles;
    INT4 context = 0;
    for (CmWorksheet* w = mGetWorkBook().mGetNext(&context, true); w != nullptr;
         w = mGetWorkBook().mGetNext(&context, false))
        titles.push_back(w->mGetTitle().str());
    ASSERT_EQ(listRowCount(list), static_cast<int>(titles.size()));
    for (int row = 0; row < listRowCount(list); ++row) {
        EXPECT_EQ(listCellText(list, row, 0), titles[static_cast<std::size_t>(row)]);
        EXPECT_EQ(listRowImage(list, row), titles[static_cast<std::size_t>(row)] == "Alpha" ? 2 : 0) << row;
    }
    EXPECT_EQ(listColumnWidth(list, 0), 10 * g_i4AvgCharWidth + 31) << "the widest title and the image";
    // Another worksheet borrowed by a running operation: no row shows the current image.
    mSetTempCurrentWorksheet(b->mGetOwner(), true);
    ASSERT_TRUE(mCIsTempCurrentWorksheet());
    for (int row = 0; row < listRowCount(list); ++row)
        EXPECT_EQ(root().mGetWorksheets()->mGetListImage(row), 0);
    mSetTempCurrentWorksheet(b->mGetOwner(), false);
    // Outside the table: empty text, image 0; another column is reported.
    std::string text = "x";
    root().mGetWorksheets()->mGetListText(listRowCount(list), 0, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(root().mGetWorksheets()->mGetListImage(-1), 0);
    boxes.clear();
    root().mGetWorksheets()->mGetListText(0, 1, text);
    EXPECT_EQ(boxes.size(), 1u);
    // A closed worksheet leaves the list.
    mCloseWorksheetWindowNoPrompt(*b);
    EXPECT_EQ(listRowCount(list), static_cast<int>(titles.size()) - 1);
}

// Renaming a worksheet from the tree: the edit waits for the session (else a beep), an empty
// label changes nothing, a new one goes to the rename service with the old title, and the node
// keeps its label until the rename's own notice; the Rename command opens the edit.
TEST_F(ProjManPanesTest, WorksheetLabelEditRenamesThroughTheRenameService) {
    CmWorksheet* sheet = mFindWorksheet(mCreateDeditWindow());
    ASSERT_NE(sheet, nullptr);
    sheet->mSetTitle("Before", false);
    root().mGetWorksheets()->mSynchronize();
    CmProjManWorksheet* item = root().mGetWorksheets()->mFindItem(sheet->mGetOwner());
    ASSERT_NE(item, nullptr);
    item->mSelect();
    bool allowed = true;
    mSetProjManCommandAllowedHook([&allowed] { return allowed; });
    std::vector<std::pair<std::string, std::string>> renames;
    bool accept = true;
    mSetProjManRenameWorksheetHook([&](const std::string& oldTitle, const std::string& newTitle) {
        renames.emplace_back(oldTitle, newTitle);
        if (accept)
            sheet->mSetTitle(newTitle.c_str(), false);
        return accept;
    });
    const UINT4 control = tree().mGetControl();
    struct Case {
        bool allowed, accept;
        std::string typed;
        bool opens;
        std::vector<std::pair<std::string, std::string>> renames;
        std::string label;
    };
    const std::string longTitle(300, 'w');
    const Case cases[] = {
        {false, true, "", false, {}, "Before"},
        {true, true, "", true, {}, "Before"},
        {true, false, "Refused", true, {{"Before", "Refused"}}, "Before"},
        {true, true, "After", true, {{"Before", "After"}}, "After"},
        {true, true, longTitle, true, {{"After", longTitle.substr(0, 255)}}, longTitle.substr(0, 255)},
    };
    for (const Case& c : cases) {
        allowed = c.allowed;
        accept = c.accept;
        renames.clear();
        beeps.clear();
        tree().mOnCommand(kCmdTreeRename);
        const UINT4 edit = treeEditControl(control);
        EXPECT_EQ(edit != 0, c.opens) << c.typed;
        EXPECT_EQ(beeps.size(), c.opens ? 0u : 1u) << c.typed;
        if (edit != 0) {
            editSetText(edit, c.typed);
            treeEndLabelEdit(control, false);
        }
        EXPECT_EQ(renames, c.renames) << c.typed;
        EXPECT_EQ(tree().mGetNodeText(item->mGetNode()), c.label) << c.typed;
    }
    // The Rename entry follows the session.
    for (const bool a : {true, false}) {
        allowed = a;
        app::CommandUI ui;
        ui.id = kCmdTreeRename;
        tree().mOnUpdateCommand(kCmdTreeRename, ui);
        EXPECT_EQ(ui.enabled, a);
    }
    mSetProjManRenameWorksheetHook(nullptr);
    mSetProjManCommandAllowedHook(nullptr);
}

// ---- browse arrangement ----

class ProjManBrowseTest : public ProjManPanesTest {
protected:
    void SetUp() override {
        ProjManPanesTest::SetUp();
        sessionItem.name = "Session";
        sessionItem.window = session;
        graphsItem.name = "Graphs";
        graphWnd = child({100, 100, 500, 400});
        graphsItem.window = graphWnd;
        attach(sessionItem);
        attach(graphsItem);
        tree().mSetTreeWidth(155);
        activateMdiChild(session);
    }
    void TearDown() override {
        // The items outlive the tree that the reset deletes: they leave it first.
        for (FakeItem* item : {&sessionItem, &graphsItem, &historyItem}) {
            if (item->mGetTree() != nullptr)
                item->mGetTree()->mDeleteNode(item->mGetNode());
            item->mAttach(nullptr, 0);
        }
        ProjManPanesTest::TearDown();
    }
    static INT4 treeColumn() {
        INT4 current = 0, minimum = 0;
        splitterColumnInfo(frame().mGetSplitter(), 0, current, minimum);
        return current;
    }
    FakeItem sessionItem, graphsItem, historyItem;
    UINT4 graphWnd = 0;
};

TEST_F(ProjManBrowseTest, StartAndEndPutBothWindowsBack) {
    const Rect frameBefore = windowRect(frameWnd), sessionBefore = windowRect(session);
    g_cmProjManBrowser.mBrowse(&tree(), &sessionItem, false);
    EXPECT_EQ(windowRect(frameWnd), (Rect{0, 0, 200, 700}));
    EXPECT_EQ(treeColumn(), 0) << "only the list pane shows";
    EXPECT_EQ(windowRect(session), (Rect{200, 0, 1000, 700}));
    const std::vector<WindowId> order = childWindows(clientWnd);
    const auto at = std::find(order.begin(), order.end(), frameWnd);
    ASSERT_NE(at + 1, order.end());
    EXPECT_EQ(*(at + 1), session) << "directly behind the project manager";
    EXPECT_TRUE(sessionItem.mIsBrowsed());

    g_cmProjManBrowser.mBrowse(&tree(), &sessionItem, true);
    EXPECT_EQ(windowRect(frameWnd), frameBefore);
    EXPECT_EQ(windowRect(session), sessionBefore);
    EXPECT_EQ(treeColumn(), 155);
    EXPECT_FALSE(sessionItem.mIsBrowsed());
    EXPECT_EQ(g_cmProjManBrowser.mGetBrowsedItem(), nullptr);
}

TEST_F(ProjManBrowseTest, EachItemKeepsItsWidth) {
    g_cmProjManBrowser.mBrowse(&tree(), &graphsItem, false);
    moveWindow(frameWnd, Rect{0, 0, 300, 700});
    g_cmProjManBrowser.mBrowse(&tree(), &graphsItem, true);
    EXPECT_EQ(graphsItem.mGetBrowseWidth(), 300);
    EXPECT_EQ(sessionItem.mGetBrowseWidth(), 200);
    g_cmProjManBrowser.mBrowse(&tree(), &graphsItem, false);
    EXPECT_EQ(windowRect(frameWnd).width(), 300);
    EXPECT_EQ(windowRect(graphWnd).left, 300);
}

TEST_F(ProjManBrowseTest, SwitchingRestoresTheFirstWindowOnly) {
    const Rect frameBefore = windowRect(frameWnd), sessionBefore = windowRect(session),
               graphBefore = windowRect(graphWnd);
    g_cmProjManBrowser.mBrowse(&tree(), &sessionItem, false);
    g_cmProjManBrowser.mBrowse(&tree(), &graphsItem, false);
    EXPECT_EQ(windowRect(session), sessionBefore);
    EXPECT_EQ(windowRect(graphWnd), (Rect{200, 0, 1000, 700}));
    EXPECT_EQ(windowRect(frameWnd).width(), 200) << "the project manager stays a column";
    EXPECT_FALSE(sessionItem.mIsBrowsed());
    // No item ends the arrangement; everything is back.
    g_cmProjManBrowser.mBrowse(&tree(), nullptr, true);
    EXPECT_EQ(windowRect(graphWnd), graphBefore);
    EXPECT_EQ(windowRect(frameWnd), frameBefore);
}

TEST_F(ProjManBrowseTest, AnItemWithoutAWindowMaximisesTheFrame) {
    g_cmProjManBrowser.mBrowse(&tree(), &historyItem, false);
    EXPECT_EQ(showState(frameWnd), ShowState::Maximized);
    EXPECT_EQ(treeColumn(), 155);
    g_cmProjManBrowser.mBrowse(&tree(), &historyItem, true);
    EXPECT_EQ(showState(frameWnd), ShowState::Normal);
}

TEST_F(ProjManBrowseTest, PlacedWindowsFlashAndEndBehindTheProjectManager) {
    const struct {
        Rect place;
        int flashes;
    } cases[] = {{{30, 40, 590, 400}, 6}, {{400, 40, 900, 400}, 4}};
    for (const auto& c : cases) {
        const int before = flashCount(graphWnd);
        mPlaceWindow(graphWnd, 0, c.place.left, c.place.top, c.place.width(), c.place.height(), true);
        EXPECT_EQ(flashCount(graphWnd) - before, c.flashes);
        EXPECT_EQ(windowRect(graphWnd), c.place);
        const std::vector<WindowId> order = childWindows(clientWnd);
        const auto at = std::find(order.begin(), order.end(), frameWnd);
        EXPECT_EQ(*(at + 1), graphWnd);
    }
}

TEST_F(ProjManBrowseTest, ShowWindowSwapsTheBrowsedWindow) {
    g_cmProjManBrowser.mBrowse(&tree(), &graphsItem, false);
    const UINT4 other = child({10, 10, 110, 110});
    g_cmProjManBrowser.mShowWindow(other, &tree());
    EXPECT_EQ(windowRect(other), (Rect{200, 0, 1000, 700}));
    EXPECT_EQ(windowRect(graphWnd), (Rect{100, 100, 500, 400})) << "the old window is put back";
    EXPECT_EQ(g_cmProjManBrowser.mGetBrowsedWindow(), other);
    g_cmProjManBrowser.mBrowse(&tree(), &graphsItem, true);
    EXPECT_EQ(windowRect(other), (Rect{10, 10, 110, 110}));
    // Without a browsed item the call is reported and still places the window.
    g_cmProjManBrowser.mShowWindow(graphWnd, &tree());
    EXPECT_FALSE(boxes.empty());
    EXPECT_EQ(windowRect(graphWnd).left, windowRect(frameWnd).right);
}

TEST_F(ProjManBrowseTest, FindWindowFromTheRecordedPosition) {
    const struct {
        INT4 position;
        bool window;
    } cases[] = {{-1, false}, {1, true}, {50, false}};
    for (const auto& c : cases) {
        g_cmProjManBrowser.m_i4BrowsedZOrder = c.position;
        g_cmProjManBrowser.mFindWindow();
        const UINT4 expected = c.window ? childWindows(clientWnd)[static_cast<std::size_t>(c.position)] : 0;
        EXPECT_EQ(g_cmProjManBrowser.mGetBrowsedWindow(), expected) << c.position;
    }
}

TEST_F(ProjManPanesTest, ToolbarBrowsesTheFolderAndActivatesTheList) {
    activateMdiChild(session);
    app::CommandUI ui;
    EXPECT_TRUE(tree().mOnToolbarUpdate(40703, ui));
    EXPECT_EQ(ui.check, 0);
    EXPECT_TRUE(tree().mOnToolbarCommand(40703));
    EXPECT_EQ(tree().mGetSelectedItem(), root().mGetHistory());
    EXPECT_EQ(g_cmProjManBrowser.mGetBrowsedItem(), root().mGetHistory());
    EXPECT_EQ(activeMdiChild(clientWnd), frameWnd);
    EXPECT_EQ(tree().mGetFocusPane(), 1);
    app::CommandUI checked;
    tree().mOnToolbarUpdate(40703, checked);
    EXPECT_EQ(checked.check, 1);
    // Pressed again while active: the browse ends.
    tree().mOnToolbarCommand(40703);
    EXPECT_EQ(g_cmProjManBrowser.mGetBrowsedItem(), nullptr);
}

TEST_F(ProjManPanesTest, SettingsRestoreSelectionWidthsSplitterAndFocus) {
    root().mGetGraphs()->mSelect();
    tree().mSetTreeWidth(230);
    frame().mSetActivePane(1);
    const UINT4 list = frame().mGetListPane()->mGetControl();
    mListInsertColumn(list, 0, "Name", mProjManKinds().graphs.widths.data());
    mListInsertColumn(list, 1, "Worksheet", mProjManKinds().graphs.widths.data());
    listSetColumnWidth(list, 0, 250);
    INT4 widths[2] = {};
    mListPaneGetColumnWidths(&tree(), 2, widths);
    mProjManKinds().graphs.widths.assign(widths, widths + 2);
    mProjManSaveSettings();

    // A new run: a new tree and frame, then the settings.
    mDestroyProjManFrame();
    mResetProjManTree();
    mProjManTree();
    ASSERT_NE(mCreateProjManFrame(frameWnd), nullptr);
    mProjManLoadSettings();
    EXPECT_EQ(tree().mGetSelectedItem(), root().mGetGraphs());
    EXPECT_EQ(tree().mGetTreeWidth(), 230);
    EXPECT_EQ(tree().mGetFocusPane(), 1);
    EXPECT_EQ(focusWindow(), frame().mGetRightPaneWindow());
    EXPECT_EQ(mProjManKinds().graphs.widths, (std::vector<INT4>{357, 430}));
}

} // namespace

// ---- the Worksheets folder's commands on the selected worksheets ----

namespace {
std::vector<std::string> s_printedTitles;

bool recordPrint() {
    s_printedTitles.push_back(mGetCurrentWorksheet()->mGetTitle().str());
    return true;
}

Rect tileArea() {
    return Rect{0, 0, 800, 600};
}
} // namespace

class WorksheetsCommandsTest : public ProjManPanesTest {
protected:
    void SetUp() override {
        ProjManPanesTest::SetUp();
        for (const char* title : {"Alpha", "Beta", "Gamma"}) {
            CmWorksheet* sheet = mFindWorksheet(mCreateDeditWindow());
            ASSERT_NE(sheet, nullptr);
            sheet->mSetTitle(title, false);
        }
        folder().mSynchronize();
        folder().mSelect();
        list = frame().mGetListPane()->mGetControl();
        setMessageBoxResponder([this](const MessageBoxRequest& r) {
            boxes.push_back(r.text);
            const int answer = answers.empty() ? IDCANCEL : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return answer;
        });
        CmSavePromptHooks hooks;
        hooks.saveWorksheetAs = [this](int) {
            saved.push_back(mGetCurrentWorksheet()->mGetTitle().str());
            const bool ok = saves.empty() || saves.front();
            if (!saves.empty())
                saves.erase(saves.begin());
            return ok ? CmSaveOutcome::saved : CmSaveOutcome::failed;
        };
        mSetSavePromptHooks(std::move(hooks));
        mSetPrintWorksheetHook(&recordPrint);
        mSetFrameAreaHook(&tileArea);
        mSetWorkQuestionsAnswered(true);
        mSetProjManCommandAllowedHook([] { return true; });
        s_printedTitles.clear();
    }
    void TearDown() override {
        mSetWorkQuestionsAnswered(false);
        mSetSavePromptHooks({});
        mSetProjManCommandAllowedHook(nullptr);
        ProjManPanesTest::TearDown();
    }
    static CmProjManWorksheets& folder() { return *root().mGetWorksheets(); }
    static OwnerId owner(const std::string& title) { return mFindWorksheetByTitle(title.c_str()); }
    // Selects exactly the rows of these titles.
    void select(const std::vector<std::string>& titles) {
        for (int row = 0; row < listRowCount(list); ++row) {
            const std::string text = listCellText(list, row, 0);
            const bool on = std::find(titles.begin(), titles.end(), text) != titles.end();
            listSetRowState(list, row, LVIS_SELECTED, on ? uint32_t{LVIS_SELECTED} : 0u);
        }
    }
    static std::vector<std::string> openTitles() {
        std::vector<std::string> titles;
        INT4 context = 0;
        for (CmWorksheet* w = mGetWorkBook().mGetNext(&context, true); w != nullptr;
             w = mGetWorkBook().mGetNext(&context, false))
            titles.push_back(w->mGetTitle().str());
        return titles;
    }
    static bool isOpen(const std::string& title) { return owner(title) != 0; }
    static void change(const std::string& title) {
        CmWorksheet* sheet = mFindWorksheet(owner(title));
        sheet->mSetUntouched(false);
        sheet->mSetChanged(true);
    }
    app::CommandUI update(UINT4 id) {
        app::CommandUI ui;
        ui.id = id;
        frame().mGetListPane()->mOnUpdateCommand(id, ui);
        return ui;
    }

    UINT4 list = 0;
    std::vector<int> answers;
    std::vector<bool> saves;
    std::vector<std::string> saved;
};

// Close (40567) closes the selected worksheets together: unchanged ones unasked, one changed
// worksheet with its own question, several with one question that names them (Yes saves each
// made current, a save not made stops; No closes all unsaved; Cancel closes none). Where nobody
// can answer, the changed ones stay open. "Close All Worksheets" on the folder asks once too.
TEST_F(WorksheetsCommandsTest, CloseAsksOnceForSeveralAndStopsOnCancel) {
    // One changed worksheet that holds data gets the close box's own question.
    const std::string kBetaQuestion =
        "The worksheet \"Beta\" will be removed from the project \"Untitled\".  "
        "This action cannot be undone. Would you like to save it in a separate file?";
    struct Case {
        const char* name;
        std::vector<std::string> changed, selected;
        bool questionsShown;
        bool closeAll; // the folder's "Close All Worksheets" (40570) instead of the rows' Close
        std::vector<int> answers;
        std::vector<bool> saves;
        std::vector<std::string> stillOpen; // of Alpha, Beta, Gamma
        std::vector<std::string> questions;
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        {"unchanged close unasked", {}, {"Alpha", "Gamma"}, true, false, {}, {}, {"Beta"}, {}, {}},
        {"one changed: its own question, No",
         {"Beta"},
         {"Alpha", "Beta"},
         true,
         false,
         {IDNO},
         {},
         {"Gamma"},
         {kBetaQuestion},
         {}},
        {"one changed: Cancel closes none",
         {"Beta"},
         {"Alpha", "Beta"},
         true,
         false,
         {IDCANCEL},
         {},
         {"Alpha", "Beta", "Gamma"},
         {kBetaQuestion},
         {}},
        {"several: Cancel closes none",
         {"Alpha", "Gamma"},
         {"Alpha", "Beta", "Gamma"},
         true,
         false,
         {IDCANCEL},
         {},
         {"Alpha", "Beta", "Gamma"},
         {"Save changes to 'Alpha' and 'Gamma'?"},
         {}},
        {"several: No closes all unsaved",
         {"Alpha", "Gamma"},
         {"Alpha", "Beta", "Gamma"},
         true,
         false,
         {IDNO},
         {},
         {},
         {"Save changes to 'Alpha' and 'Gamma'?"},
         {}},
        {"several: Yes saves each",
         {"Alpha", "Beta", "Gamma"},
         {"Alpha", "Beta", "Gamma"},
         true,
         false,
         {IDYES},
         {true, true, true},
         {},
         {"Save changes to 'Alpha', 'Beta' and 'Gamma'?"},
         {"Alpha", "Beta", "Gamma"}},
        {"several: a save not made stops there",
         {"Alpha", "Gamma"},
         {"Alpha", "Beta", "Gamma"},
         true,
         false,
         {IDYES},
         {true, false},
         {"Gamma"},
         {"Save changes to 'Alpha' and 'Gamma'?"},
         {"Alpha", "Gamma"}},
        {"nobody to answer: changed ones stay",
         {"Beta"},
         {"Alpha", "Beta", "Gamma"},
         false,
         false,
         {},
         {},
         {"Beta"},
         {},
         {}},
        {"close all: one question",
         {"Alpha", "Beta"},
         {},
         true,
         true,
         {IDNO},
         {},
         {},
         {"Save changes to 'Alpha' and 'Beta'?"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const std::string& title : c.changed)
            change(title);
        mSetWorkQuestionsAnswered(c.questionsShown);
        answers = c.answers;
        saves = c.saves;
        saved.clear();
        boxes.clear();
        if (c.closeAll) {
            folder().mSelect();
            tree().mOnCommand(kCmdTreeClose);
        } else {
            select(c.selected);
            frame().mGetListPane()->mOnCommand(40567);
        }
        std::vector<std::string> open;
        for (const char* title : {"Alpha", "Beta", "Gamma"})
            if (isOpen(title))
                open.push_back(title);
        EXPECT_EQ(open, c.stillOpen);
        EXPECT_EQ(boxes, c.questions);
        EXPECT_EQ(saved, c.saved);
        // The list shows the worksheets left open.
        EXPECT_EQ(listRowCount(list), static_cast<int>(openTitles().size()));
    }
}

// Maximise takes the first selected row's window (one maximised window at a time); minimise and
// restore act on the selected windows last selected first; tiling puts them in a grid of
// ceil(sqrt(n)) columns and keeps the active project manager in front; bringing a worksheet to
// the front (Enter) restores its window, activates it and makes it current.
TEST_F(WorksheetsCommandsTest, WindowCommandsActOnTheSelectedWorksheetsFrames) {
    const OwnerId a = owner("Alpha"), b = owner("Beta"), g = owner("Gamma");
    CmProjManListView& pane = *frame().mGetListPane();
    select({"Beta"});
    pane.mOnCommand(40565);
    EXPECT_EQ(mGetFrameShow(b), FrameShow::Maximized);
    select({"Gamma", "Alpha"});
    pane.mOnCommand(40565);
    EXPECT_EQ(mGetFrameShow(a), FrameShow::Maximized) << "the first selected row";
    EXPECT_EQ(mGetFrameShow(b), FrameShow::Normal) << "only one window is maximised";
    EXPECT_EQ(mGetFrameShow(g), FrameShow::Normal);
    select({"Gamma", "Beta"});
    pane.mOnCommand(40564);
    EXPECT_TRUE(mIsFrameIconic(b));
    EXPECT_TRUE(mIsFrameIconic(g));
    EXPECT_FALSE(mIsFrameIconic(a));
    EXPECT_GT(mGetFrameRequests(b).serial, mGetFrameRequests(g).serial) << "last selected first";
    pane.mOnCommand(40563);
    EXPECT_FALSE(mIsFrameIconic(b));
    EXPECT_FALSE(mIsFrameIconic(g));
    EXPECT_TRUE(isWindowEnabled(mainWnd)) << "the main window is enabled again";
    // Three windows tile in two columns and two rows of the area.
    ASSERT_EQ(activeMdiChild(clientWnd), frameWnd);
    select({"Alpha", "Beta", "Gamma"});
    pane.mOnCommand(40566);
    struct Place {
        OwnerId owner;
        Rect rect;
    };
    for (const Place& p :
         {Place{a, {0, 0, 400, 300}}, Place{b, {400, 0, 800, 300}}, Place{g, {0, 300, 400, 600}}}) {
        Rect rect;
        ASSERT_TRUE(mGetFrameRect(p.owner, rect));
        EXPECT_EQ(rect, p.rect);
        EXPECT_EQ(mGetFrameRequests(p.owner).activated, 0u) << "the project manager stays in front";
    }
    // Enter on a row whose window is minimised: restored, activated, current.
    mRequestFrameShow(g, FrameShow::Minimized);
    select({"Gamma"});
    key(list, VK_RETURN);
    EXPECT_FALSE(mIsFrameIconic(g));
    EXPECT_EQ(mGetActiveWorksheetFrame(), g);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), g);
}

// Where the window model has a frame that stands for the data windows, a worksheet the project
// manager brings to the front (Enter in the list, Bring to Front on its node) becomes the data
// window in front of the others and that frame goes directly behind the project manager, which
// stays the active window: the data window is not activated.
TEST_F(WorksheetsCommandsTest, WorksheetBroughtToTheFrontGoesBehindTheProjectManager) {
    static UINT4 s_dataFrame = 0;
    s_dataFrame = child({0, 350, 999, 600});
    mSetProjManDataFrameSource([] { return s_dataFrame; });
    mSetProjManFlashPause(0);
    const struct {
        const char* what;
        const char* title;
        bool minimised;
        bool fromList; // Enter on its row, else Bring to Front on its node
    } cases[] = {
        {"Enter in the list", "Beta", true, true},
        {"Bring to Front on the node", "Gamma", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OwnerId sheet = owner(c.title);
        if (c.minimised)
            mRequestFrameShow(sheet, FrameShow::Minimized);
        // The data windows' frame starts at the back.
        setWindowZOrder(s_dataFrame, childWindows(clientWnd).back());
        activateMdiChild(frameWnd);
        ASSERT_NE(childWindows(clientWnd)[1], s_dataFrame);
        const UINT4 activated = mGetFrameRequests(sheet).activated;
        if (c.fromList) {
            select({c.title});
            key(list, VK_RETURN);
        } else {
            folder().mFindItem(sheet)->mSelect();
            tree().mOnCommand(40569);
        }
        EXPECT_FALSE(mIsFrameIconic(sheet));
        EXPECT_EQ(mGetActiveWorksheetFrame(), sheet);
        EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), sheet);
        EXPECT_EQ(mGetFrameRequests(sheet).activated, activated) << "not activated";
        EXPECT_EQ(activeMdiChild(clientWnd), frameWnd);
        const std::vector<WindowId> order = childWindows(clientWnd);
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[0], frameWnd);
        EXPECT_EQ(order[1], s_dataFrame);
    }
    mSetProjManDataFrameSource({});
}

// While the Worksheets folder is browsed, the data window the arrangement puts beside the project
// manager (the current worksheet's when browsing starts, then the one brought to the front with
// Enter) follows the same rule: it fills the place to the right of the manager and becomes the
// data window in front of the others directly behind the manager, which stays the active window;
// the data window is never activated on the way.
TEST_F(WorksheetsCommandsTest, BrowsedWorksheetGoesBehindTheProjectManagerUnactivated) {
    static UINT4 s_dataFrame = 0;
    s_dataFrame = child({0, 350, 999, 600});
    mSetProjManDataFrameSource([] { return s_dataFrame; });
    setWindowZOrder(s_dataFrame, childWindows(clientWnd).back());
    activateMdiChild(frameWnd);
    const Rect area = windowRect(clientWnd);
    const struct {
        const char* what;
        const char* title; // null: browsing starts with the current worksheet beside the manager
    } cases[] = {{"browsing starts", nullptr}, {"Enter in the list", "Alpha"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OwnerId sheet = c.title != nullptr ? owner(c.title) : mGetCurrentWorksheet()->mGetOwner();
        const UINT4 activated = mGetFrameRequests(sheet).activated;
        if (c.title == nullptr) {
            g_cmProjManBrowser.mBrowse(&tree(), &folder(), false);
        } else {
            select({c.title});
            key(list, VK_RETURN);
        }
        Rect rect;
        ASSERT_TRUE(mGetFrameRect(sheet, rect));
        EXPECT_EQ(rect, (Rect{windowRect(frameWnd).right, 0, area.width(), area.height()}));
        EXPECT_EQ(mGetActiveWorksheetFrame(), sheet);
        EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), sheet);
        EXPECT_EQ(mGetFrameRequests(sheet).activated, activated) << "not activated";
        EXPECT_EQ(activeMdiChild(clientWnd), frameWnd);
        const std::vector<WindowId> order = childWindows(clientWnd);
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[0], frameWnd);
        EXPECT_EQ(order[1], s_dataFrame);
    }
    g_cmProjManBrowser.mBrowse(&tree(), &folder(), true);
    mSetProjManDataFrameSource({});
}

// Print and Save As run once for each selected worksheet, with it made current meanwhile, and
// the current worksheet is put back; "Save All Worksheets As..." saves every open one.
TEST_F(WorksheetsCommandsTest, PrintAndSaveRunForEachSelectedWorksheetMadeCurrent) {
    mSetCurrentWorksheet(owner("Beta"));
    select({"Alpha", "Gamma"});
    frame().mGetListPane()->mOnCommand(40561);
    EXPECT_EQ(s_printedTitles, (std::vector<std::string>{"Alpha", "Gamma"}));
    frame().mGetListPane()->mOnCommand(40560);
    EXPECT_EQ(saved, (std::vector<std::string>{"Alpha", "Gamma"}));
    EXPECT_EQ(mGetCurrentWorksheet()->mGetTitle().str(), "Beta");
    EXPECT_FALSE(mCIsTempCurrentWorksheet());
    saved.clear();
    folder().mDoTreeCommand(PMT_SAVE_AS);
    EXPECT_EQ(saved, openTitles());
    EXPECT_EQ(mGetCurrentWorksheet()->mGetTitle().str(), "Beta");
}

// The entries' states: the session's commands wait for the session, the one-row commands want
// exactly one row, and the main menu's print and save entries name the worksheets.
TEST_F(WorksheetsCommandsTest, EntryStatesFollowTheSessionAndTheSelection) {
    bool allowed = true;
    mSetProjManCommandAllowedHook([&allowed] { return allowed; });
    struct Case {
        UINT4 id;
        bool allowed;
        std::vector<std::string> selected;
        bool enabled;
        const char* text;
    };
    const Case cases[] = {
        {40567, true, {"Alpha", "Beta"}, true, nullptr},
        {40567, false, {"Alpha"}, false, nullptr},
        {40560, false, {"Alpha"}, false, nullptr},
        {40551, true, {"Alpha"}, true, nullptr},
        {40551, true, {"Alpha", "Beta"}, false, nullptr},
        {40551, false, {"Alpha"}, false, nullptr},
        {40565, false, {"Alpha"}, true, nullptr},
        {40565, true, {"Alpha", "Beta"}, false, nullptr},
        {40559, true, {}, false, nullptr},
        {41020, true, {}, true, "&Print Worksheets...\tCtrl+P"},
        {41015, true, {}, true, "Sa&ve Worksheets As..."},
    };
    for (const Case& c : cases) {
        allowed = c.allowed;
        select(c.selected);
        const app::CommandUI ui = update(c.id);
        EXPECT_EQ(ui.enabled, c.enabled) << c.id;
        if (c.text != nullptr) {
            ASSERT_TRUE(ui.text.has_value()) << c.id;
            EXPECT_EQ(*ui.text, c.text);
        }
    }
    // The label edit waits for the session too; Delete then only beeps.
    allowed = false;
    select({"Alpha"});
    beeps.clear();
    key(list, VK_DELETE);
    EXPECT_TRUE(isOpen("Alpha"));
    EXPECT_EQ(beeps.size(), 1u);
}

// A row's label edit renames its worksheet (the old title and the new text, cut to 255
// characters); an empty text renames nothing.
TEST_F(WorksheetsCommandsTest, RowLabelEditRenamesTheWorksheet) {
    std::vector<std::pair<std::string, std::string>> renames;
    mSetProjManRenameWorksheetHook([&renames](const std::string& oldTitle, const std::string& newTitle) {
        renames.emplace_back(oldTitle, newTitle);
        return true;
    });
    const std::string longTitle(300, 'z');
    for (const std::string& typed : {std::string(), std::string("Delta"), longTitle}) {
        select({"Beta"});
        int row = 0;
        while (listCellText(list, row, 0) != "Beta")
            ++row;
        listSetRowState(list, row, LVIS_FOCUSED, LVIS_FOCUSED);
        const UINT4 edit = listEditLabel(list, row);
        ASSERT_NE(edit, 0u);
        editSetText(edit, typed);
        listEndLabelEdit(list, false);
    }
    EXPECT_EQ(renames, (std::vector<std::pair<std::string, std::string>>{
                           {"Beta", "Delta"}, {"Beta", longTitle.substr(0, 255)}}));
    mSetProjManRenameWorksheetHook(nullptr);
}
