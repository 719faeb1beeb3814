// The Columns, Constants and Matrices folders of a worksheet in the project manager's list pane:
// which variables are rows and what their cells say, the sorts and hidden columns, the commands'
// states, renaming in place, the column dialogs run from the rows, Go To Column, and the refill
// after the worksheet changed (one per repaint). All on the window model without a display.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_tree.h"
#include "host/app/cmd_target.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/display_format.h"
#include "worksheet/time_pattern.h"
#include "worksheet/variable.h"
#include "worksheet/window/column_dialogs.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_print.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace host;

namespace {

using Row = std::vector<std::string>;

class ProjManVariableListTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            openStringTable(std::string(folder) + "/KSX13.STR");
        mResetEngineState();
        resetWindowModel();
        setBeepResponder([this](uint32_t type) { beeps.push_back(type); });
        setMessageBoxResponder([this](const MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return IDOK;
        });
        WindowSpec main;
        main.rect = {0, 0, 1000, 800};
        setMainWindow(createWindow(main));
        WindowSpec client;
        client.kind = WindowKind::MdiClient;
        client.parent = mainWindow();
        client.rect = {0, 0, 1000, 700};
        const WindowId clientWnd = createWindow(client);
        WindowSpec frame;
        frame.kind = WindowKind::MdiChild;
        frame.parent = clientWnd;
        frame.rect = {20, 30, 620, 430};
        frameWnd = createWindow(frame);
        mProjManTree();
        mProjManSetExists(true);
        ASSERT_NE(mCreateProjManFrame(frameWnd), nullptr);
        mSetProjManCommandAllowedHook([this] { return allowed; });

        sheet = mFindWorksheet(mCreateDeditWindow());
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(mGetCurrentWorksheet(), sheet);
        const auto column = [this](INT4 n) { return sheet->mGetVariable(n, COLUMN_VARIABLE); };
        // C1 "Beta": numbers with one missing; C2 unnamed text with a two-line description; C3
        // created but empty; C4 "Alpha" in a date/time format; C5 unnamed, hidden.
        const double c1[] = {1, kMissingValue, 3};
        column(1)->cmVarData.mSetNumericValues(3, 1, c1, true);
        column(1)->mSetFormatKind(CLASS_FIXED);
        column(1)->mSetLabel("Beta", false, false, false, false);
        const CmString texts[] = {"a", "b"};
        column(2)->cmVarData.mSetTextValues(2, 1, texts, 4, true);
        column(2)->mSetFormatKind(CLASS_TEXT);
        column(2)->mSetDescription("two\tlines");
        column(3);
        const double c4[] = {40000};
        column(4)->cmVarData.mSetNumericValues(1, 1, c4, true);
        column(4)->mSetFormatKind(CLASS_DATETIME);
        column(4)->mSetLabel("Alpha", false, false, false, false);
        const double c5[] = {5, 6};
        column(5)->cmVarData.mSetNumericValues(2, 1, c5, true);
        column(5)->mSetFormatKind(CLASS_FIXED);
        sheet->mSetVarHidden(COLUMN_VARIABLE, 5, true);
        // K1 0.5, K2 missing, K3 never set, K4 text, K5 named without a value.
        const auto constant = [this](INT4 n) { return sheet->mGetVariable(n, CONSTANT_VARIABLE); };
        constant(1)->cmVarData.mSetNumeric(1, 1, 0.5, true);
        constant(2)->cmVarData.mSetNumeric(1, 1, kMissingValue, true);
        constant(3);
        constant(4)->cmVarData.mSetText(1, 1, CmString("maybe"), true);
        constant(5)->mSetLabel("Rate", false, false, false, false);
        const double cells[] = {1, 2, 3, 4, 5, 6};
        sheet->mGetVariable(2, MATRIX_VARIABLE)->cmVarData.mSetNumericValues(2, 3, cells, true);
        root().mGetWorksheets()->mSynchronize();
        item = root().mGetWorksheets()->mFindItem(sheet->mGetOwner());
        ASSERT_NE(item, nullptr);
    }
    void TearDown() override {
        setDialogResponder(nullptr);
        mSetProjManCommandAllowedHook(nullptr);
        mResetEngineState();
        setBeepResponder(nullptr);
        setMessageBoxResponder(nullptr);
        resetWindowModel();
    }

    static CmProjManRoot& root() { return *mProjManTree().mGetRoot(); }
    static CmProjManListView& pane() { return *mProjManFrame()->mGetListPane(); }
    static UINT4 list() { return pane().mGetControl(); }
    // Selects the folder and gives its rows' cells.
    static std::vector<Row> rowsOf(CmProjManVariableFolder* folder) {
        folder->mSelect();
        return cells();
    }
    static std::vector<Row> cells() {
        std::vector<Row> rows;
        for (int r = 0; r < listRowCount(list()); ++r) {
            Row row;
            for (int c = 0; c < listColumnCount(list()); ++c)
                row.push_back(listCellText(list(), r, c));
            rows.push_back(row);
        }
        return rows;
    }
    // Selects exactly the rows, the first of them focused.
    static void selectRows(const std::vector<int>& rows) {
        listSetRowState(list(), -1, LVIS_SELECTED | LVIS_FOCUSED, 0);
        for (const int r : rows)
            listSetRowState(list(), r, LVIS_SELECTED, LVIS_SELECTED);
        if (!rows.empty())
            listSetRowState(list(), rows.front(), LVIS_FOCUSED, LVIS_FOCUSED);
    }
    static app::CommandUI update(UINT4 id) {
        app::CommandUI ui;
        ui.id = id;
        pane().mOnUpdateCommand(id, ui);
        return ui;
    }
    // The next dialog gets the texts typed and the radio buttons checked, then OK.
    static void answer(std::vector<std::pair<UINT4, std::string>> texts, std::vector<UINT4> checks = {}) {
        setDialogResponder([texts, checks](WindowId d) {
            for (const auto& t : texts)
                setWindowText(childById(d, t.first), t.second);
            for (const UINT4 id : checks)
                setCheck(d, id, true);
            clickButton(d, IDOK);
        });
    }

    WindowId frameWnd = 0;
    CmWorksheet* sheet = nullptr;
    CmProjManWorksheet* item = nullptr;
    bool allowed = true;
    std::vector<uint32_t> beeps;
    std::vector<std::string> boxes;
};

