// A control chart's symbols (the points that pass and those that fail their tests) kept as marker
// lists draw the same picture as with one segment per point, through the marker list's size
// threshold of plots.
#include "commands/command_registration.h"
#include "graph/elements/symbols.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/requests/graph_request.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "support/command_session.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class ControlChartMarkerListTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                      36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                      42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28});
    }
    void TearDown() override {
        g_MarkerListFrom = from;
        CommandSessionTest::TearDown();
    }
    static std::vector<uint8_t> picture() {
        return gfx::renderToRaster(mGraphWindows().back().path, 682, 468).data();
    }
    static int count(const char* kinds, const char* segments = "Marker*") {
        gfx::beginContentsSearch(std::string("?Current/.../Annotation/") + segments + "/...", kinds);
        const int n = gfx::showContentsCount();
        gfx::endContentsSearch();
        return n;
    }
    // The annotation's text segments.
    static int textSegments() {
        gfx::beginSegmentSearch("?Current/.../Annotation/Text*");
        const int n = gfx::showSegmentCount();
        gfx::endSegmentSearch();
        return n;
    }
    // The points of the chart's lines.
    static int linePoints() {
        int points = 0;
        gfx::beginContentsSearch("?Current/.../Annotation/Line*/...", "polylines");
        for (gfx::ContentsItem item; gfx::findContents(item);)
            points += static_cast<int>(gfx::showGeometry(item.key)->points.size());
        gfx::endContentsSearch();
        return points;
    }
    INT4 from = g_MarkerListFrom;
};

TEST_F(ControlChartMarkerListTest, SymbolsAsMarkerListsDrawTheSamePicture) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"ICHA C1"}, std::vector<std::string>{"ICHA C1;", "TEST 1:8."},
          std::vector<std::string>{"MRCH C1;", "TEST 1."}}) {
        SCOPED_TRACE(command[0]);
        g_MarkerListFrom = 1000000;
        run(command);
        ASSERT_FALSE(mGraphWindows().empty());
        EXPECT_EQ(count("marker lists"), 0);
        const int markers = count("markers");
        EXPECT_GT(markers, 0);
        const int texts = count("texts", "Text*"), labelSegments = textSegments();
        const int points = linePoints();
        const std::vector<uint8_t> segments = picture();
        g_MarkerListFrom = 1;
        run(command);
        EXPECT_GT(count("marker lists"), 0);
        EXPECT_EQ(count("markers"), 0);
        // the test marks alike share one segment, their texts its items; the limit lines keep
        // the ends of their level stretches
        EXPECT_EQ(count("texts", "Text*"), texts);
        EXPECT_LE(textSegments(), command.size() > 1 ? labelSegments - 1 : labelSegments);
        EXPECT_LT(linePoints(), points);
        EXPECT_TRUE(picture() == segments);
    }
}

// A chart of many points draws its test marks alike into one segment once they are as many as
// a plot's points that go into a marker list, and keeps its limit lines short; a chart of fewer
// keeps a segment for each mark.
TEST_F(ControlChartMarkerListTest, ManyTestMarksShareOneSegment) {
    std::vector<double> shifted;
    for (int i = 0; i < 400; ++i)
        shifted.push_back((i < 200 ? 10.0 : 14.0) + 0.5 * ((i * 7919) % 13 - 6) / 6.0);
    setColumn(1, shifted);
    std::vector<uint8_t> apart;
    for (const INT4 from : {1000000, 50}) {
        SCOPED_TRACE(from);
        g_MarkerListFrom = from;
        run({"ICHA C1;", "TEST 1."});
        ASSERT_FALSE(mGraphWindows().empty());
        const int texts = count("texts", "Text*");
        EXPECT_GE(texts, 100);
        // a segment for each text, or for the title, the test marks and the three lines' labels
        EXPECT_EQ(textSegments(), from == 50 ? 1 + 1 + 3 : texts);
        EXPECT_EQ(linePoints(), from == 50 ? 400 + 3 * 2 : 4 * 400);
        if (apart.empty())
            apart = picture();
        else
            EXPECT_TRUE(picture() == apart);
    }
}

