// Editing single points of a plot of many points, whose markers are held in one marker list: a
// click selects the point under the pointer alone (a click between points none), a rectangle the
// points inside it (around all of them, the whole list), and the point selected is restyled,
// moved and deleted by itself with Undo, kept by a graph file that a second process opens, and
// brushed by its row, while every other point stays as it was.
#include "graph/files/brushing.h"
#include "graph/files/graph_export.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_ops.h"
#include "graphdoc/graph_mouse.h"
#include "host/gfx/gfx.h"
#include "host/win/accel.h"
#include "support/graph_command_session.h"
#include "support/graph_pixel.h"
#include "worksheet/workbook.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

constexpr INT4 kColumns = 100, kRows = 100; // 10^4 points on a grid
constexpr INT4 kGapAfter = 50, kGap = 30;   // an empty band across the middle of the plot
constexpr const char* kPointsPattern = "?Current/Figure*/Object/*/Symbol*/Points";

// One plotted point as the graph holds it now.
struct PlotPoint {
    gfx::Point at;
    bool inList = false; // still in a marker list, else in a point segment of its own
    gfx::Key key = 0;    // its list, or its marker
    std::string colour;  // its segment's own marker colour ("" for none)
    std::string symbol;  // its segment's own marker symbol
};

std::string pointsPath() {
    std::string path;
    gfx::beginSegmentSearch(kPointsPattern);
    gfx::findSegment(path);
    gfx::endSegmentSearch();
    return path;
}

// Every point of the plot by its row.
std::map<long, PlotPoint> plotPoints() {
    std::map<long, PlotPoint> points;
    const std::string path = pointsPath();
    gfx::beginContentsSearch(path, "geometry");
    for (gfx::ContentsItem item; gfx::findContents(item);) {
        const auto list = gfx::showGeometry(item.key);
        if (list && list->kind == gfx::Kind::MarkerList)
            for (std::size_t i = 0; i < list->points.size(); ++i)
                points[list->valueOf(i)] = {list->points[i], true, item.key, "", ""};
    }
    gfx::endContentsSearch();
    std::vector<gfx::Key> segments;
    gfx::beginContentsSearch(path, "segments");
    for (gfx::ContentsItem item; gfx::findContents(item);)
        segments.push_back(item.key);
    gfx::endContentsSearch();
    for (const gfx::Key segment : segments) {
        gfx::openSegmentByKey(segment);
        const long row = gfx::showUserValue();
        PlotPoint point;
        point.colour = gfx::showLocal("color", "markers").value_or("");
        point.symbol = gfx::showLocal("marker symbol").value_or("");
        gfx::beginContentsSearch(".", "markers");
        gfx::ContentsItem item;
        if (gfx::findContents(item)) {
            point.key = item.key;
            point.at = gfx::showGeometry(item.key)->points.front();
        }
        gfx::endContentsSearch();
        gfx::closeSegment();
        if (point.key != 0)
            points[row] = point;
    }
    return points;
}