// Rows and cells of each folder, by number and by name, with hidden columns shown and not.
TEST_F(ProjManVariableListTest, RowsCellsSortsAndHiddenColumns) {
    const Row c1 = {"Beta", "C1", "3", "1", "N", ""};
    const Row c2 = {"*** Unnamed ***", "C2", "2", "0", "T", "two lines"};
    const Row c4 = {"Alpha", "C4", "1", "0", "D", ""};
    const Row c5 = {"*** Unnamed ***", "C5", "2", "0", "N", ""};
    EXPECT_EQ(rowsOf(item->mGetColumns()), (std::vector<Row>{c1, c2, c4, c5}));
    EXPECT_EQ(listColumnTitle(list(), 3), "Missing");
    EXPECT_EQ(listColumnWidth(list(), 0), mWidthToPixels(150));
    EXPECT_EQ(listRowState(list(), 0) & LVIS_SELECTED, static_cast<uint32_t>(LVIS_SELECTED))
        << "first row selected";

    struct Case {
        UINT4 command;
        std::vector<Row> rows;
        bool byName, showHidden;
    };
    const Case cases[] = {
        {40632, {c2, c5, c4, c1}, true, true}, // by name: the unnamed first, equal names by number
        {40572, {c2, c4, c1}, true, false},    // hidden columns left out
        {40631, {c1, c2, c4}, false, false},   // by number again
        {40572, {c1, c2, c4, c5}, false, true},
    };
    for (const Case& c : cases) {
        pane().mOnCommand(c.command);
        EXPECT_EQ(cells(), c.rows) << c.command;
        EXPECT_EQ(update(40632).check, c.byName ? 1 : 0) << c.command;
        EXPECT_EQ(update(40631).check, c.byName ? 0 : 1) << c.command;
        EXPECT_TRUE(update(40631).radio);
        EXPECT_EQ(update(40572).check, c.showHidden ? 1 : 0) << c.command;
    }

    EXPECT_EQ(rowsOf(item->mGetConstants()), (std::vector<Row>{{"*** Unnamed ***", "K1", "0.5", ""},
                                                               {"*** Unnamed ***", "K2", "*", ""},
                                                               {"*** Unnamed ***", "K4", "maybe", ""},
                                                               {"Rate", "K5", "", ""}}));
    EXPECT_EQ(rowsOf(item->mGetMatrices()), (std::vector<Row>{{"*** Unnamed ***", "M2", "2", "3", ""}}));
    // The sort of one kind leaves the others alone.
    pane().mOnCommand(40632);
    EXPECT_TRUE(mProjManKinds().matricesSortByName);
    EXPECT_FALSE(mProjManKinds().columnsSortByName);
    // Leaving the list keeps its column widths.
    item->mGetColumns()->mSelect();
    listSetColumnWidth(list(), 5, 350);
    item->mGetConstants()->mSelect();
    EXPECT_EQ(mProjManKinds().columns.widths[5], mPixelsToWidth(350));
    EXPECT_EQ(item->mGetColumns()->mGetRowOrder(), nullptr);
}

