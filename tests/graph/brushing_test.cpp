// Brushing on a real plot: clicks and dragged rectangles pick points, the rows go into the
// worksheet's brushed set (Shift adds), the rows' style segments colour the points, the palette
// lists the rows, the row queries walk the set, and the indicator column follows it. Then the
// Set ID Variables and Create Indicator Variable dialogs, driven as a user drives them.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/elements/symbols.h"
#include "graph/files/brush_palette.h"
#include "graph/files/brushed_row_flags.h"
#include "graph/files/brushing.h"
#include "graph/files/brushing_dialogs.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/three_d_plots.h"
#include "graphdoc/graph_doc.h"
#include "host/gdi/color_dialog.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "worksheet/brushed_rows.h"
#include "worksheet/store_bridge.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

// The plot's markers lie in its brushable point segments (".../Symbol<n>/Points/<point>", the
// marker in the point's own segment, whose user value is the row).
constexpr const char* kPointSegments = "?Current/Figure*/Object/*/Symbol*/Points/*";
constexpr const char* kGroupedPointSegments = "?Current/Figure*/Object/*/Symbol*/Points/*/*";

// The point segment of a row, "" when there is none.
std::string pointSegmentOfRow(const char* pattern, INT4 row) {
    gfx::beginSegmentSearch(pattern);
    std::string path, found;
    while (gfx::findSegment(path)) {
        gfx::openSegment(path);
        if (gfx::showUserValue() == row)
            found = path;
        gfx::closeSegment();
    }
    gfx::endSegmentSearch();
    return found;
}

class BrushingTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
        mRegisterDataCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetBrushingState();
        mRegisterBrushingExports();
        host::setKeyDown(host::VK_SHIFT, false);
        setColumn(1, {1, 2, 3, 4, 5, 6});
        setColumn(2, {2, 6, 3, 5, 1, 4});
        run({"PLOT C2*C1"});
        ASSERT_NE(CmGraphDoc::mGetCurrentGraph(), nullptr);
        sheet = mCGetCurrentWorksheetHandle();
        ASSERT_NE(sheet, 0u);
        findPoints();
    }
    void TearDown() override {
        host::setKeyDown(host::VK_SHIFT, false);
        host::setDialogResponder({});
        mResetBrushingState();
        CommandSessionTest::TearDown();
    }

    // The pixel of each row's marker, from the point segments of the plot (with groups they lie
    // one level deeper, in the groups' segments).
    void findPoints(const char* pattern = kPointSegments) {
        pixels.clear();
        gfx::beginSegmentSearch(pattern);
        std::vector<std::string> paths;
        for (std::string path; gfx::findSegment(path);)
            paths.push_back(path);
        gfx::endSegmentSearch();
        for (const std::string& path : paths) {
            gfx::openSegment(path);
            const INT4 row = static_cast<INT4>(gfx::showUserValue());
            gfx::beginContentsSearch(".", "markers");
            gfx::ContentsItem item;
            if (gfx::findContents(item)) {
                const auto geometry = gfx::showGeometry(item.key);
                const auto pixel = gfx::convertPosition("object", {geometry->points.front()}, "outer pixels");
                pixels[row] = {static_cast<INT4>(std::lround(pixel[0].x)),
                               static_cast<INT4>(std::lround(pixel[0].y))};
            }
            gfx::endContentsSearch();
            gfx::closeSegment();
        }
    }
    void click(INT4 row) { mBrush(pixels.at(row).first, pixels.at(row).second); }
    // A rectangle dragged around the rows' markers.
    void drag(const std::vector<INT4>& rows, bool escaped = false) {
        INT4 x0 = 100000, y0 = 100000, x1 = -1, y1 = -1;
        for (const INT4 r : rows) {
            x0 = std::min(x0, pixels.at(r).first);
            y0 = std::min(y0, pixels.at(r).second);
            x1 = std::max(x1, pixels.at(r).first);
            y1 = std::max(y1, pixels.at(r).second);
        }
        mBrushDrag(x0 - 12, y0 - 12, x1 + 12, y1 + 12, escaped);
    }
    std::vector<INT4> brushed() const { return mBrushedRows(sheet); }

    OwnerId sheet = 0;
    std::map<INT4, std::pair<INT4, INT4>> pixels;
};

