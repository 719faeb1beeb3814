// The attribute tools: what reaches the kit for line types, markers, fills and fonts, and how
// long lines are cut.
#include "app/startup/engine_reset.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "host/gfx/gfx.h"
#include "services/ksx_message.h"
#include "worksheet/truetype_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gfx = host::gfx;

namespace {

class KitToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        gfx::openSegment("/driver/null/t");
    }
    void TearDown() override {
        mBuildTrueTypeTable();
        mResetEngineState();
    }
    static std::string local(const char* family, const char* option = "") {
        return gfx::showLocal(family, option).value_or("-");
    }
};

TEST_F(KitToolsTest, LineTypeZeroHidesLinesUntilAnotherTypeShowsThem) {
    mSetLineStyle(0);
    EXPECT_EQ(local("visibility", "lines"), "off");
    EXPECT_EQ(local("line pattern"), "----");
    mSetLineStyle(2);
    EXPECT_EQ(local("visibility", "lines"), "on");
    EXPECT_EQ(local("visibility", "edges"), "on");
    EXPECT_EQ(local("edge pattern"), "- -");
    // A setting equal to the cached one does not reach the kit again.
    gfx::unsetAttribute("line pattern");
    mSetLineStyle(2);
    EXPECT_EQ(local("line pattern"), "-");
    mSetLineColor(1); // selecting a default set sends it again
    EXPECT_EQ(local("line pattern"), "----");
}

TEST_F(KitToolsTest, AttributeNumbersBecomeKitTexts) {
    struct Case {
        INT4 symbol;
        const char* text;
    } symbols[] = {{1, "."}, {0, "."}, {31, "."}, {19, "/\\"}, {30, "\\./"}, {14, "[x]"}};
    for (const Case& c : symbols) {
        mSetMarkerSymbol(c.symbol);
        EXPECT_EQ(local("marker symbol"), c.text) << c.symbol;
    }
    mSetMarkerSize(2);
    EXPECT_EQ(local("marker size"), "0.84375");
    mSetFillStyle(2, 5);
    EXPECT_EQ(local("face pattern"), "\\\\\\\\");
    EXPECT_EQ(local("visibility", "faces"), "on");
    mSetFillStyle(0, 1);
    EXPECT_EQ(local("visibility", "faces"), "off");
    EXPECT_EQ(mGetErrorCount(), 0);
    mSetFillStyle(3, 9);
    EXPECT_EQ(mGetErrorCount(), 1); // internal error 330400
    EXPECT_EQ(local("face pattern"), "\\\\\\\\");
    mSetTextSize(0.005);
    EXPECT_EQ(local("text font", "size"), "0.01000 sru");
}

TEST_F(KitToolsTest, FontsAfterTheStandardOnesNameInstalledFaces) {
    mBuildTrueTypeTable({"Verdana", "Arial"});
    mBuildFontMap();
    mSetTextFont(6);
    EXPECT_EQ(local("text font", "name"), "Arial-GDI-VECTOR"); // position 0 of the sorted table
    mSetTextFont(7);
    EXPECT_EQ(local("text font", "name"), "Verdana-GDI-VECTOR");
    mSetTextFont(8);
    EXPECT_EQ(local("text font", "name"), "Arial-GDI-VECTOR"); // none there
    mSetTextFont(1); // Times New Roman is missing: Arial stands for it
    EXPECT_EQ(local("text font", "name"), "Arial-GDI-VECTOR");
    mFreeTrueTypeTable();
    mSetTextFont(7); // no TrueType fonts at all
    EXPECT_EQ(local("text font", "name"), "Arial-GDI-VECTOR");
}

