// The tree, list, splitter and edit controls of the window model, the pop-up menus, placements
// and z-order: what the project manager's panes rely on.
#include "host/clipboard/clipboard.h"
#include "host/win/accel.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"
#include "host/win/splitter.h"
#include "host/win/tree_control.h"
#include "host/win/window_place.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace host;

namespace {

class CommonControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowModel();
        clipboard::reset();
        WindowSpec spec;
        spec.rect = {0, 0, 400, 300};
        spec.proc = [this](const Message& m) -> LRESULT {
            if (m.message == WM_NOTIFY)
                return onNotify(reinterpret_cast<NotifyHeader*>(m.lParam));
            return defWindowProc(m);
        };
        parent = createWindow(spec);
    }
    void TearDown() override { resetWindowModel(); }

    LRESULT onNotify(NotifyHeader* h) {
        codes.push_back(h->code);
        if (h->code == LVN_GETDISPINFO) {
            auto* info = reinterpret_cast<ListDispInfo*>(h);
            cell = "r" + std::to_string(info->row) + "c" + std::to_string(info->column);
            info->text = cell.c_str();
            info->image = info->row + 100;
        }
        if (h->code == TVN_SELCHANGED) {
            auto* n = reinterpret_cast<TreeNotify*>(h);
            changes.push_back({n->oldNode, n->newNode});
        }
        if (h->code == TVN_ENDLABELEDIT)
            endTexts.push_back(reinterpret_cast<TreeNotify*>(h)->text ? reinterpret_cast<TreeNotify*>(h)->text
                                                                      : "<cancelled>");
        if (h->code == LVN_ENDLABELEDIT)
            endTexts.push_back(reinterpret_cast<ListNotify*>(h)->text ? reinterpret_cast<ListNotify*>(h)->text
                                                                      : "<cancelled>");
        return answer;
    }

    WindowId parent = 0;
    std::vector<int32_t> codes;
    std::vector<std::pair<TreeNode, TreeNode>> changes;
    std::vector<std::string> endTexts;
    std::string cell;
    LRESULT answer = 0;
};