TEST_F(BrushingTest, ClicksAndRectanglesPickRowsAndShiftAddsToTheSet) {
    ASSERT_EQ(pixels.size(), 6u);
    mBeginBrushing();
    EXPECT_EQ(mGetBrushModeCount(), 1);
    EXPECT_TRUE(mIsBrushPaletteShown());
    click(3);
    EXPECT_EQ(brushed(), std::vector<INT4>{3});
    EXPECT_TRUE(mHasBrushedRows(sheet));
    host::setKeyDown(host::VK_SHIFT, true);
    click(5);
    EXPECT_EQ(brushed(), (std::vector<INT4>{3, 5}));
    click(5); // already brushed: nothing changes
    EXPECT_EQ(mGetBrushedCount(sheet), 2);
    mBrush(1, 1); // empty space with Shift: unchanged
    EXPECT_EQ(brushed(), (std::vector<INT4>{3, 5}));
    host::setKeyDown(host::VK_SHIFT, false);
    mBrush(1, 1); // without Shift: empty
    EXPECT_TRUE(brushed().empty());
    EXPECT_FALSE(mHasBrushedRows(sheet));

    drag({2, 4, 6});
    EXPECT_NE(mGetBrushRectangleKey(), 0);
    const std::vector<INT4> inRectangle = brushed();
    for (const INT4 r : {2, 4, 6})
        EXPECT_NE(std::find(inRectangle.begin(), inRectangle.end(), r), inRectangle.end()) << r;
    // A drag ended with Escape keeps the set and leaves its rectangle on the graph.
    const std::vector<INT4> before = brushed();
    drag({1}, true);
    EXPECT_EQ(brushed(), before);
    EXPECT_NE(mGetBrushRectangleKey(), 0);
}

// A 3-D scatter plot turned while it is brushed stays in brush mode with its brushed rows, and its
// points, drawn anew, are brushed where they now stand.
TEST_F(BrushingTest, ATurnedGraphIsBrushedWhereItsPointsNowStand) {
    setColumn(3, {1, 3, 2, 5, 4, 6});
    run({"PLTX C3*C2*C1"});
    CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
    ASSERT_NE(doc, nullptr);
    findPoints();
    ASSERT_EQ(pixels.size(), 6u);
    mGESetIndexBrush(4);
    mBeginBrushing();
    click(2);
    EXPECT_EQ(brushed(), std::vector<INT4>{2});
    const auto before = pixels;
    ASSERT_TRUE(mTurnGraphWindow(doc, TURN3D_LEFT));
    EXPECT_EQ(doc->mGEGetMode(), GRAPH_MODE_BRUSH);
    EXPECT_EQ(brushed(), std::vector<INT4>{2});
    // the new point of row 2 shows the brush colour, the others their own
    EXPECT_EQ(gfx::showNetAt(pointSegmentOfRow(kPointSegments, 2), "color", "markers").value_or(""),
              "index 4");
    EXPECT_NE(gfx::showNetAt(pointSegmentOfRow(kPointSegments, 3), "color", "markers").value_or(""),
              "index 4");
    findPoints();
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_NE(pixels, before);
    click(5);
    EXPECT_EQ(brushed(), std::vector<INT4>{5});
}