class GraphMarkerListEditTest : public GraphCommandSessionTest {
protected:
    void SetUp() override {
        GraphCommandSessionTest::SetUp();
        host::setKeyDown(host::VK_SHIFT, false);
        mResetBrushingState();
        mRegisterBrushingExports();
        std::vector<double> x, y;
        for (INT4 i = 0; i < kColumns * kRows; ++i) {
            x.push_back(i % kColumns);
            const INT4 line = i / kColumns;
            y.push_back(line + (line >= kGapAfter ? kGap : 0));
        }
        setColumn(1, x);
        setColumn(2, y);
        run({"PLOT C2*C1"});
        doc = CmGraphDoc::mGetCurrentGraph();
        ASSERT_NE(doc, nullptr);
        doc->mSwitchModes(GRAPH_MODE_EDIT);
        doc->mSetTool(ged::GE_TOOL_SELECT);
        before = plotPoints();
        ASSERT_EQ(before.size(), static_cast<std::size_t>(kColumns * kRows));
        ASSERT_TRUE(before.begin()->second.inList);
        // where each point shows on the window
        gfx::openSegment(pointsPath());
        std::vector<gfx::Point> at;
        for (const auto& [row, point] : before)
            at.push_back(point.at);
        const auto shown = gfx::convertPosition("object", at, "outer pixels");
        gfx::closeSegment();
        std::size_t i = 0;
        for (const auto& [row, point] : before) {
            pixels[row] = {static_cast<INT4>(std::lround(shown[i].x)),
                           static_cast<INT4>(std::lround(shown[i].y))};
            ++i;
        }
    }
    void TearDown() override {
        ged::mCancelModalAction(nullptr);
        mResetBrushingState();
        CommandSessionTest::TearDown();
    }
    void click(Pixel a, UINT4 flags = 0) {
        ged::mGELButtonDown(doc, flags, a.x, a.y);
        ged::mGELButtonUp(doc, flags, a.x, a.y);
    }
    void drag(Pixel a, Pixel b) {
        ged::mGELButtonDown(doc, 0, a.x, a.y);
        ged::mGEMouseMove(doc, 0, (a.x + b.x) / 2, (a.y + b.y) / 2);
        ged::mGELButtonUp(doc, 0, b.x, b.y);
    }
    // The rows of the plot's points selected (one point each); a whole list counts as row 0.
    std::vector<long> selectedRows() const {
        std::vector<long> rows;
        const std::string points = pointsPath();
        for (const SELECT& s : doc->mGetSelection()) {
            const auto item = gfx::showGeometry(s.lKey);
            if (!item || s.iKind != 1 || !gfx::segmentPath(gfx::showOwnerByKey(s.lKey)).starts_with(points))
                continue;
            if (item->kind == gfx::Kind::MarkerList) {
                rows.push_back(0);
                continue;
            }
            gfx::openSegmentByKey(gfx::showOwnerByKey(s.lKey));
            rows.push_back(gfx::showUserValue());
            gfx::closeSegment();
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Every point but those of `changed` is where it was, in a list, looking as it did.
    void expectOthersUnchanged(const std::map<long, PlotPoint>& now, const std::vector<long>& changed) const {
        ASSERT_EQ(now.size(), before.size());
        for (const auto& [row, point] : before) {
            if (std::find(changed.begin(), changed.end(), row) != changed.end())
                continue;
            const PlotPoint& p = now.at(row);
            ASSERT_TRUE(p.inList) << row;
            ASSERT_EQ(p.at, point.at) << row;
        }
    }

    CmGraphDoc* doc = nullptr;
    std::map<long, PlotPoint> before;
    std::map<long, Pixel> pixels;
};

TEST_F(GraphMarkerListEditTest, AClickSelectsThePointUnderThePointerAndNoneBetweenPoints) {
    // rows at the corners, inside, and on both sides of the empty band
    for (const long row : {1L, 100L, 5050L, 4950L, 5001L, 10000L, 2345L}) {
        SCOPED_TRACE(row);
        click(pixels[row]);
        EXPECT_EQ(selectedRows(), std::vector<long>{row});
        const auto now = plotPoints();
        EXPECT_FALSE(now.at(row).inList);
        EXPECT_EQ(now.at(row).at, before.at(row).at);
        EXPECT_EQ(doc->mGetSelection().front().lKey, now.at(row).key);
    }
    // a click in the empty band, and one beside the plot: no point
    const Pixel band{pixels[5025].x, (pixels[4925].y + pixels[5025].y) / 2};
    ASSERT_GT(std::abs(pixels[4925].y - pixels[5025].y), 40);
    for (const Pixel p : {band, Pixel{-30, -30}}) {
        click(p);
        EXPECT_TRUE(selectedRows().empty());
    }
    // a point clicked again is the same marker; Shift adds another and takes it away again
    const auto taken = plotPoints();
    click(pixels[5050]);
    EXPECT_EQ(doc->mGetSelection().front().lKey, taken.at(5050).key);
    click(pixels[77], ged::GE_MK_SHIFT);
    EXPECT_EQ(selectedRows(), (std::vector<long>{77, 5050}));
    click(pixels[77], ged::GE_MK_SHIFT);
    EXPECT_EQ(selectedRows(), std::vector<long>{5050});
    expectOthersUnchanged(plotPoints(), {1, 100, 5050, 4950, 5001, 10000, 2345, 77});
}

TEST_F(GraphMarkerListEditTest, ARectangleSelectsThePointsInsideAndAroundAllOfThemTheList) {
    // around rows 4803 to 4806 and 4903 to 4906 (the line under the empty band), its edges
    // halfway to the points around them, dragged from the band (a press on a point takes it)
    const auto half = [&](long r, long s) {
        return Pixel{(pixels[r].x + pixels[s].x) / 2, (pixels[r].y + pixels[s].y) / 2};
    };
    const Pixel a{half(4906, 4907).x, half(4906, 5006).y};
    const Pixel b{half(4802, 4803).x, half(4703, 4803).y};
    std::vector<long> inside;
    for (const auto& [row, p] : pixels)
        if (p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
            p.y <= std::max(a.y, b.y))
            inside.push_back(row);
    ASSERT_EQ(inside, (std::vector<long>{4803, 4804, 4805, 4806, 4903, 4904, 4905, 4906}));
    drag(a, b);
    EXPECT_EQ(selectedRows(), inside);
    expectOthersUnchanged(plotPoints(), inside);
    // a rectangle around every point: the points taken out and the lists left, whole
    drag({1, 1}, {2000, 2000});
    const std::vector<long> rows = selectedRows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 0L), 3); // the runs before, between and after
    EXPECT_EQ(rows.size(), inside.size() + 3);
    // the same by Select All
    ged::mGESelectAll(doc);
    EXPECT_EQ(selectedRows(), rows);
    EXPECT_EQ(plotPoints().size(), before.size());
}