TEST_F(CommonControlsTest, TreeNodesRowsAndSelection) {
    const WindowId tree = createTreeControl(parent, 7, TVS_HASLINES | TVS_EDITLABELS, {0, 0, 150, 200});
    ASSERT_TRUE(isTreeControl(tree));
    const TreeNode root = treeInsert(tree, 0, "Untitled", 1);
    const TreeNode a = treeInsert(tree, root, "Session", 2);
    const TreeNode b = treeInsert(tree, root, "History", 3);
    const TreeNode c = treeInsert(tree, b, "Deep", 4);
    EXPECT_EQ(treeChildren(tree, root), (std::vector<TreeNode>{a, b}));
    EXPECT_EQ(treeVisibleNodes(tree), std::vector<TreeNode>{root});
    treeExpand(tree, root, true);
    treeExpand(tree, b, true);
    EXPECT_EQ(treeVisibleNodes(tree), (std::vector<TreeNode>{root, a, b, c}));
    // Rows of 16 pixels; a label's rectangle is indented by its depth.
    const struct {
        int32_t y;
        TreeNode node;
    } hits[] = {{0, root}, {17, a}, {40, b}, {63, c}, {64, 0}};
    for (const auto& h : hits)
        EXPECT_EQ(treeHitTest(tree, 5, h.y), h.node) << h.y;
    Rect text;
    ASSERT_TRUE(treeItemRect(tree, c, true, text));
    EXPECT_EQ(text.top, 48);
    EXPECT_EQ(text.left, 2 * kTreeIndent + kTreeImageWidth + 3);

    // A change of the caret is notified with the old and new node; the same node again is not.
    treeSelect(tree, a);
    treeSelect(tree, a);
    sendMessage(tree, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(changes, (std::vector<std::pair<TreeNode, TreeNode>>{{0, a}, {a, b}}));
    // Deleting the caret's parent takes the caret and every child with it.
    treeDelete(tree, b);
    EXPECT_FALSE(treeIsNode(tree, c));
    EXPECT_EQ(treeCaret(tree), 0u);
}

TEST_F(CommonControlsTest, TreeLabelEditEndsByKeyOrFocus) {
    const WindowId tree = createTreeControl(parent, 7, TVS_EDITLABELS, {0, 0, 150, 200});
    const TreeNode n = treeInsert(tree, 0, "Old", 9);
    struct Case {
        const char* what;
        LRESULT answer;
        std::function<void(WindowId edit)> end;
        const char* label;
        const char* notified;
    };
    const Case cases[] = {
        {"Enter kept", 1, [](WindowId e) { sendMessage(e, WM_KEYDOWN, VK_RETURN, 0); }, "New", "New"},
        {"Escape cancels", 1, [](WindowId e) { sendMessage(e, WM_KEYDOWN, VK_ESCAPE, 0); }, "Old",
         "<cancelled>"},
        {"focus lost keeps", 1, [tree](WindowId) { setFocus(tree); }, "New", "New"},
        {"parent refuses", 0, [](WindowId e) { sendMessage(e, WM_KEYDOWN, VK_RETURN, 0); }, "Old", "New"},
    };
    for (const Case& c : cases) {
        treeSetText(tree, n, "Old");
        endTexts.clear();
        answer = 0;
        const WindowId edit = treeEditLabel(tree, n);
        ASSERT_NE(edit, 0u) << c.what;
        EXPECT_EQ(focusWindow(), edit);
        editSetSelection(edit, 0, -1);
        editReplaceSelection(edit, "New");
        answer = c.answer;
        c.end(edit);
        EXPECT_FALSE(isWindow(edit)) << c.what;
        EXPECT_EQ(treeText(tree, n), c.label) << c.what;
        EXPECT_EQ(endTexts, std::vector<std::string>{c.notified}) << c.what;
    }
    // A nonzero answer to the beginning cancels the edit.
    answer = 1;
    EXPECT_EQ(treeEditLabel(tree, n), 0u);
}

TEST_F(CommonControlsTest, ListColumnsRowsAndCells) {
    const WindowId list = createListControl(parent, 8, LVS_REPORT | LVS_OWNERDATA, {0, 0, 300, 20 + 5 * 16});
    EXPECT_EQ(listInsertColumn(list, 0, "Name", 100, 0), 0);
    EXPECT_EQ(listInsertColumn(list, 5, "Id", 40, 1), 1);
    EXPECT_EQ(listColumnCount(list), 2);
    EXPECT_EQ(listColumnTitle(list, 1), "Id");
    listSetRowCount(list, 12);
    EXPECT_EQ(listRowsPerPage(list), 5);
    EXPECT_EQ(listCellText(list, 3, 1), "r3c1");
    EXPECT_EQ(listRowImage(list, 4), 104);
    listEnsureVisible(list, 11);
    EXPECT_EQ(listTopIndex(list), 7);
    Rect r;
    ASSERT_TRUE(listRowRect(list, 8, r));
    EXPECT_EQ(r.top, 20 + 16);
    EXPECT_EQ(listHitTest(list, 10, 10), -1); // the header
    EXPECT_EQ(listHitTest(list, 10, 20 + 17), 8);
}

TEST_F(CommonControlsTest, ListKeysMoveFocusAndSelect) {
    const WindowId list = createListControl(parent, 8, LVS_REPORT | LVS_OWNERDATA, {0, 0, 300, 200});
    listSetRowCount(list, 4);
    const auto selected = [list] {
        std::vector<int> out;
        for (int r = listNextRow(list, -1, LVIS_SELECTED); r >= 0; r = listNextRow(list, r, LVIS_SELECTED))
            out.push_back(r);
        return out;
    };
    const auto key = [list](uint16_t k, bool ctrl, bool shift) {
        setKeyDown(VK_CONTROL, ctrl);
        setKeyDown(VK_SHIFT, shift);
        sendMessage(list, WM_KEYDOWN, k, 0);
        setKeyDown(VK_CONTROL, false);
        setKeyDown(VK_SHIFT, false);
    };
    struct Step {
        uint16_t key;
        bool ctrl, shift;
        int focused;
        std::vector<int> selected;
    };
    const Step steps[] = {
        {VK_HOME, false, false, 0, {}},        {VK_SPACE, true, false, 0, {0}},
        {VK_DOWN, false, false, 1, {0}},       {VK_SPACE, false, false, 1, {0, 1}},
        {VK_SPACE, true, false, 1, {0}},       {VK_END, false, true, 3, {1, 2, 3}},
        {VK_HOME, false, false, 0, {1, 2, 3}}, {VK_END, false, true, 3, {0, 1, 2, 3}},
    };
    for (const Step& s : steps) {
        key(s.key, s.ctrl, s.shift);
        EXPECT_EQ(listFocusedRow(list), s.focused) << s.key;
        EXPECT_EQ(selected(), s.selected) << s.key;
    }
    // Every key is told to the parent first.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_KEYDOWN), 8);
}

TEST_F(CommonControlsTest, ListLabelEdit) {
    const WindowId list =
        createListControl(parent, 8, LVS_REPORT | LVS_OWNERDATA | LVS_EDITLABELS, {0, 0, 300, 200});
    listSetRowCount(list, 3);
    const WindowId edit = listEditLabel(list, 2);
    ASSERT_NE(edit, 0u);
    EXPECT_EQ(editText(edit), "r2c0");
    editReplaceSelection(edit, "renamed");
    sendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(endTexts, std::vector<std::string>{"renamed"});
    EXPECT_EQ(listEditControl(list), 0u);
    answer = 1;
    EXPECT_EQ(listEditLabel(list, 1), 0u);
    setWindowStyle(list, LVS_REPORT);
    answer = 0;
    EXPECT_EQ(listEditLabel(list, 1), 0u) << "no label editing style";
}

TEST_F(CommonControlsTest, SplitterLaysOutColumnsAndReflectsNotifications) {
    const WindowId splitter = createSplitter(parent, 1, 2, kSplitterFirstPane, {0, 0, 400, 300});
    const WindowId tree = createTreeControl(splitter, splitterPaneId(0, 0), 0, {0, 0, 155, 100});
    int reflected = 0;
    setWindowProc(tree, [&reflected](const Message& m) {
        if (m.message == OCM_NOTIFY)
            ++reflected;
        return treeControlProc(m);
    });
    const WindowId list = createListControl(splitter, splitterPaneId(0, 1), 0, {0, 0, 300, 100});
    EXPECT_EQ(splitterPane(splitter, 0, 1), list);
    struct Case {
        int ideal, minimum, tree, listLeft;
        bool treeShown;
    };
    const Case cases[] = {
        {155, 0, 155, 155 + kSplitterBar, true}, {0, 0, 0, 0, false}, {10, 20, 0, 0, false}};
    for (const Case& c : cases) {
        splitterSetColumnInfo(splitter, 0, c.ideal, c.minimum);
        splitterRecalcLayout(splitter);
        int current = 0, minimum = 0;
        splitterColumnInfo(splitter, 0, current, minimum);
        EXPECT_EQ(current, c.tree);
        EXPECT_EQ(windowRect(list).left, c.listLeft);
        EXPECT_EQ(windowRect(list).right, 400);
        EXPECT_EQ(isWindowShown(tree), c.treeShown);
    }
    treeSelect(tree, treeInsert(tree, 0, "x", 1));
    EXPECT_EQ(reflected, 1);
    // The next pane skips a hidden one.
    splitterSetColumnInfo(splitter, 0, 150, 0);
    splitterRecalcLayout(splitter);
    splitterSetActivePane(splitter, 0, 0);
    splitterActivateNext(splitter);
    int column = -1;
    EXPECT_EQ(splitterActivePane(splitter, nullptr, &column), list);
    EXPECT_EQ(column, 1);
    splitterActivateNext(splitter);
    EXPECT_EQ(focusWindow(), tree);
}

TEST_F(CommonControlsTest, EditSelectionUndoAndClipboard) {
    const WindowId edit = createEditControl(parent, 3, 0, "hello world");
    editSetSelection(edit, 0, 5);
    editCut(edit);
    EXPECT_EQ(editText(edit), " world");
    std::string clip;
    ASSERT_TRUE(clipboard::getData(clipboard::CF_TEXT, clip));
    EXPECT_EQ(clip, "hello");
    EXPECT_TRUE(editCanUndo(edit));
    editUndo(edit);
    EXPECT_EQ(editText(edit), "hello world");
    editSetSelection(edit, 11, -1);
    editPaste(edit);
    EXPECT_EQ(editText(edit), "hello worldhello");
    editSetLimit(edit, 18);
    editPaste(edit);
    EXPECT_EQ(editText(edit), "hello worldhellohe");
    EXPECT_FALSE(editHasSelection(edit));
}

TEST_F(CommonControlsTest, PopupMenuChoiceGoesToTheOwner) {
    std::vector<uint32_t> commands;
    WindowSpec spec;
    spec.proc = [&commands](const Message& m) {
        if (m.message == WM_COMMAND)
            commands.push_back(static_cast<uint32_t>(m.wParam));
        return defWindowProc(m);
    };
    const WindowId owner = createWindow(spec);
    const MenuHandle menu =
        buildMenu(MenuTemplate("", 0, {MenuTemplate("Close", 40570), MenuTemplate("Rename", 40568)}));
    EXPECT_EQ(trackPopupMenu(menu, TPM_RIGHTBUTTON, 10, 20, owner), 0u);
    setPopupMenuResponder([](const PopupMenuRequest& r) { return r.items.back().id; });
    EXPECT_EQ(trackPopupMenu(menu, TPM_RIGHTBUTTON, 30, 40, owner), 40568u);
    EXPECT_EQ(commands, std::vector<uint32_t>{40568});
    ASSERT_EQ(shownPopupMenus().size(), 2u);
    EXPECT_EQ(shownPopupMenus()[1].x, 30);
}

TEST_F(CommonControlsTest, PlacementZOrderAndParents) {
    WindowSpec spec;
    spec.kind = WindowKind::MdiChild;
    spec.parent = parent;
    const WindowId a = createWindow(spec), b = createWindow(spec), c = createWindow(spec);
    EXPECT_EQ(childWindows(parent), (std::vector<WindowId>{c, b, a}));
    EXPECT_TRUE(setWindowZOrder(c, a));
    EXPECT_EQ(childWindows(parent), (std::vector<WindowId>{b, a, c}));
    EXPECT_TRUE(setWindowZOrder(a, 0));
    EXPECT_EQ(childWindows(parent), (std::vector<WindowId>{a, b, c}));
    EXPECT_FALSE(setWindowZOrder(a, parent));

    WindowPlacement p;
    p.showCmd = SW_SHOWMAXIMIZED;
    p.normal = {10, 20, 210, 220};
    p.maxX = -4;
    ASSERT_TRUE(setWindowPlacement(b, p));
    EXPECT_EQ(getWindowPlacement(b), p);
    EXPECT_EQ(showState(b), ShowState::Maximized);
    p.length = 40;
    EXPECT_FALSE(setWindowPlacement(b, p));

    EXPECT_TRUE(setParentWindow(c, b));
    EXPECT_EQ(parentWindow(c), b);
    EXPECT_FALSE(setParentWindow(b, c)) << "a window cannot go below its own child";
    int32_t x = 5, y = 6;
    clientToScreen(c, x, y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 26);
}

} // namespace