// The brush rectangle is an outline: the graph inside it stays in view.
TEST_F(BrushingTest, TheBrushRectangleLeavesTheGraphInsideItInView) {
    mBeginBrushing();
    drag({2, 4, 6});
    ASSERT_NE(mGetBrushRectangleKey(), 0);
    const gfx::PixelSize size = gfx::driverWindowSize("?Current");
    const host::raster::Raster picture = gfx::renderToRaster("?Current", size.width, size.height);
    // Halfway between the markers of rows 2 and 4 nothing is drawn but the rectangle's inside.
    const int x = (pixels.at(2).first + pixels.at(4).first) / 2,
              y = (pixels.at(2).second + pixels.at(4).second) / 2;
    EXPECT_EQ(picture.pixel(x, y), host::raster::kWhite);
    // Its inside still picks: a press there drags the rectangle, and the set follows it.
    const std::vector<INT4> before = brushed();
    mBrushDrag(x, y, x + (pixels.at(1).first - pixels.at(2).first), y, false);
    EXPECT_NE(brushed(), before);
}

TEST_F(BrushingTest, BrushedRowsShareOneStyleSegmentThatColoursTheirPoints) {
    mGESetIndexBrush(4);
    mBeginBrushing();
    click(2);
    char title[256] = {};
    mCGetSpecWorksheetTitle(sheet, title, sizeof title);
    const std::string style = std::string("?Style Library/kestrix/brush/\"") + title + "\"/     2";
    ASSERT_NE(gfx::segmentKey(style), 0) << style;
    EXPECT_EQ(gfx::showNetAt(style, "color", "markers").value_or(""), "index 4");
    // The point segment of row 2 takes the colour through its style, over its own colour.
    const std::string rowTwo = pointSegmentOfRow(kPointSegments, 2);
    ASSERT_FALSE(rowTwo.empty());
    EXPECT_EQ(gfx::showNetAt(rowTwo, "color", "markers").value_or(""), "index 4");
    mBrush(1, 1);
    EXPECT_NE(gfx::showNetAt(rowTwo, "color", "markers").value_or(""), "index 4");
}

TEST_F(BrushingTest, AGroupedPlotsPointsLieInTheirGroupsAndAreBrushedThere) {
    setColumn(3, {1, 2, 1, 2, 1, 2});
    run({"PLOT C2*C1;", "SYMBOL C3."});
    EXPECT_TRUE(pointSegmentOfRow(kPointSegments, 3).empty());
    findPoints(kGroupedPointSegments);
    ASSERT_EQ(pixels.size(), 6u);
    mGESetIndexBrush(4);
    mBeginBrushing();
    click(3);
    EXPECT_EQ(brushed(), std::vector<INT4>{3});
    const std::string rowThree = pointSegmentOfRow(kGroupedPointSegments, 3);
    ASSERT_FALSE(rowThree.empty());
    EXPECT_EQ(gfx::showNetAt(rowThree, "color", "markers").value_or(""), "index 4");
    EXPECT_NE(gfx::showNetAt(pointSegmentOfRow(kGroupedPointSegments, 4), "color", "markers").value_or(""),
              "index 4");
}

// A plot of many points keeps them in one marker list: brushing turns it into point segments
// and brushes them as it brushes any plot's points, grouped or not.
TEST_F(BrushingTest, AMarkerListIsBrushedByItsPointsRows) {
    struct Restore {
        INT4 from = g_MarkerListFrom;
        ~Restore() { g_MarkerListFrom = from; }
    } restore;
    g_MarkerListFrom = 1;
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        setColumn(3, {1, 2, 1, 2, 1, 2});
        if (grouped)
            run({"PLOT C2*C1;", "SYMBOL C3."});
        else
            run({"PLOT C2*C1"});
        const char* points = grouped ? kGroupedPointSegments : kPointSegments;
        EXPECT_TRUE(pointSegmentOfRow(points, 3).empty());
        gfx::beginContentsSearch(grouped ? "?Current/Figure*/Object/*/Symbol*/Points/*"
                                         : "?Current/Figure*/Object/*/Symbol*/Points",
                                 "marker lists");
        EXPECT_EQ(gfx::showContentsCount(), grouped ? 2 : 1);
        gfx::endContentsSearch();
        mGESetIndexBrush(4);
        mBeginBrushing();
        findPoints(points);
        ASSERT_EQ(pixels.size(), 6u);
        click(3);
        EXPECT_EQ(brushed(), std::vector<INT4>{3});
        const std::string rowThree = pointSegmentOfRow(points, 3);
        ASSERT_FALSE(rowThree.empty());
        EXPECT_EQ(gfx::showNetAt(rowThree, "color", "markers").value_or(""), "index 4");
        EXPECT_NE(gfx::showNetAt(pointSegmentOfRow(points, 4), "color", "markers").value_or(""), "index 4");
        drag({2, 4, 6});
        const std::vector<INT4> inRectangle = brushed();
        for (const INT4 r : {2, 4, 6})
            EXPECT_NE(std::find(inRectangle.begin(), inRectangle.end(), r), inRectangle.end()) << r;
        mEndBrushing(false);
    }
}