// What each command of the rows may do now: by the selection, the columns' formats and whether
// a session command may run.
TEST_F(ProjManVariableListTest, CommandStates) {
    rowsOf(item->mGetColumns()); // rows C1 C2 C4 C5
    struct Case {
        std::vector<int> rows;
        bool allowed;
        UINT4 command;
        bool enabled;
    };
    const Case cases[] = {
        {{0}, true, 40555, true},                                // Numeric: C1 is numeric
        {{0}, true, 40556, false},                               // Text
        {{1}, true, 40556, true},                                // Text on the text column
        {{1}, true, 40554, true},                                // Value order as Text
        {{0}, true, 40554, false},                               //
        {{2}, true, 40557, true},                                // Date/Time on the date/time column
        {{0, 1}, true, 40555, false},                            // a text column among them
        {{0, 3}, true, 40555, true},                             // both numeric
        {{0, 3}, false, 40555, false}, {{0}, true, 40663, true}, // Go To: one row
        {{0, 3}, true, 40663, false},  {{0}, false, 40663, true},
        {{0}, true, 40551, true}, // Rename: one row while commands may run
        {{0, 3}, true, 40551, false},  {{0}, false, 40551, false},
        {{0}, true, 40552, true}, // Description and Width follow the session
        {{0}, false, 40552, false},    {{0}, false, 40594, false},
        {{0}, true, 40594, true},      {{0}, true, 40593, false}, // Delete, Copy, Lucidora: not for variables
        {{0}, true, 40562, false},     {{0}, true, 40638, false},
    };
    for (const Case& c : cases) {
        allowed = c.allowed;
        selectRows(c.rows);
        EXPECT_EQ(update(c.command).enabled, c.enabled)
            << c.command << " rows " << c.rows.size() << " allowed " << c.allowed;
    }
    allowed = true;
    const app::CommandUI print = update(41020);
    EXPECT_EQ(print.text.value_or(""), "&Print Columns...\tCtrl+P");
    EXPECT_TRUE(print.enabled);
    // The printing of the folder's worksheet.
    static INT4 printed;
    printed = 0;
    mSetPrintWorksheetHook([] {
        ++printed;
        return true;
    });
    pane().mOnCommand(41020);
    EXPECT_EQ(printed, 1);
    mSetPrintWorksheetHook(nullptr);
    // Enter on no row beeps; activation waits for the session.
    selectRows({});
    beeps.clear();
    sendMessage(list(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(beeps.size(), 1u);
}

// Renaming a variable in its row: the editor takes 31 characters and starts empty for an unnamed
// variable; the worksheet's name check decides; a refused name leaves the row.
TEST_F(ProjManVariableListTest, RenameInPlace) {
    rowsOf(item->mGetColumns());
    struct Case {
        int row;
        bool allowed;
        std::string typed;
        bool opens;
        std::string startText, name;
    };
    const Case cases[] = {
        {0, false, "Gamma", false, "", "Beta"},
        {0, true, "Alpha", true, "Beta", "Beta"}, // taken by C4
        {0, true, "Gamma", true, "Beta", "Gamma"},
        {1, true, "Delta", true, "", "Delta"},
        {2, true, std::string(40, 'x'), true, "Alpha", std::string(31, 'x')},
    };
    for (const Case& c : cases) {
        allowed = c.allowed;
        beeps.clear();
        boxes.clear();
        selectRows({c.row});
        pane().mOnCommand(kCmdListRename);
        const WindowId edit = listEditControl(list());
        ASSERT_EQ(edit != 0, c.opens) << c.typed;
        EXPECT_EQ(beeps.size(), c.opens ? 0u : 1u);
        if (edit != 0) {
            EXPECT_EQ(windowTitle(edit), c.startText);
            editSetText(edit, c.typed);
            listEndLabelEdit(list(), false);
        }
        EXPECT_EQ(listCellText(list(), c.row, 0), c.name) << c.typed;
    }
    // Constants are renamed the same way.
    rowsOf(item->mGetConstants());
    selectRows({0});
    pane().mOnCommand(kCmdListRename);
    ASSERT_NE(listEditControl(list()), 0u);
    editSetText(listEditControl(list()), "Start");
    listEndLabelEdit(list(), false);
    EXPECT_EQ(sheet->mGetVarName(CONSTANT_VARIABLE, 1, false).str(), "Start");
}

// Each column dialog run from the rows, scripted once: OK gives the setting to every selected
// column; a refused entry keeps the dialog open; Cancel changes nothing.
TEST_F(ProjManVariableListTest, ColumnDialogs) {
    rowsOf(item->mGetColumns()); // C1 C2 C4 C5
    const auto format = [this](INT4 n) { return sheet->mFindVariable(n, COLUMN_VARIABLE)->mGetFormat(); };

    selectRows({0, 3});
    answer({{kColDlgDescription, "Yield\nper plot"}});
    pane().mOnCommand(40552);
    EXPECT_EQ(sheet->mGetVarDescription(COLUMN_VARIABLE, 1).str(), "Yield\nper plot");
    EXPECT_EQ(sheet->mGetVarDescription(COLUMN_VARIABLE, 5).str(), "Yield\nper plot");
    EXPECT_EQ(listCellText(list(), 0, 5), "Yield per plot") << "the rows show it at once";
    EXPECT_TRUE(sheet->mIsChanged());

    // Numeric: a bad number of decimals is refused once, then 3 fixed decimals.
    int runs = 0;
    setDialogResponder([&runs](WindowId d) {
        setCheck(d, kColDlgFixed, true);
        setWindowText(childById(d, kColDlgDecimals), "x");
        clickButton(d, IDOK);
        ++runs;
        setWindowText(childById(d, kColDlgDecimals), "3");
        clickButton(d, IDOK);
    });
    boxes.clear();
    pane().mOnCommand(40555);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(boxes.size(), 1u);
    for (const INT4 n : {1, 5}) {
        EXPECT_EQ(format(n)->mGetKind(), FORMAT_NUMERIC);
        EXPECT_EQ(format(n)->mGetDecimals(), 3);
        EXPECT_FALSE(format(n)->mGetAutoFormat());
    }

    // Width: 12.5 characters in the data window and the variables.
    answer({{kColDlgWidth, "12.5"}});
    pane().mOnCommand(40594);
    EXPECT_DOUBLE_EQ(sheet->mGetView()->mGetColumnWidth(5), 12.5);
    EXPECT_DOUBLE_EQ(format(1)->mGetRealWidth(), 12.5);
    answer({{kColDlgWidth, "0"}});
    setDialogResponder([](WindowId d) {
        setWindowText(childById(d, kColDlgWidth), "300");
        clickButton(d, IDOK);
        clickButton(d, IDCANCEL);
    });
    boxes.clear();
    pane().mOnCommand(40594);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(format(1)->mGetRealWidth(), 12.5) << "refused, then cancelled";

    // Value order of the text column.
    selectRows({1});
    answer({}, {kColDlgWorksheetOrder});
    pane().mOnCommand(40554);
    EXPECT_EQ(sheet->mFindVariable(2, COLUMN_VARIABLE)->cmVarData.mGetValueOrder(), ORDER_WORKSHEET);

    // Date/time: the column's own pattern is offered; a bad one is refused.
    selectRows({2});
    std::string offered;
    setDialogResponder([&offered](WindowId d) {
        offered = windowTitle(childById(d, kColDlgPattern));
        setWindowText(childById(d, kColDlgPattern), "not a pattern %");
        clickButton(d, IDOK);
        setWindowText(childById(d, kColDlgPattern), "dd/mm/yyyy");
        clickButton(d, IDOK);
    });
    boxes.clear();
    pane().mOnCommand(40557);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(format(4)->mGetKind(), FORMAT_TIME);
    mTimePackedFormat packed;
    format(4)->mGetPattern(packed.words);
    EXPECT_EQ(mBuildPatternText(mUnpackPattern(packed), mTimePatternLocale()), "dd/mm/yyyy");
    answer({});
    std::string again;
    setDialogResponder([&again](WindowId d) {
        again = windowTitle(childById(d, kColDlgPattern));
        clickButton(d, IDCANCEL);
    });
    pane().mOnCommand(40557);
    EXPECT_EQ(again, "dd/mm/yyyy");

    // Text: no dialog.
    setDialogResponder([](WindowId) { ADD_FAILURE() << "the text format has no dialog"; });
    selectRows({0});
    pane().mOnCommand(40556);
    EXPECT_EQ(format(1)->mGetKind(), FORMAT_TEXT);

    // Constants: Enter opens the description dialog.
    rowsOf(item->mGetConstants());
    selectRows({3});
    answer({{kColDlgDescription, "growth rate"}});
    sendMessage(list(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(sheet->mGetVarDescription(CONSTANT_VARIABLE, 5).str(), "growth rate");
    // A list with numbers outside the kind changes nothing.
    EXPECT_FALSE(mDoColumnDescriptionDialog(*sheet, MATRIX_VARIABLE, {0, 101}, 0));
}

// Go To Column: a hidden column is reported, another is scrolled to and selected in the data
// window, which comes back from an icon first.
TEST_F(ProjManVariableListTest, GoToColumn) {
    rowsOf(item->mGetColumns()); // C1 C2 C4 C5(hidden)
    mClearMessages();
    selectRows({3});
    pane().mOnCommand(40663);
    EXPECT_NE(g_MessageCollector.find(13105), nullptr);
    mSetFrameIconic(sheet->mGetOwner(), true);
    selectRows({2});
    sendMessage(list(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(mIsFrameIconic(sheet->mGetOwner()));
    EXPECT_EQ(sheet->mGetView()->mGetCurrentColumn(), 4);
    EXPECT_EQ(sheet->mGetView()->mGetFirstColumn(), sheet->mGetView()->mPositionOfColumn(4));
    mClearMessages();
}

// Changes to the worksheet's variables refill the shown folder once, at the frame's next paint.
TEST_F(ProjManVariableListTest, ChangesRefillAtTheNextPaint) {
    rowsOf(item->mGetColumns());
    ASSERT_EQ(listRowCount(list()), 4);
    mProjManResetHintCounts();
    sheet->mGetVariable(7, COLUMN_VARIABLE)->mSetDescription("new");
    sheet->mGetVariable(8, COLUMN_VARIABLE)->mSetDescription("newer");
    EXPECT_GE(mProjManHintCount(15), 2);
    EXPECT_EQ(listRowCount(list()), 4) << "nothing before the paint";
    mProjManFrame()->mOnPaint();
    EXPECT_EQ(listRowCount(list()), 6);
    EXPECT_EQ(mProjManHintCount(3), 1);
    // A paint with nothing pending refills nothing; nor does a change while another item shows.
    mProjManFrame()->mOnPaint();
    root().mGetWorksheets()->mSelect();
    sheet->mGetVariable(9, COLUMN_VARIABLE)->mSetDescription("newest");
    mProjManResetHintCounts();
    mProjManFrame()->mOnPaint();
    EXPECT_EQ(mProjManHintCount(3), 0);
}

} // namespace
