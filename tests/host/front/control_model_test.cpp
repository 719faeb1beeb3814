// The program's side of the windows made of controls: what the front end reads of a frame with a
// splitter, its tree, its list and a rich-text window, and what the user's actions do to them.
#include "host/front/control_model.h"

#include "host/win/accel.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/rich_text.h"
#include "host/win/splitter.h"
#include "host/win/tree_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace host;
using front::ControlAction;

namespace {

class ControlModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowModel();
        resetKeyboard();
        WindowSpec main;
        main.rect = {0, 0, 800, 600};
        mainFrame = createWindow(main);
        setMainWindow(mainFrame);
        WindowSpec client;
        client.kind = WindowKind::MdiClient;
        client.parent = mainFrame;
        client.rect = {0, 0, 800, 600};
        mdiClient = createWindow(client);
        WindowSpec child;
        child.kind = WindowKind::MdiChild;
        child.parent = mdiClient;
        child.text = "Project Manager";
        child.rect = {0, 0, 500, 300};
        frame = createWindow(child);
        splitter = createSplitter(frame, 1, 2, kSplitterFirstPane, {0, 0, 500, 300});
        tree = createTreeControl(splitter, splitterPaneId(0, 0), TVS_HASBUTTONS, {0, 0, 150, 300});
        setWindowProc(tree, [this](const Message& m) -> LRESULT {
            if (m.message == OCM_NOTIFY) {
                auto* n = reinterpret_cast<TreeNotify*>(m.lParam);
                if (n->hdr.code == TVN_SELCHANGED)
                    selections.push_back(n->newNode);
                return 0;
            }
            return treeControlProc(m);
        });
        list =
            createListControl(splitter, splitterPaneId(0, 1), LVS_REPORT | LVS_OWNERDATA, {0, 0, 300, 300});
        setWindowProc(list, [this](const Message& m) -> LRESULT {
            if (m.message == OCM_NOTIFY) {
                auto* h = reinterpret_cast<NotifyHeader*>(m.lParam);
                if (h->code == LVN_GETDISPINFO) {
                    auto* info = reinterpret_cast<ListDispInfo*>(h);
                    cell = "r" + std::to_string(info->row) + "c" + std::to_string(info->column);
                    info->text = cell.c_str();
                }
                if (h->code == NM_DBLCLK)
                    opened.push_back(reinterpret_cast<ListNotify*>(h)->row);
                return 0;
            }
            return listControlProc(m);
        });
        splitterSetColumnInfo(splitter, 0, 150, 10);
        splitterRecalcLayout(splitter);
        listInsertColumn(list, 0, "Name", 80, 0);
        listInsertColumn(list, 1, "Caf\xE9", 60, 1);
        listSetRowCount(list, 5);
        top = treeInsert(tree, 0, "Worksheet 1", 1);
        columns = treeInsert(tree, top, "Columns", 2);
        pad = treeInsert(tree, 0, "Report Pad", 3);
    }
    void TearDown() override {
        resetWindowModel();
        resetKeyboard();
    }

    void act(ControlAction::Kind kind, WindowId window, int32_t item, int32_t value = 0,
             std::string text = {}, bool shift = false, bool control = false) {
        ControlAction action;
        action.kind = kind;
        action.window = window;
        action.item = item;
        action.value = value;
        action.text = std::move(text);
        action.shift = shift;
        action.control = control;
        model.act(action);
    }

    int inputs = 0;
    RichTextControl rich;
    WindowId richWindow = 0;
    front::ControlModel model{[this] { ++inputs; },
                              [this](WindowId w) { return w == richWindow && w != 0 ? &rich : nullptr; }};
    WindowId mainFrame = 0, mdiClient = 0, frame = 0, splitter = 0, tree = 0, list = 0;
    TreeNode top = 0, columns = 0, pad = 0;
    std::vector<TreeNode> selections;
    std::vector<int> opened;
    std::string cell;
};