TEST_F(BrushingTest, A3DScatterPlotsPointsAreBrushedByTheirRows) {
    setColumn(3, {5, 1, 4, 2, 6, 3});
    run({"PLTX C3*C2*C1"});
    findPoints();
    ASSERT_EQ(pixels.size(), 6u);
    mBeginBrushing();
    click(4);
    EXPECT_EQ(brushed(), std::vector<INT4>{4});
}

TEST_F(BrushingTest, ThePaletteListsTheRowsAndLeavingBrushModeHidesIt) {
    mBeginBrushing();
    drag({1, 2, 3, 4, 5, 6});
    const std::vector<std::string> lines = mBrushPaletteLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front(), "      1");
    EXPECT_EQ(mGetBrushPaletteHeader(), "    Row");
    // Rows selected in the palette show handles on their points.
    mShowBrushHandles({0, 2});
    EXPECT_EQ(mGetBrushKeyCount(sheet), 2);
    mEndBrushing(true);
    EXPECT_FALSE(mIsBrushPaletteShown());
    EXPECT_EQ(mGetBrushModeCount(), 0);
    EXPECT_TRUE(brushed().empty());
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph()->mGetSelection().size(), 6u);
    EXPECT_TRUE(CmGraphDoc::mGetCurrentGraph()->mIsEditMode());
}

TEST_F(BrushingTest, RowQueriesWalkTheSetAndWrapAround) {
    mBeginBrushing();
    EXPECT_EQ(mNextBrushedRow(4, sheet), 4); // empty set: the row itself
    EXPECT_EQ(mPrevBrushedRow(4, sheet), 4);
    host::setKeyDown(host::VK_SHIFT, true);
    for (const INT4 r : {2, 5})
        click(r);
    struct Case {
        INT4 row, next, previous;
    };
    for (const Case& c : {Case{1, 2, 5}, Case{2, 5, 5}, Case{3, 5, 2}, Case{5, 2, 2}, Case{6, 2, 5}}) {
        EXPECT_EQ(mNextBrushedRow(c.row, sheet), c.next) << c.row;
        EXPECT_EQ(mPrevBrushedRow(c.row, sheet), c.previous) << c.row;
    }
    char flags[6] = {};
    mGetBrushedRowFlags(1, 6, flags, sheet);
    EXPECT_EQ(std::vector<char>(flags, flags + 6), (std::vector<char>{0, 1, 0, 0, 1, 0}));
}

TEST_F(BrushingTest, TheIndicatorColumnFollowsTheSet) {
    mBeginBrushing();
    IndicatorState state;
    state.active = true;
    state.columnText = "C5";
    state.updateOnChange = true;
    mSetIndicatorState(state);
    host::setKeyDown(host::VK_SHIFT, true);
    click(2);
    click(4);
    EXPECT_EQ(column(5), (std::vector<double>{0, 1, 0, 1, 0, 0}));
    // Coded as zero: brushed rows 0, the others 1.
    mUpdateIndicatorColumn(6, true);
    EXPECT_EQ(column(5), (std::vector<double>{1, 0, 1, 0, 1, 1}));
    // Not following: the column stays.
    mStopIndicatorVariable();
    click(6);
    EXPECT_EQ(column(5), (std::vector<double>{1, 0, 1, 0, 1, 1}));
}