// Data with stretches of one value: the data line keeps the ends of each stretch while the
// symbols stand on every point, with and without failed points; a moving range chart's line
// (its first point absent) too.
TEST_F(ControlChartMarkerListTest, TheDataLineKeepsTheEndsOfLevelStretchesAndTheSymbolsEveryPoint) {
    std::vector<double> levels;
    for (int i = 0; i < 300; ++i)
        levels.push_back(10.0 + (i / 4) % 5 + (i >= 240 ? 8.0 : 0.0)); // runs of four; a shift at the end
    setColumn(1, levels);
    // the points of a line through `values` (absent: NaN) that are not in the middle of three equal
    auto ends = [](const std::vector<double>& values) {
        int n = 0;
        for (std::size_t k = 0; k < values.size(); ++k)
            n += values[k] == values[k] && !(k > 0 && k + 1 < values.size() && values[k] == values[k - 1] &&
                                             values[k] == values[k + 1])
                     ? 1
                     : 0;
        return n;
    };
    std::vector<double> ranges = {std::numeric_limits<double>::quiet_NaN()};
    for (std::size_t k = 1; k < levels.size(); ++k)
        ranges.push_back(std::fabs(levels[k] - levels[k - 1]));
    struct Case {
        std::vector<std::string> command;
        int points, dataLine, limitLines;
    };
    for (const Case& c :
         {Case{{"ICHA C1"}, 300, ends(levels), 3}, Case{{"ICHA C1;", "TEST 1 2."}, 300, ends(levels), 3},
          Case{{"MRCH C1;", "TEST 1."}, 299, ends(ranges), 3}}) {
        SCOPED_TRACE(c.command.back());
        for (const INT4 from : {1000000, 50}) {
            SCOPED_TRACE(from);
            g_MarkerListFrom = from;
            run(c.command);
            ASSERT_FALSE(mGraphWindows().empty());
            int symbols = count("markers");
            gfx::beginContentsSearch("?Current/.../Annotation/Marker*/...", "marker lists");
            for (gfx::ContentsItem item; gfx::findContents(item);)
                symbols += static_cast<int>(gfx::showGeometry(item.key)->points.size());
            gfx::endContentsSearch();
            EXPECT_EQ(symbols, c.points);
            // the stretches' ends and the limit lines' ends, or every point of each line
            EXPECT_EQ(linePoints(),
                      from == 50 ? c.dataLine + 2 * c.limitLines : c.points + 300 * c.limitLines);
        }
    }
}

// Many test marks go into the request as one record of numbered labels (each mark's point, its
// height and the lowest test it failed) instead of a label record each; TEST's STORE keeps the
// same points and tests either way.
TEST_F(ControlChartMarkerListTest, ManyTestMarksAreOneRecordOfNumbers) {
    std::vector<double> shifted;
    for (int i = 0; i < 400; ++i)
        shifted.push_back((i < 200 ? 10.0 : 14.0) + 0.5 * ((i * 7919) % 13 - 6) / 6.0);
    shifted[20] = 30; // fails test 1 in the first half, above the centre line
    setColumn(1, shifted);
    struct Marks {
        std::vector<double> x, y, numbers, storedPoints, storedTests;
    };
    std::vector<Marks> found;
    for (const INT4 from : {1000000, 50}) {
        SCOPED_TRACE(from);
        g_MarkerListFrom = from;
        run({"ICHA C1;", "TEST 1 2;", "  STORE C5 C6."});
        ASSERT_FALSE(mDrawnGraphs().empty());
        Marks m;
        int numberRecords = 0;
        for (const GraphRecord& r : mDrawnGraphs().back().records) {
            if (r.code == GREC_LABEL && r.text.size() == 1) {
                m.x.push_back(r.values[0]);
                m.y.push_back(r.values[1]);
                m.numbers.push_back(r.text[0] - '0');
            } else if (r.code == GREC_NUMBERS) {
                ++numberRecords;
                const std::size_t n = r.values.size() / 3;
                m.x.assign(r.values.begin(), r.values.begin() + static_cast<std::ptrdiff_t>(n));
                m.y.assign(r.values.begin() + static_cast<std::ptrdiff_t>(n),
                           r.values.begin() + static_cast<std::ptrdiff_t>(2 * n));
                m.numbers.assign(r.values.begin() + static_cast<std::ptrdiff_t>(2 * n), r.values.end());
                ASSERT_EQ(r.items.size(), 1u);
                EXPECT_EQ(r.items[0], (GraphItem{101, {2}, ""}));
            }
        }
        EXPECT_EQ(numberRecords, from == 50 ? 1 : 0);
        EXPECT_GE(m.x.size(), 100u);
        m.storedPoints = column(5);
        m.storedTests = column(6);
        EXPECT_EQ(m.storedPoints, m.x);
        EXPECT_EQ(m.storedTests, m.numbers);
        found.push_back(m);
    }
    EXPECT_EQ(found[0].x, found[1].x);
    EXPECT_EQ(found[0].y, found[1].y);
    EXPECT_EQ(found[0].numbers, found[1].numbers);
}