TEST_F(ControlModelTest, TheFrameWithASplitterIsShownWithItsPanes) {
    const auto windows = model.controlWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].window, frame);
    EXPECT_EQ(windows[0].title, "Project Manager");
    ASSERT_EQ(windows[0].panes.size(), 2u);
    EXPECT_EQ(windows[0].panes[0].kind, front::PaneSpec::Tree);
    EXPECT_EQ(windows[0].panes[0].window, tree);
    EXPECT_EQ(windows[0].panes[0].width, 150);
    EXPECT_EQ(windows[0].panes[1].kind, front::PaneSpec::List);
    EXPECT_EQ(windows[0].panes[1].window, list);

    // A hidden frame is not shown; a frame without a splitter is not one of these windows.
    showWindow(frame, false);
    EXPECT_TRUE(model.controlWindows().empty());
}

TEST_F(ControlModelTest, ARichTextWindowInsideAPaneIsThePane) {
    // The report's view moves into the right-hand pane in place of the list.
    splitterDeletePane(splitter, 0, 1);
    WindowSpec pane;
    pane.kind = WindowKind::View;
    pane.parent = splitter;
    pane.controlId = splitterPaneId(0, 1);
    const WindowId holder = createWindow(pane);
    pane.parent = holder;
    pane.controlId = 1;
    richWindow = createWindow(pane);
    const auto windows = model.controlWindows();
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(windows[0].panes.size(), 2u);
    EXPECT_EQ(windows[0].panes[1].kind, front::PaneSpec::RichText);
    EXPECT_EQ(windows[0].panes[1].window, richWindow);
}

TEST_F(ControlModelTest, TreeNodesComeInOrderAndTheUsersActionsNotifyTheParent) {
    front::TreeSpec spec = model.tree(tree);
    ASSERT_EQ(spec.items.size(), 3u);
    EXPECT_EQ(spec.items[0].text, "Worksheet 1");
    EXPECT_TRUE(spec.items[0].hasChildren);
    EXPECT_FALSE(spec.items[0].expanded);
    EXPECT_EQ(spec.items[1].text, "Columns");
    EXPECT_EQ(spec.items[1].parent, top);
    EXPECT_EQ(spec.items[2].text, "Report Pad");
    EXPECT_EQ(spec.caret, 0u);

    act(ControlAction::TreeSelect, tree, static_cast<int32_t>(columns));
    act(ControlAction::TreeExpand, tree, static_cast<int32_t>(top), 1);
    spec = model.tree(tree);
    EXPECT_EQ(spec.caret, columns);
    EXPECT_TRUE(spec.items[0].expanded);
    EXPECT_EQ(selections, std::vector<TreeNode>{columns});
    EXPECT_EQ(inputs, 2);
    // A node the tree does not have changes nothing.
    act(ControlAction::TreeSelect, tree, 999);
    EXPECT_EQ(model.tree(tree).caret, columns);
    // Another window than a tree is not acted on as one.
    EXPECT_TRUE(model.tree(list).items.empty());
}

TEST_F(ControlModelTest, ListColumnsRowsAndClicks) {
    front::ListSpec spec = model.list(list);
    ASSERT_EQ(spec.columns.size(), 2u);
    EXPECT_EQ(spec.columns[0].title, "Name");
    EXPECT_EQ(spec.columns[1].title, "Caf\xC3\xA9"); // Windows-1252 becomes UTF-8
    EXPECT_EQ(spec.columns[1].width, 60);
    EXPECT_EQ(spec.rows, 5);
    EXPECT_EQ(model.listRow(list, 2), (std::vector<std::string>{"r2c0", "r2c1"}));
    EXPECT_TRUE(model.listRow(list, 5).empty());
    EXPECT_TRUE(model.listRow(list, -1).empty());

    struct Click {
        int row;
        bool shift, control;
        std::vector<int32_t> selected;
        int32_t focused;
    };
    const Click clicks[] = {
        {1, false, false, {1}, 1},      {3, true, false, {1, 2, 3}, 3}, {0, false, true, {0, 1, 2, 3}, 0},
        {2, false, true, {0, 1, 3}, 2}, {4, false, false, {4}, 4},      {-1, false, false, {}, 4},
    };
    for (const Click& click : clicks) {
        act(ControlAction::ListClick, list, click.row, 0, {}, click.shift, click.control);
        spec = model.list(list);
        EXPECT_EQ(spec.selected, click.selected) << "row " << click.row;
        EXPECT_EQ(spec.focused, click.focused) << "row " << click.row;
    }
    // A single-selection list ignores Shift and Ctrl.
    setWindowStyle(list, windowStyle(list) | LVS_SINGLESEL);
    act(ControlAction::ListClick, list, 1, 0, {}, false, false);
    act(ControlAction::ListClick, list, 3, 0, {}, true, false);
    EXPECT_EQ(model.list(list).selected, std::vector<int32_t>{3});

    act(ControlAction::ListDoubleClick, list, 2);
    act(ControlAction::ListDoubleClick, list, 7); // past the rows: nothing
    EXPECT_EQ(opened, std::vector<int>{2});
    act(ControlAction::ListColumnWidth, list, 0, 120);
    EXPECT_EQ(listColumnWidth(list, 0), 120);
}