TEST_F(BrushingTest, IndicatorColumnChecksTakeTheFirstUnusedColumnForANewName) {
    struct Case {
        std::string text;
        bool ok;
        INT4 column;
        std::string name;
    };
    BoxRecorder boxes;
    for (const Case& c : {Case{"C7", true, 7, ""}, Case{"'Brushed'", true, -3, "Brushed"},
                          Case{"Picked", true, -3, "Picked"}, Case{"C1 C2", false, 0, ""}}) {
        IndicatorCheck check;
        EXPECT_EQ(mGEVerifyIndiColumn(c.text, check), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(check.column, c.column) << c.text;
            EXPECT_EQ(check.newName, c.name) << c.text;
        }
    }
    // A new name gets its column when the column is filled.
    mBeginBrushing();
    IndicatorState state;
    state.active = true;
    state.columnText = "'Brushed'";
    mSetIndicatorState(state);
    click(1);
    char name[40] = {};
    mGetVarLabel(3, 3, sizeof name, name, 0, 0);
    EXPECT_STREQ(name, "Brushed");
    EXPECT_EQ(column(3), (std::vector<double>{1, 0, 0, 0, 0, 0}));
}

TEST_F(BrushingTest, SetIDVariablesAsksForRowsOrColumnsAndChecksTheList) {
    BoxRecorder boxes;
    mBeginBrushing();
    // Neither box checked: the message, and the dialog stays until cancelled.
    host::setDialogResponder([](host::WindowId d) {
        EXPECT_EQ(host::dialogTemplate(d), "GESETIDVAR");
        host::setCheck(d, IDC_ID_USE_ROWS, false);
        host::setCheck(d, IDC_ID_USE_COLUMNS, false);
        host::clickButton(d, host::IDOK);
        EXPECT_FALSE(host::isDialogEnded(d));
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_FALSE(mGESetBrushIDVars());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Choose row numbers or columns.");

    // Eleven columns are refused (the faulty text selected), ten are taken.
    for (INT4 c = 3; c <= 12; ++c)
        setColumn(c, {1, 2, 3, 4, 5, 6});
    const std::string eleven = "C1 C2 C3 C4 C5 C6 C7 C8 C9 C10 C11", ten = "C1 C2 C3 C4 C5 C6 C7 C8 C9 C10";
    host::setDialogResponder([&](host::WindowId d) {
        host::clickButton(d, IDC_ID_USE_COLUMNS);
        host::setWindowText(host::childById(d, IDC_ID_COLUMNS_EDIT), eleven);
        host::clickButton(d, host::IDOK);
        EXPECT_FALSE(host::isDialogEnded(d));
        host::setWindowText(host::childById(d, IDC_ID_COLUMNS_EDIT), ten);
        host::clickButton(d, host::IDOK);
    });
    boxes.boxes.clear();
    EXPECT_TRUE(mGESetBrushIDVars());
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(mBrushIDSettingsInForce().columns.size(), 10u);
    EXPECT_TRUE(mBrushIDSettingsInForce().showColumns);
}

TEST_F(BrushingTest, AGraphsOwnIDListLeavesTheDefaultsToTheOtherGraphs) {
    BrushIDState defaults;
    defaults.showColumns = true;
    defaults.columns = {1};
    mSetBrushIDSettings(defaults, true);
    // Switch this graph to its own list: the defaults stay.
    host::setDialogResponder([](host::WindowId d) {
        host::setWindowText(host::childById(d, IDC_ID_COLUMNS_EDIT), "C2");
        host::setCheck(d, IDC_ID_THIS_GRAPH, true);
        host::clickButton(d, host::IDOK);
    });
    ASSERT_TRUE(mGESetBrushIDVars());
    bool usesDefaults = true;
    EXPECT_EQ(mBrushIDSettingsInForce(&usesDefaults).columns, std::vector<INT4>{2});
    EXPECT_FALSE(usesDefaults);
    // Changing the defaults now leaves the graph's own list as it is.
    defaults.columns = {1, 2};
    CmGraphDoc* graph = CmGraphDoc::mGetCurrentGraph();
    CmGraphDoc::mSetCurrentGraph(nullptr);
    mSetBrushIDSettings(defaults, true);
    CmGraphDoc::mSetCurrentGraph(graph);
    EXPECT_EQ(mBrushIDSettingsInForce().columns, std::vector<INT4>{2});
    // With ID columns the palette shows their values beside the rows, right-aligned in the
    // column's width in the data window (here set to 6 characters).
    mGetCurrentWorksheet()->mSetVarAutoWidth(3, 2, false);
    mSetVarFormatWidth(3, 2, 6);
    mBeginBrushing();
    click(4);
    ASSERT_EQ(mBrushPaletteLines().size(), 1u);
    EXPECT_EQ(mBrushPaletteLines()[0], "      4       5");
}

TEST_F(BrushingTest, CreateIndicatorVariableStoresTheDialogsSettings) {
    mBeginBrushing();
    click(6);
    host::setDialogResponder([](host::WindowId d) {
        EXPECT_EQ(host::dialogTemplate(d), "CREATEINDVAR");
        host::setWindowText(host::childById(d, IDC_IND_COLUMN), "C9");
        host::setCheck(d, IDC_IND_CODE_ZERO, true);
        host::clickButton(d, host::IDOK);
    });
    mGBCreateIndicatorVariable();
    const IndicatorState state = mGetIndicatorState();
    EXPECT_TRUE(state.active);
    EXPECT_EQ(state.columnText, "C9");
    EXPECT_TRUE(state.codeAsZero);
    EXPECT_EQ(state.rowCount, 6);
    EXPECT_EQ(column(9), (std::vector<double>{1, 1, 1, 1, 1, 0}));
    // Cancel changes nothing.
    host::setDialogResponder([](host::WindowId d) {
        host::clickButton(d, IDC_IND_STOP);
        host::clickButton(d, host::IDCANCEL);
    });
    mGBCreateIndicatorVariable();
    EXPECT_TRUE(mGetIndicatorState().active);
}

TEST_F(BrushingTest, ChoosingTheCurrentBrushColourAgainChangesNothing) {
    mBeginBrushing();
    const UINT4 before = mGetBrushColor();
    host::gdi::setColorDialogResponder(
        [&](host::gdi::ColorDialogRequest& r) -> std::optional<host::gdi::Colour> {
            EXPECT_EQ(r.initial, before);
            return before;
        });
    EXPECT_FALSE(mGESetBrushingColor());
    host::gdi::setColorDialogResponder(
        [](host::gdi::ColorDialogRequest&) { return std::optional<host::gdi::Colour>(0x0000FFu); });
    EXPECT_TRUE(mGESetBrushingColor());
    host::gdi::setColorDialogResponder({});
    EXPECT_FALSE(mGESetBrushingColor()); // no responder: cancelled
    EXPECT_EQ(mGetBrushColor(), 0x0000FFu);
}

TEST_F(BrushingTest, ThePalettesWidthFollowsItsHeaderAndOnlyItsHeightResizes) {
    mBeginBrushing();
    const host::WindowId palette = mGetBrushPalette();
    ASSERT_NE(palette, 0u);
    EXPECT_EQ(host::windowRect(palette).width(), mBrushPaletteWidthFor(7));
    mResizeBrushPalette(500, 200);
    EXPECT_EQ(host::windowRect(palette).width(), mBrushPaletteWidthFor(7));
    EXPECT_EQ(host::windowRect(palette).height(), 200);
}

} // namespace
} // namespace ksxtest