// The point restyled is kept by a graph file: a second run of this program opens it (run as a
// child process by the test below).
TEST_F(GraphMarkerListEditTest, SecondProcessOpensTheRestyledPoint) {
    const char* file = std::getenv("KSX_MARKER_LIST_FILE");
    if (file == nullptr)
        GTEST_SKIP() << "run by ARestyledPointIsKeptByTheGraphFileAndUndone";
    ASSERT_TRUE(mOpenGraphFile(file, false));
    const auto now = plotPoints();
    ASSERT_EQ(now.size(), static_cast<std::size_t>(kColumns * kRows));
    const long row = std::atol(std::getenv("KSX_MARKER_LIST_ROW"));
    EXPECT_EQ(now.at(row).colour, std::getenv("KSX_MARKER_LIST_COLOUR"));
    EXPECT_EQ(now.at(row).symbol, std::getenv("KSX_MARKER_LIST_SYMBOL"));
    std::size_t listed = 0;
    for (const auto& [r, p] : now)
        listed += p.inList ? 1 : 0;
    EXPECT_EQ(listed, now.size() - 1);
}

TEST_F(GraphMarkerListEditTest, ARestyledPointIsKeptByTheGraphFileAndUndone) {
    if (std::getenv("KSX_MARKER_LIST_FILE") != nullptr)
        GTEST_SKIP();
    const long row = 4321;
    click(pixels[row]);
    ASSERT_EQ(selectedRows(), std::vector<long>{row});
    ged::mChangeColor(doc, 1, 3);
    ASSERT_NE(plotPoints().at(row).colour, "");
    ASSERT_TRUE(doc->mCanUndo());
    EXPECT_TRUE(ged::mGEUndo(doc));
    EXPECT_EQ(plotPoints().at(row).colour, "");
    EXPECT_EQ(selectedRows(), std::vector<long>{row});
    ged::mChangeColor(doc, 1, 3);
    ged::mChangeType(doc, 1, 4);
    const auto now = plotPoints();
    const PlotPoint& restyled = now.at(row);
    ASSERT_NE(restyled.colour, "");
    ASSERT_NE(restyled.symbol, "");
    expectOthersUnchanged(now, {row});
    const std::string path =
        (std::filesystem::temp_directory_path() / ("marker_list_" + std::to_string(::getpid()) + ".kgf"))
            .string();
    ASSERT_TRUE(mSaveGraphFile(0, path));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("KSX_MARKER_LIST_FILE", path.c_str(), 1);
        ::setenv("KSX_MARKER_LIST_ROW", std::to_string(row).c_str(), 1);
        ::setenv("KSX_MARKER_LIST_COLOUR", restyled.colour.c_str(), 1);
        ::setenv("KSX_MARKER_LIST_SYMBOL", restyled.symbol.c_str(), 1);
        ::execl("/proc/self/exe", "test_graph",
                "--gtest_filter=GraphMarkerListEditTest.SecondProcessOpensTheRestyledPoint",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::remove(path.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(GraphMarkerListEditTest, APointIsMovedAndDeletedByItselfOnceTheDataIsUnlocked) {
    const long row = 2020;
    click(pixels[row]);
    // locked data: nothing moves
    EXPECT_FALSE(ged::mGEKeyDown(doc, ged::GE_VK_RIGHT, ged::GE_MK_CONTROL));
    EXPECT_EQ(plotPoints().at(row).at, before.at(row).at);
    doc->mSetDataUnlocked(true);
    EXPECT_TRUE(ged::mGEKeyDown(doc, ged::GE_VK_RIGHT, ged::GE_MK_CONTROL));
    auto now = plotPoints();
    gfx::openSegment(pointsPath());
    const auto moved = gfx::convertPosition("object", {now.at(row).at}, "outer pixels");
    gfx::closeSegment();
    EXPECT_GT(moved[0].x, pixels[row].x + 2);
    EXPECT_NEAR(moved[0].y, pixels[row].y, 1);
    expectOthersUnchanged(now, {row});
    EXPECT_TRUE(ged::mGEUndo(doc));
    EXPECT_EQ(plotPoints().at(row).at, before.at(row).at);
    // deleted: the point goes, the others stay; Undo brings it back
    ASSERT_EQ(selectedRows(), std::vector<long>{row});
    EXPECT_TRUE(ged::mGEDelete(doc));
    now = plotPoints();
    EXPECT_EQ(now.count(row), 0u);
    EXPECT_EQ(now.size(), before.size() - 1);
    EXPECT_TRUE(ged::mGEUndo(doc));
    EXPECT_EQ(plotPoints().at(row).at, before.at(row).at);
}

TEST_F(GraphMarkerListEditTest, BrushingTakesAPointTakenOutByItsRowAsTheOthers) {
    click(pixels[4321]);
    ged::mChangeColor(doc, 1, 3);
    doc->mClearSelection();
    mBeginBrushing();
    ASSERT_EQ(doc->mGEGetMode(), GRAPH_MODE_BRUSH);
    const OwnerId sheet = mCGetCurrentWorksheetHandle();
    // a click brushes the rows of the points within the brush's reach: the point's row and those
    // of its neighbours on the grid
    for (const INT4 row : {4321, 4322, 17}) {
        SCOPED_TRACE(row);
        click(pixels[row]);
        const std::vector<INT4> brushed = mBrushedRows(sheet);
        EXPECT_NE(std::find(brushed.begin(), brushed.end(), row), brushed.end());
        for (const INT4 near : brushed) {
            EXPECT_LE(std::abs((near - 1) % kColumns - (row - 1) % kColumns), 2) << near;
            EXPECT_LE(std::abs((near - 1) / kColumns - (row - 1) / kColumns), 2) << near;
        }
    }
    mEndBrushing(false);
}

TEST_F(GraphMarkerListEditTest, TheWholeListIsRestyledAndMovedAsOneObject) {
    doc->mSetDataUnlocked(true);
    drag({1, 1}, {2000, 2000});
    ASSERT_EQ(selectedRows(), std::vector<long>{0});
    // the list alone (the rectangle took the frame's lines too)
    const auto& selection = doc->mGetSelection();
    const auto list = std::find_if(selection.begin(), selection.end(), [](const SELECT& s) {
                          return gfx::showGeometry(s.lKey)->kind == gfx::Kind::MarkerList;
                      })->lKey;
    doc->mClearSelection();
    ged::mSelectObject(doc, list);
    ged::mEndNewSelection(doc);
    ged::mChangeColor(doc, 1, 5);
    EXPECT_NE(gfx::showNetAt(pointsPath(), "color", "markers"), std::nullopt);
    EXPECT_TRUE(ged::mGEKeyDown(doc, ged::GE_VK_DOWN, 0));
    const auto now = plotPoints();
    ASSERT_EQ(now.size(), before.size()); // still one list, each point with its row
    for (const auto& [row, point] : now) {
        ASSERT_TRUE(point.inList);
        ASSERT_EQ(point.at.x, before.at(row).at.x);
        ASSERT_LT(point.at.y, before.at(row).at.y);
    }
    EXPECT_NE(doc->mGetSelection().front().lKey, list);
    EXPECT_TRUE(ged::mGEUndo(doc));
    EXPECT_EQ(plotPoints().begin()->second.at, before.begin()->second.at);
}

} // namespace
} // namespace ksxtest