TEST_F(KitToolsTest, LongLinesAreDrawnInPiecesThatShareTheirEnds) {
    const double f[4] = {0, 1, 0, 1};
    std::copy(f, f + 4, g_ClipFractions);
    std::vector<double> x(4500), y(4500, 0.5);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = i / 4499.0;
    mSetLineStyle(1);
    mDrawConnectLine(4500, x.data(), y.data());
    gfx::beginContentsSearch("*", "polylines");
    std::vector<size_t> counts;
    std::vector<float> firstX;
    gfx::ContentsItem item;
    while (gfx::findContents(item)) {
        auto g = gfx::showGeometry(item.key);
        counts.push_back(g->points.size());
        firstX.push_back(g->points.front().x);
    }
    gfx::endContentsSearch();
    EXPECT_EQ(counts, (std::vector<size_t>{2001, 2001, 500}));
    EXPECT_FLOAT_EQ(firstX[1], static_cast<float>((2000 / 4499.0 * 2 - 1) * 0.99995));
}

// Markers at the points a long line was just given stand for the line's buffer at once only when
// every point lies there as the markers' own mapping would make it: each point within the kit's
// reals, none left out of the buffer, and the same clip region. Otherwise the points are mapped
// and compared one by one, and the list is the same as it would be without the shortcut.
TEST_F(KitToolsTest, MarkersStandForTheLastLinesBufferOnlyWhenEveryPointIsThere) {
    struct Case {
        const char* name;
        bool beyond;   // one point beyond the kit's reals
        int skipped;   // points marked as left out of the line: 0 none, 1 kept, 2 dropped
        bool moved;    // the markers drawn in another clip region
        bool hidden;   // the line drawn with lines off, after a long line at other points
        bool stands;   // the shortcut taken
        size_t points; // the markers' points
        bool shared;   // the list stands for the line's buffer
    };
    const Case cases[] = {
        {"every point there", false, 0, false, false, true, 4500, true},
        {"a point beyond the kit's reals", true, 0, false, false, false, 4499, false},
        {"left-out points kept", false, 1, false, false, true, 4500, true},
        {"left-out points dropped", false, 2, false, false, false, 4500, false},
        {"another clip region", false, 0, true, false, false, 4500, false},
        {"a hidden line after another one", false, 0, false, true, false, 4500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mResetEngineState();
        gfx::openSegment("/driver/null/t");
        const double f[4] = {0, 1, 0, 1};
        std::copy(f, f + 4, g_ClipFractions);
        mSetLineStyle(1);
        std::vector<double> x(4500), y(4500);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = i / 4499.0, y[i] = (i * 7919 % 101) / 100.0;
        if (c.beyond)
            y[2000] = 1e300;
        bool skip[4500] = {};
        if (c.skipped != 0)
            skip[1000] = skip[3000] = true;
        std::vector<double> other(y.size(), 0.25);
        if (c.hidden) {
            ConnectLine earlier(x.size());
            earlier.addBlock(x.data(), other.data(), x.size());
            earlier.finish();
            mSetLineStyle(0);
        }
        {
            ConnectLine line(x.size(), c.skipped == 1);
            line.addBlock(x.data(), y.data(), x.size(), c.skipped != 0 ? skip : nullptr);
            line.finish();
        }
        if (c.moved)
            g_ClipFractions[1] = 0.5;
        MarkerList list(x.size());
        EXPECT_EQ(list.standForLastLine(), c.stands);
        if (!c.stands)
            list.addBlock(x.data(), y.data(), x.size());
        list.insert();
        std::vector<gfx::PointList> lists, lines;
        gfx::beginContentsSearch("...", "marker lists, polylines");
        for (gfx::ContentsItem item; gfx::findContents(item);)
            (item.kind == "polyline" ? lines : lists).push_back(gfx::showGeometry(item.key)->points);
        gfx::endContentsSearch();
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lists[0].size(), c.points);
        EXPECT_EQ(lists[0].sharedBuffer() != nullptr, c.shared);
        // (a piece that a left-out point breaks holds its points itself; the others share them)
        const bool withLine = std::any_of(lines.begin(), lines.end(), [&](const gfx::PointList& piece) {
            return piece.sharedBuffer() != nullptr && piece.sharedBuffer() == lists[0].sharedBuffer();
        });
        EXPECT_EQ(withLine, c.shared);
    }
}

} // namespace