TEST_F(ControlModelTest, RichTextFormatsAndTyping) {
    richWindow = list; // any window stands for the rich-text window here
    RichDocument doc;
    doc.paragraphs[0].runs.push_back({"Bold ", {}, nullptr});
    doc.paragraphs[0].runs[0].format.bold = true;
    doc.paragraphs[0].runs[0].format.height = 300;
    doc.paragraphs[0].runs[0].format.face = "Arial";
    doc.paragraphs[0].runs.push_back({"red", {}, nullptr});
    doc.paragraphs[0].runs[1].format.colour = 0x0000FF;
    RichParagraph second;
    second.format.align = RichAlign::Centre;
    second.runs.push_back({"", {}, std::make_shared<RichPicture>()});
    doc.paragraphs.push_back(second);
    rich.setDocument(doc);

    front::RichTextSpec spec = model.richText(list);
    ASSERT_EQ(spec.paragraphs.size(), 2u);
    ASSERT_EQ(spec.paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(spec.paragraphs[0].runs[0].text, "Bold ");
    EXPECT_EQ(spec.paragraphs[0].runs[0].face, "Arial");
    EXPECT_EQ(spec.paragraphs[0].runs[0].pointTenths, 150);
    EXPECT_TRUE(spec.paragraphs[0].runs[0].bold);
    EXPECT_EQ(spec.paragraphs[0].runs[1].colour, 0x0000FFu);
    EXPECT_EQ(spec.paragraphs[0].runs[0].colour, kAutoColour);
    EXPECT_EQ(spec.paragraphs[1].align, 1);
    ASSERT_EQ(spec.paragraphs[1].runs.size(), 1u);
    EXPECT_TRUE(spec.paragraphs[1].runs[0].picture);

    // Typing at a selection replaces it; Backspace and Delete take a character, or the selection.
    struct Step {
        ControlAction::Kind kind;
        int32_t item, value;
        std::string text;
        std::string after;
    };
    const Step steps[] = {
        {ControlAction::RichTextSelect, 5, 8, {}, "Bold red\r\x01"},
        {ControlAction::RichTextType, 0, 0, "blue", "Bold blue\r\x01"},
        {ControlAction::RichTextErase, 0, 0, {}, "Bold blu\r\x01"},
        {ControlAction::RichTextSelect, 0, 0, {}, "Bold blu\r\x01"},
        {ControlAction::RichTextErase, 0, 0, {}, "Bold blu\r\x01"}, // Backspace at the start
        {ControlAction::RichTextErase, 0, 1, {}, "old blu\r\x01"},
        {ControlAction::RichTextType, 0, 0, "\xC3\xA9\r", "\xE9\rold blu\r\x01"},
        {ControlAction::RichTextSelect, 100, 100, {}, "\xE9\rold blu\r\x01"}, // cut to the end
        {ControlAction::RichTextErase, 0, 1, {}, "\xE9\rold blu\r\x01"},      // Delete at the end
        {ControlAction::RichTextSelect, 4, 0, {}, "\xE9\rold blu\r\x01"},
        {ControlAction::RichTextErase, 0, 1, {}, "d blu\r\x01"},
    };
    for (const Step& step : steps) {
        act(step.kind, list, step.item, step.value, step.text);
        EXPECT_EQ(rich.text(), step.after) << "after " << step.item << " " << step.value << " " << step.text;
    }
    spec = model.richText(list);
    EXPECT_EQ(spec.selectionStart, 0);
    EXPECT_EQ(spec.changes, rich.changeCount());
    EXPECT_TRUE(rich.canUndo());
    // Without a rich-text control behind it the window shows nothing and takes nothing.
    EXPECT_TRUE(model.richText(tree).paragraphs.empty());
    act(ControlAction::RichTextType, tree, 0, 0, "x");
    EXPECT_EQ(rich.text(), "d blu\r\x01");
}

TEST_F(ControlModelTest, KeysGoToTheControlsWithTheModifiersHeld) {
    // Down moves the tree's caret through the visible nodes and tells the parent.
    act(ControlAction::TreeSelect, tree, static_cast<int32_t>(top));
    act(ControlAction::KeyDown, tree, VK_DOWN);
    EXPECT_EQ(model.tree(tree).caret, pad); // "Columns" is hidden under the collapsed node
    EXPECT_EQ(selections.back(), pad);
    act(ControlAction::KeyDown, tree, VK_RIGHT); // no children: nothing
    act(ControlAction::KeyDown, tree, VK_UP);
    act(ControlAction::KeyDown, tree, VK_RIGHT);
    EXPECT_TRUE(model.tree(tree).items[0].expanded);

    // Shift+Down grows the list's selection from the anchor; the key state is put back after.
    act(ControlAction::ListClick, list, 1);
    act(ControlAction::KeyDown, list, VK_DOWN, 0, {}, true, false);
    act(ControlAction::KeyDown, list, VK_DOWN, 0, {}, true, false);
    EXPECT_EQ(model.list(list).selected, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(model.list(list).focused, 3);
    EXPECT_FALSE(isKeyDown(VK_SHIFT));
    // A key for a window that is no tree or list goes nowhere.
    const int before = inputs;
    act(ControlAction::KeyDown, frame, VK_DOWN);
    EXPECT_EQ(inputs, before + 1);
}

TEST_F(ControlModelTest, ADraggedBarSetsTheColumnsWidth) {
    act(ControlAction::PaneWidth, frame, 0, 220);
    EXPECT_EQ(model.controlWindows()[0].panes[0].width, 220);
    // Below the minimum the column is hidden; a column the splitter lacks changes nothing.
    act(ControlAction::PaneWidth, frame, 0, 5);
    EXPECT_EQ(model.controlWindows()[0].panes[0].width, 0);
    act(ControlAction::PaneWidth, frame, 4, 100);
    act(ControlAction::PaneWidth, tree, 0, 100);
    EXPECT_EQ(model.controlWindows()[0].panes[0].width, 0);
}

TEST_F(ControlModelTest, AnActivatedPaneBecomesTheSplittersActivePane) {
    act(ControlAction::PaneActivated, list, 0);
    EXPECT_EQ(splitterActivePane(splitter), list);
    EXPECT_EQ(focusWindow(), list);
    const auto windows = model.controlWindows();
    ASSERT_EQ(windows[0].panes.size(), 2u);
    EXPECT_FALSE(windows[0].panes[0].active);
    EXPECT_TRUE(windows[0].panes[1].active);
}

} // namespace

TEST_F(ControlModelTest, LabelEditsOpenEndAndCancelThroughTheModel) {
    // The parent allows every edit and keeps every label; what it heard is recorded.
    std::vector<std::string> ended;
    setWindowProc(tree, [&ended](const Message& m) -> LRESULT {
        if (m.message == OCM_NOTIFY) {
            auto* n = reinterpret_cast<TreeNotify*>(m.lParam);
            if (n->hdr.code == TVN_ENDLABELEDIT) {
                ended.push_back(n->text != nullptr ? n->text : "(cancelled)");
                return 1;
            }
            return 0;
        }
        return treeControlProc(m);
    });
    setWindowStyle(tree, windowStyle(tree) | TVS_EDITLABELS);
    EXPECT_FALSE(model.labelEdit(tree).open);

    act(ControlAction::LabelEditBegin, tree, static_cast<int32_t>(columns));
    front::LabelEditSpec edit = model.labelEdit(tree);
    ASSERT_TRUE(edit.open);
    EXPECT_EQ(edit.item, static_cast<int32_t>(columns));
    EXPECT_EQ(edit.text, "Columns");

    // Enter: the new label (UTF-8 in, the control's code page kept) goes to the parent.
    act(ControlAction::LabelEditEnd, tree, static_cast<int32_t>(columns), 0, "Caf\xC3\xA9s");
    EXPECT_FALSE(model.labelEdit(tree).open);
    EXPECT_EQ(treeText(tree, columns), "Caf\xE9s");

    // Escape: the parent hears of a cancelled edit and the label stays.
    act(ControlAction::LabelEditBegin, tree, static_cast<int32_t>(pad));
    act(ControlAction::LabelEditEnd, tree, static_cast<int32_t>(pad), 1, "Other");
    EXPECT_EQ(treeText(tree, pad), "Report Pad");

    // A label the code page cannot hold is not taken: the edit ends as cancelled, with a beep.
    act(ControlAction::LabelEditBegin, tree, static_cast<int32_t>(pad));
    act(ControlAction::LabelEditEnd, tree, static_cast<int32_t>(pad), 0, "\xE4\xB8\xAD");
    EXPECT_EQ(treeText(tree, pad), "Report Pad");
    EXPECT_EQ(ended, (std::vector<std::string>{"Caf\xE9s", "(cancelled)", "(cancelled)"}));

    // An end with no edit open does nothing.
    act(ControlAction::LabelEditEnd, tree, 0, 0, "x");
    EXPECT_EQ(ended.size(), 3u);

    // The list's edit is of the focused row.
    setWindowStyle(list, windowStyle(list) | LVS_EDITLABELS);
    act(ControlAction::ListClick, list, 2);
    act(ControlAction::LabelEditBegin, list, 2);
    edit = model.labelEdit(list);
    ASSERT_TRUE(edit.open);
    EXPECT_EQ(edit.item, 2);
    EXPECT_EQ(edit.text, "r2c0");
    act(ControlAction::LabelEditEnd, list, 2, 1);
    EXPECT_FALSE(model.labelEdit(list).open);
}

TEST_F(ControlModelTest, AnEditTheProgramEndsEndsWithWhatWasTyped) {
    // A save commits the open label edits itself: the label is what the user had typed by then
    // (a character the labels cannot hold leaves the text typed before it).
    std::vector<std::string> ended;
    setWindowProc(tree, [&ended](const Message& m) -> LRESULT {
        if (m.message == OCM_NOTIFY) {
            auto* n = reinterpret_cast<TreeNotify*>(m.lParam);
            if (n->hdr.code == TVN_ENDLABELEDIT) {
                ended.push_back(n->text != nullptr ? n->text : "(cancelled)");
                return 1;
            }
            return 0;
        }
        return treeControlProc(m);
    });
    setWindowStyle(tree, windowStyle(tree) | TVS_EDITLABELS);
    act(ControlAction::LabelEditBegin, tree, static_cast<int32_t>(pad));
    act(ControlAction::LabelEditText, tree, static_cast<int32_t>(pad), 0, "Plan");
    act(ControlAction::LabelEditText, tree, static_cast<int32_t>(pad), 0, "Plan B");
    act(ControlAction::LabelEditText, tree, static_cast<int32_t>(pad), 0, "Plan B\xE4\xB8\xAD");
    EXPECT_EQ(model.labelEdit(tree).text, "Plan B");
    treeEndLabelEdit(tree, false);
    EXPECT_EQ(ended, std::vector<std::string>{"Plan B"});
    EXPECT_EQ(treeText(tree, pad), "Plan B");
    // With no edit open the text goes nowhere.
    act(ControlAction::LabelEditText, tree, static_cast<int32_t>(pad), 0, "Other");
    EXPECT_EQ(treeText(tree, pad), "Plan B");
}

TEST_F(ControlModelTest, RightClicksAndTheMenuKeySendTheContextMenuMessage) {
    struct Menu {
        WindowId window;
        int32_t x, y;
        TreeNode highlighted;
    };
    std::vector<Menu> menus;
    auto record = [this, &menus](WindowId window, const Message& m) {
        menus.push_back({window, static_cast<int16_t>(m.lParam & 0xFFFF),
                         static_cast<int16_t>((m.lParam >> 16) & 0xFFFF), treeDropHighlight(tree)});
    };
    setWindowProc(tree, [record, this](const Message& m) -> LRESULT {
        if (m.message == WM_CONTEXTMENU) {
            record(tree, m);
            return 0;
        }
        return m.message == OCM_NOTIFY ? 0 : treeControlProc(m);
    });
    setWindowProc(list, [record, this](const Message& m) -> LRESULT {
        if (m.message == WM_CONTEXTMENU) {
            record(list, m);
            return 0;
        }
        if (m.message == OCM_NOTIFY) {
            auto* h = reinterpret_cast<NotifyHeader*>(m.lParam);
            if (h->code == LVN_GETDISPINFO)
                reinterpret_cast<ListDispInfo*>(h)->text = "";
            return 0;
        }
        return listControlProc(m);
    });
    treeSelect(tree, top);

    // A right click on a node that is not the caret: the point hits that node, which is
    // highlighted while the menu is asked for and not afterwards.
    act(ControlAction::ContextMenu, tree, static_cast<int32_t>(pad));
    ASSERT_EQ(menus.size(), 1u);
    int32_t x = menus[0].x, y = menus[0].y;
    screenToClient(tree, x, y);
    EXPECT_EQ(treeHitTest(tree, x, y), pad);
    EXPECT_EQ(menus[0].highlighted, pad);
    EXPECT_EQ(treeDropHighlight(tree), 0u);
    // The menu key: no point. A right click beside the nodes: nothing.
    act(ControlAction::ContextMenu, tree, 0, 1);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1].x, -1);
    EXPECT_EQ(menus[1].y, -1);
    act(ControlAction::ContextMenu, tree, 0);
    EXPECT_EQ(menus.size(), 2u);

    // A right click on a row selects it first; one below the rows hits no row.
    act(ControlAction::ContextMenu, list, 3);
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(listNextRow(list, -1, LVIS_SELECTED), 3);
    x = menus[2].x, y = menus[2].y;
    screenToClient(list, x, y);
    EXPECT_EQ(listHitTest(list, x, y), 3);
    act(ControlAction::ContextMenu, list, -1);
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_GT(menus[3].x, 0);
    x = menus[3].x, y = menus[3].y;
    screenToClient(list, x, y);
    EXPECT_EQ(listHitTest(list, x, y), -1);
    EXPECT_EQ(inputs, 5);
}