// A chart longer than one piece of its data line: the symbols' marker list stands for the line's
// own buffer of points (with a level stretch, whose middle point the line leaves out but keeps
// for the symbols, and without), so that the points are held once; its points are those the line
// passes through and leaves out, in order. Failed points' symbols keep lists of their own.
TEST_F(ControlChartMarkerListTest, TheSymbolsShareTheDataLinesPoints) {
    struct Case {
        std::vector<std::string> command;
        bool stretch, shared;
    };
    for (const Case& c : {Case{{"ICHA C1"}, false, true}, Case{{"ICHA C1"}, true, true},
                          Case{{"MRCH C1"}, false, true}, Case{{"ICHA C1;", "TEST 1."}, true, false}}) {
        SCOPED_TRACE(c.command.front() + (c.stretch ? " with a stretch" : ""));
        std::vector<double> values;
        for (int i = 0; i < 4500; ++i)
            values.push_back(10.0 + ((i * 7919) % 101) / 25.0 +
                             (i >= 4400 && c.command.size() > 1 ? 9.0 : 0.0));
        if (c.stretch)
            values[1000] = values[1001] = values[1002] = 12.0;
        setColumn(1, values);
        g_MarkerListFrom = 50;
        run(c.command);
        ASSERT_FALSE(mGraphWindows().empty());
        std::vector<gfx::PointList> pieces;
        gfx::beginContentsSearch("?Current/.../Annotation/Line1/...", "polylines");
        for (gfx::ContentsItem item; gfx::findContents(item);)
            pieces.push_back(gfx::showGeometry(item.key)->points);
        gfx::endContentsSearch();
        ASSERT_GE(pieces.size(), 3u);
        std::vector<gfx::PointList> lists;
        gfx::beginContentsSearch("?Current/.../Annotation/Marker*/...", "marker lists");
        for (gfx::ContentsItem item; gfx::findContents(item);)
            lists.push_back(gfx::showGeometry(item.key)->points);
        gfx::endContentsSearch();
        ASSERT_FALSE(lists.empty());
        const gfx::PointList& symbols = lists.front();
        EXPECT_EQ(symbols.size(), c.command.front() == "MRCH C1" ? 4499u : c.shared ? 4500u : 4400u);
        EXPECT_EQ(symbols.sharedBuffer() != nullptr, c.shared);
        if (!c.shared)
            continue;
        // (the pieces the stretch breaks hold their points themselves)
        std::size_t sharing = 0;
        for (const gfx::PointList& piece : pieces)
            sharing += piece.sharedBuffer() == symbols.sharedBuffer() ? 1 : 0;
        EXPECT_EQ(sharing, pieces.size() - (c.stretch ? 1 : 0));
        // the line's points, one piece after another (each starting at the last one's end), are
        // the symbols' less the middle of the stretch
        std::vector<gfx::Point> line;
        for (const gfx::PointList& piece : pieces)
            line.insert(line.end(), piece.begin() + (line.empty() ? 0 : 1), piece.end());
        std::vector<gfx::Point> expected(symbols.begin(), symbols.end());
        if (c.stretch)
            expected.erase(expected.begin() + 1001);
        EXPECT_EQ(line, expected);
    }
}

} // namespace
} // namespace ksxtest