TEST_F(ControlModelTest, NodeAndRowImages) {
    treeSetItemImage(tree, top, 2, 3);
    const front::TreeSpec spec = model.tree(tree);
    ASSERT_EQ(spec.items.size(), 3u);
    EXPECT_EQ(spec.items[0].image, 2);
    EXPECT_EQ(spec.items[0].selectedImage, 3);
    // A node inserted without images has none.
    EXPECT_EQ(spec.items[1].image, -1);

    setWindowProc(list, [](const Message& m) -> LRESULT {
        if (m.message == OCM_NOTIFY) {
            auto* info = reinterpret_cast<ListDispInfo*>(m.lParam);
            if (info->hdr.code == LVN_GETDISPINFO && (info->mask & LVIF_IMAGE))
                info->image = info->row == 1 ? 8 : -1;
            return 0;
        }
        return listControlProc(m);
    });
    EXPECT_EQ(model.listRowImage(list, 1), 8);
    EXPECT_EQ(model.listRowImage(list, 0), -1);
    EXPECT_EQ(model.listRowImage(list, 9), -1); // past the rows
}

TEST_F(ControlModelTest, FormsAndTextPanesShowTheirFieldsAndStoreOnLeaving) {
    // A form in the right-hand pane: a caption, a value label and an edit field.
    splitterDeletePane(splitter, 0, 1);
    WindowSpec pane;
    pane.kind = WindowKind::View;
    pane.parent = splitter;
    pane.controlId = splitterPaneId(0, 1);
    const WindowId form = createWindow(pane);
    WindowSpec label;
    label.kind = WindowKind::Control;
    label.parent = form;
    label.className = "Static";
    label.text = "&Creator:";
    createWindow(label);
    const WindowId field = createEditControl(form, 5195, ES_AUTOHSCROLL, "Ann");
    std::vector<std::string> stored;
    setWindowProc(field, [field, &stored](const Message& m) -> LRESULT {
        if (m.message == WM_KILLFOCUS)
            stored.push_back(editText(field));
        return defWindowProc(m);
    });
    auto windows = model.controlWindows();
    ASSERT_EQ(windows[0].panes.size(), 2u);
    EXPECT_EQ(windows[0].panes[1].kind, front::PaneSpec::Form);
    std::vector<front::FieldSpec> fields = model.fields(form);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_FALSE(fields[0].edit);
    EXPECT_EQ(fields[0].text, "&Creator:");
    EXPECT_TRUE(fields[1].edit);
    EXPECT_EQ(fields[1].id, 5195u);
    EXPECT_EQ(fields[1].text, "Ann");

    // Typing keeps the text; leaving the field is its loss of the focus, where the form stores it.
    act(ControlAction::FieldText, field, 0, 0, "Bo");
    EXPECT_EQ(editText(field), "Bo");
    EXPECT_TRUE(stored.empty());
    setFocus(field);
    act(ControlAction::FieldText, field, 0, 1, "Jos\xC3\xA9");
    EXPECT_EQ(stored, std::vector<std::string>{"Jos\xE9"});
    EXPECT_EQ(model.fields(form)[1].text, "Jos\xC3\xA9");
    act(ControlAction::FieldText, field, 0, 1, "Jos\xC3\xA9");
    EXPECT_EQ(stored.size(), 2u);
    // A character the field cannot hold: the text stays (the form still hears of the leaving).
    act(ControlAction::FieldText, field, 0, 1, "\xE4\xB8\xAD");
    EXPECT_EQ(editText(field), "Jos\xE9");
    // A read-only field takes nothing.
    setWindowStyle(field, windowStyle(field) | ES_READONLY);
    act(ControlAction::FieldText, field, 0, 1, "Zed");
    EXPECT_EQ(editText(field), "Jos\xE9");

    // A text pane is one edit control, with its margin.
    splitterDeletePane(splitter, 0, 1);
    const WindowId text =
        createEditControl(splitter, splitterPaneId(0, 1), ES_MULTILINE | ES_READONLY, "Design\r\nRuns: 8");
    editSetMargins(text, 5, 0);
    windows = model.controlWindows();
    EXPECT_EQ(windows[0].panes[1].kind, front::PaneSpec::Text);
    fields = model.fields(text);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_TRUE(fields[0].multiLine);
    EXPECT_EQ(fields[0].text, "Design\r\nRuns: 8");
    EXPECT_EQ(fields[0].leftMargin, 5);
}

TEST_F(ControlModelTest, PicturesAreFoundByPositionWithTheirScreenSize) {
    richWindow = list;
    RichPicture sized;
    sized.kind = RichPicture::Png;
    sized.width = 40;
    sized.height = 30;
    sized.goalWidth = 1440; // one inch: 96 pixels
    sized.goalHeight = 720;
    sized.bytes = "PNGDATA";
    RichPicture plain;
    plain.kind = RichPicture::Wmf;
    plain.width = 20;
    plain.height = 10;
    RichDocument doc;
    doc.paragraphs[0].runs.push_back({"ab", {}, nullptr});
    doc.paragraphs[0].runs.push_back({"", {}, std::make_shared<RichPicture>(sized)});
    RichParagraph second;
    second.runs.push_back({"", {}, std::make_shared<RichPicture>(plain)});
    doc.paragraphs.push_back(second);
    rich.setDocument(doc);

    const front::RichTextSpec spec = model.richText(list);
    ASSERT_EQ(spec.paragraphs.size(), 2u);
    EXPECT_EQ(spec.paragraphs[0].runs[1].pictureWidth, 96);
    EXPECT_EQ(spec.paragraphs[0].runs[1].pictureHeight, 48);
    EXPECT_EQ(spec.paragraphs[1].runs[0].pictureWidth, 20);
    EXPECT_EQ(spec.paragraphs[1].runs[0].pictureHeight, 10);

    // "ab" takes 0 and 1, the first picture 2, the paragraph mark 3, the second picture 4.
    front::PictureSpec picture;
    ASSERT_TRUE(model.richPicture(list, 2, picture));
    EXPECT_EQ(picture.kind, front::PictureSpec::Png);
    EXPECT_EQ(picture.bytes, "PNGDATA");
    EXPECT_EQ(picture.width, 96);
    ASSERT_TRUE(model.richPicture(list, 4, picture));
    EXPECT_EQ(picture.kind, front::PictureSpec::Wmf);
    for (int32_t position : {-1, 0, 1, 3, 5})
        EXPECT_FALSE(model.richPicture(list, position, picture)) << position;
}
