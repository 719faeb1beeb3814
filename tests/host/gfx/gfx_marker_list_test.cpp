// Marker lists: many markers in one item, each point with its value. A list draws the same picture
// as one segment per point holding its value and its marker, is picked point by point, is written
// to and read back from the metafile with its values (a damaged list is refused), and expands into
// the point segments it stands for.
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace {

// A dump without its first line (the name of the segment dumped).
std::string body(const std::string& dump) {
    return dump.substr(dump.find('\n') + 1);
}

class GfxMarkerList : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::resetKit();
        gfx::setErrorHandler({});
        gfx::setDriverWindowSize("/driver/msw/t", {120, 80});
        gfx::openSegment("/driver/msw/t");
        gfx::setWindow(-1, 1, -1, 1);
    }
    void TearDown() override {
        while (gfx::openSegmentCount() > 0)
            gfx::closeSegment();
        gfx::resetKit();
    }

    // Points on a few rows, some of them on top of each other.
    static std::vector<gfx::Point> points() {
        std::vector<gfx::Point> p;
        for (int i = 0; i < 40; ++i)
            p.push_back(
                {-0.9f + 0.045f * static_cast<float>(i), 0.8f - 0.04f * static_cast<float>(i % 7), 0});
        p.push_back(p[3]);
        return p;
    }
    static std::vector<long> rows(std::size_t n) {
        std::vector<long> v;
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(static_cast<long>(i) + 11);
        return v;
    }

    // The picture of "points" drawn under the given marker symbol and size, as a list or as one
    // segment per point.
    static host::raster::Raster picture(const std::string& symbol, float size, bool list) {
        gfx::openSegment("points");
        gfx::flushContents(".", "everything");
        gfx::setMarkerSymbol(symbol);
        gfx::setMarkerSize(size);
        gfx::setColorByIndex("markers", 2);
        const std::vector<gfx::Point> p = points();
        if (list) {
            EXPECT_NE(gfx::insertMarkerList(p, rows(p.size())), 0);
        } else {
            for (std::size_t i = 0; i < p.size(); ++i) {
                gfx::openSegment("");
                gfx::setUserValue(static_cast<long>(i) + 11);
                gfx::insertMarker(p[i]);
                gfx::closeSegment();
            }
        }
        gfx::closeSegment();
        return gfx::renderToRaster("/driver/msw/t", 120, 80);
    }
};

TEST_F(GfxMarkerList, DrawsThePictureOfOneSegmentPerPoint) {
    for (const char* symbol : {"(*)", ".", "o", "+", "*", "[]", "x"})
        for (const float size : {0.3f, 1.0f}) {
            const auto segments = picture(symbol, size, false);
            const auto list = picture(symbol, size, true);
            EXPECT_EQ(segments.data(), list.data()) << symbol << " " << size;
        }
    // hidden markers draw nothing
    const auto blank = gfx::renderToRaster("/driver/msw/t", 120, 80);
    gfx::openSegment("points");
    gfx::setVisibility("markers = off");
    gfx::closeSegment();
    picture("(*)", 1.0f, true);
    EXPECT_NE(gfx::renderToRaster("/driver/msw/t", 120, 80).data(), blank.data());
    gfx::openSegment("points");
    gfx::setVisibility("markers = off");
    gfx::closeSegment();
    EXPECT_EQ(gfx::renderToRaster("/driver/msw/t", 120, 80).data(), host::raster::Raster(120, 80).data());
}

TEST_F(GfxMarkerList, PickedPointByPoint) {
    gfx::openSegment("points");
    const gfx::Key key =
        gfx::insertMarkerList({{-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.52f, -0.5f, 0}}, {7, 8, 9});
    gfx::closeSegment();
    ASSERT_NE(key, 0);
    ASSERT_EQ(gfx::computeSelectionByPoint("/driver/msw/t", -0.49f, 0.5f), 1);
    gfx::Picked picked;
    ASSERT_TRUE(gfx::findSelection(picked));
    EXPECT_EQ(picked.kind, "marker list");
    EXPECT_EQ(picked.key, key);
    EXPECT_EQ(picked.point, 0);
    // the nearest point first
    ASSERT_EQ(gfx::computeSelectionByPoint("/driver/msw/t", 0.515f, -0.5f), 2);
    ASSERT_TRUE(gfx::findSelection(picked));
    EXPECT_EQ(picked.point, 2);
    ASSERT_TRUE(gfx::findSelection(picked));
    EXPECT_EQ(picked.point, 1);
    EXPECT_EQ(gfx::computeSelectionByArea("/driver/msw/t", 0, 1, -1, 0), 2);
    // an area that holds every point picks the list whole
    ASSERT_EQ(gfx::computeSelectionByArea("/driver/msw/t", -1, 1, -1, 1), 1);
    ASSERT_TRUE(gfx::findSelection(picked));
    EXPECT_EQ(picked.key, key);
    EXPECT_EQ(picked.point, -1);
    EXPECT_EQ(gfx::computeSelectionByPoint("/driver/msw/t", 0, 0), 0);
    // a marker list counts among the markers of selectability
    gfx::openSegment("points");
    gfx::setSelectability("markers = off");
    gfx::closeSegment();
    EXPECT_EQ(gfx::computeSelectionByArea("/driver/msw/t", -1, 1, -1, 1), 0);
}

TEST_F(GfxMarkerList, WrittenAndReadBackWithItsValues) {
    gfx::openSegment("points");
    const std::vector<gfx::Point> p = points();
    gfx::insertMarkerList(p, rows(p.size()));
    gfx::closeSegment();
    const std::string before = gfx::dumpTree("/driver/msw/t");
    EXPECT_NE(before.find("marker list 41:"), std::string::npos) << before;
    EXPECT_NE(before.find("values: 11 12 13"), std::string::npos) << before;
    const std::string text = gfx::metafileText("/driver/msw/t", "");
    gfx::resetKit();
    ASSERT_TRUE(gfx::readMetafileText(text, "/driver/msw/u"));
    EXPECT_EQ(body(gfx::dumpTree("/driver/msw/u")), body(before));
    EXPECT_EQ(body(body(gfx::metafileText("/driver/msw/u", ""))), body(body(text)));

    // damaged lists: a point short, a value that is no whole number, a text among the numbers
    for (const char* damaged :
         {"(marker-list 0.1 0.2 0 5 0.3 0.4 0)", "(marker-list 0.1 0.2 0 5.5)",
          "(marker-list 0.1 0.2 0 \"5\")", "(marker-list)", "(marker-list 1e40 0 0 1)"}) {
        const int errors = gfx::errorCount();
        EXPECT_FALSE(
            gfx::readMetafileText(std::string("(segment \"d\"\n  ") + damaged + ")\n", "/driver/msw/v"))
            << damaged;
        EXPECT_GT(gfx::errorCount(), errors) << damaged;
        EXPECT_EQ(gfx::segmentKey("/driver/msw/v/d"), 0) << damaged;
    }
}

TEST_F(GfxMarkerList, ValuesInEvenStepsTakeNoListAndReadTheSame) {
    // values given as a list or as a first value and a step: those in even steps keep no list,
    // and every reader (the dump, the metafile, the expansion) sees each point's own value
    struct Case {
        const char* name;
        std::vector<long> values; // as given in a list (empty: first and step)
        long first, step;
        std::vector<long> expected;
        bool kept; // the item keeps a list of them
    };
    const std::vector<Case> cases = {
        {"rows in order", {11, 12, 13, 14}, 0, 0, {11, 12, 13, 14}, false},
        {"one value for all", {0, 0, 0, 0}, 0, 0, {0, 0, 0, 0}, false},
        {"rows left out", {1, 2, 4, 5}, 0, 0, {1, 2, 4, 5}, true},
        {"a step given", {}, 5, 3, {5, 8, 11, 14}, false},
        {"one value given", {}, 7, 0, {7, 7, 7, 7}, false},
    };
    const std::vector<gfx::Point> p = {{-0.5f, 0.5f, 0}, {0, 0, 0}, {0.5f, -0.5f, 0}, {0.6f, 0.1f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::openSegment("points");
        gfx::flushContents(".", "everything");
        const gfx::Key key =
            c.values.empty() ? gfx::insertMarkerList(p, c.first, c.step) : gfx::insertMarkerList(p, c.values);
        gfx::closeSegment();
        ASSERT_NE(key, 0);
        const auto item = gfx::showGeometry(key);
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(!item->values.empty(), c.kept);
        std::vector<long> read;
        for (std::size_t i = 0; i < p.size(); ++i)
            read.push_back(item->valueOf(i));
        EXPECT_EQ(read, c.expected);
        std::string listed = "values:";
        for (long v : c.expected)
            listed += " " + std::to_string(v);
        const std::string dump = gfx::dumpTree("/driver/msw/t/points");
        EXPECT_NE(dump.find(listed + "\n"), std::string::npos) << dump;
        // through the metafile and back
        const std::string text = gfx::metafileText("/driver/msw/t/points", "");
        ASSERT_TRUE(gfx::readMetafileText(text, "/driver/msw/u"));
        EXPECT_NE(gfx::dumpTree("/driver/msw/u").find(listed + "\n"), std::string::npos);
        gfx::deleteSegment("/driver/msw/u");
        // expanded: each point's segment holds its value
        gfx::openSegment("points");
        EXPECT_EQ(gfx::expandMarkerLists(), static_cast<int>(p.size()));
        gfx::closeSegment();
        const std::string expanded = gfx::dumpTree("/driver/msw/t/points");
        for (long v : c.expected)
            EXPECT_NE(expanded.find("user value: " + std::to_string(v) + "\n"), std::string::npos) << v;
    }
}

TEST_F(GfxMarkerList, StreamedInPiecesAsTheWholeText) {
    // 10^5 points: a text of a few megabytes, handed over in pieces
    std::vector<gfx::Point> p;
    for (int i = 0; i < 100000; ++i)
        p.push_back({static_cast<float>(i % 1000) / 1000.0f, static_cast<float>(i / 1000) / 100.0f, 0});
    gfx::openSegment("points");
    gfx::insertMarkerList(p, rows(p.size()));
    gfx::closeSegment();
    gfx::openSegment("other");
    gfx::insertText({0, 0, 0}, "after the list");
    gfx::closeSegment();
    const std::string whole = gfx::metafileText("/driver/msw/t", "");
    std::string joined;
    int pieces = 0;
    EXPECT_TRUE(gfx::streamMetafile("/driver/msw/t", "", [&](std::string_view piece) {
        joined += piece;
        ++pieces;
        return true;
    }));
    EXPECT_EQ(joined, whole);
    EXPECT_GT(pieces, 1);
    // a sink that fails ends the writing
    pieces = 0;
    EXPECT_FALSE(gfx::streamMetafile("/driver/msw/t", "", [&](std::string_view) { return ++pieces < 2; }));
    EXPECT_EQ(pieces, 2);
    EXPECT_FALSE(gfx::streamMetafile("/driver/msw/none", "", [](std::string_view) { return true; }));
}

TEST_F(GfxMarkerList, ExpandsIntoOneSegmentPerPoint) {
    // the same points as point segments and as a list: once expanded, the two trees are the same
    const std::vector<gfx::Point> p = points();
    gfx::openSegment("segments");
    gfx::setMarkerSymbol("+");
    for (std::size_t i = 0; i < p.size(); ++i) {
        gfx::openSegment("");
        gfx::setUserValue(static_cast<long>(i) + 11);
        gfx::insertMarker(p[i]);
        gfx::closeSegment();
    }
    gfx::closeSegment();
    gfx::openSegment("list");
    gfx::setMarkerSymbol("+");
    gfx::insertMarkerList(p, rows(p.size()));
    EXPECT_EQ(gfx::expandMarkerLists(), static_cast<int>(p.size()));
    EXPECT_EQ(gfx::expandMarkerLists(), 0);
    gfx::closeSegment();
    EXPECT_EQ(body(gfx::dumpTree("/driver/msw/t/list")), body(gfx::dumpTree("/driver/msw/t/segments")));
    // the new markers have keys of their own and can be picked and deleted
    gfx::openSegment("segments");
    gfx::setVisibility("off");
    gfx::closeSegment();
    ASSERT_GT(gfx::computeSelectionByPoint("/driver/msw/t", p[0].x, p[0].y, 0.001f), 0);
    gfx::Picked picked;
    ASSERT_TRUE(gfx::findSelection(picked));
    EXPECT_EQ(picked.kind, "marker");
    gfx::deleteByKey(picked.key);
    EXPECT_FALSE(gfx::showGeometry(picked.key).has_value());
}

TEST_F(GfxMarkerList, PointsTakenOutBecomePointSegmentsAndTheRestStaysInLists) {
    // Whatever is taken out, the picture shows what one segment per point shows, each point keeps its
    // value, the points left stay in lists (a run of values in even steps keeps no list of them),
    // and the first run left keeps the list's key.
    struct Case {
        const char* name;
        bool stepped; // the values 11, 12, ... given as a first value and a step; else given as a
                      // list that jumps by 100 at point 20
        std::vector<std::size_t> taken;
        std::vector<std::size_t> runs; // sizes of the lists left, in order
    };
    const std::size_t n = points().size(); // 41
    const auto valueOf = [](const Case& c, std::size_t i) {
        return static_cast<long>(i) + 11 + (!c.stepped && i >= 20 ? 100 : 0);
    };
    const std::vector<Case> cases = {
        {"one point inside", true, {7}, {7, 33}},
        {"the first point", true, {0}, {40}},
        {"the last point", true, {40}, {40}},
        {"two points, repeated and out of range", true, {30, 3, 30, 41, 900}, {3, 26, 10}},
        {"neighbours", false, {5, 6}, {5, 34}},
        {"every point", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> taken = c.taken;
        if (taken.empty())
            for (std::size_t i = 0; i < n; ++i)
                taken.push_back(i);
        const auto segments = picture("(*)", 1.0f, false);
        gfx::openSegment("points");
        gfx::flushContents(".", "everything");
        gfx::setMarkerSymbol("(*)");
        gfx::setMarkerSize(1.0f);
        gfx::setColorByIndex("markers", 2);
        std::vector<long> given;
        for (std::size_t i = 0; i < n; ++i)
            given.push_back(valueOf(c, i));
        const gfx::Key list =
            c.stepped ? gfx::insertMarkerList(points(), 11, 1) : gfx::insertMarkerList(points(), given);
        gfx::closeSegment();
        const std::vector<gfx::Key> markers = gfx::takeOutMarkerListPoints(list, taken);
        std::vector<std::size_t> wanted = taken;
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        std::erase_if(wanted, [&](std::size_t i) { return i >= n; });
        ASSERT_EQ(markers.size(), wanted.size());
        for (std::size_t k = 0; k < markers.size(); ++k) {
            const auto marker = gfx::showGeometry(markers[k]);
            ASSERT_TRUE(marker.has_value());
            EXPECT_EQ(marker->kind, gfx::Kind::Marker);
            EXPECT_EQ(marker->points.front(), points()[wanted[k]]);
            ASSERT_TRUE(gfx::openSegmentByKey(gfx::showOwnerByKey(markers[k])));
            EXPECT_EQ(gfx::showUserValue(), valueOf(c, wanted[k]));
            gfx::closeSegment();
        }
        // the lists left: their sizes, the values of their points, the key kept
        std::vector<std::size_t> runs;
        std::vector<long> values;
        gfx::beginContentsSearch("/driver/msw/t/points", "geometry");
        for (gfx::ContentsItem item; gfx::findContents(item);) {
            const auto run = gfx::showGeometry(item.key);
            ASSERT_TRUE(run.has_value());
            runs.push_back(run->points.size());
            std::set<long> steps;
            for (std::size_t i = 0; i < run->points.size(); ++i) {
                values.push_back(run->valueOf(i));
                if (i > 0)
                    steps.insert(run->valueOf(i) - run->valueOf(i - 1));
            }
            EXPECT_EQ(run->values.empty(), steps.size() <= 1);
            if (runs.size() == 1) {
                EXPECT_EQ(item.key, list);
            }
        }
        gfx::endContentsSearch();
        EXPECT_EQ(runs, c.runs);
        std::vector<long> left;
        for (std::size_t i = 0; i < n; ++i)
            if (!std::binary_search(wanted.begin(), wanted.end(), i))
                left.push_back(valueOf(c, i));
        EXPECT_EQ(values, left);
        EXPECT_EQ(gfx::showGeometry(list).has_value(), !c.runs.empty());
        // the same pixels inked (markers drawn in other batches may shade their touching edges
        // a little differently)
        const auto inked = [](const host::raster::Raster& r) {
            std::vector<bool> ink;
            for (std::size_t i = 0; i + 2 < r.data().size(); i += 3)
                ink.push_back(r.data()[i] != 255 || r.data()[i + 1] != 255 || r.data()[i + 2] != 255);
            return ink;
        };
        EXPECT_EQ(inked(gfx::renderToRaster("/driver/msw/t", 120, 80)), inked(segments));
        // a point taken out is picked as a marker of its own, in front of the list
        const gfx::Point at = points()[wanted.front()];
        ASSERT_GT(gfx::computeSelectionByPoint("/driver/msw/t", at.x, at.y, 0.001f), 0);
        gfx::Picked picked;
        ASSERT_TRUE(gfx::findSelection(picked));
        EXPECT_EQ(picked.key, markers.front());
        EXPECT_EQ(picked.point, -1);
        // and the whole comes back the same from the metafile
        const std::string before = body(gfx::dumpTree("/driver/msw/t/points"));
        ASSERT_TRUE(gfx::readMetafileText(gfx::metafileText("/driver/msw/t/points", ""), "/driver/msw/u"));
        EXPECT_EQ(body(gfx::dumpTree("/driver/msw/u")), before);
        gfx::deleteSegment("/driver/msw/u");
    }
    // no list: an error and nothing made; nothing to take out: nothing changes
    gfx::openSegment("points");
    gfx::flushContents(".", "everything");
    const gfx::Key single = gfx::insertMarker({0, 0, 0});
    const gfx::Key list = gfx::insertMarkerList(points(), 11, 1);
    gfx::closeSegment();
    const int errors = gfx::errorCount();
    EXPECT_TRUE(gfx::takeOutMarkerListPoints(single, {0}).empty());
    EXPECT_TRUE(gfx::takeOutMarkerListPoints(0, {0}).empty());
    EXPECT_EQ(gfx::errorCount(), errors + 2);
    EXPECT_TRUE(gfx::takeOutMarkerListPoints(list, {}).empty());
    EXPECT_TRUE(gfx::takeOutMarkerListPoints(list, {n}).empty());
    EXPECT_EQ(gfx::showGeometry(list)->points.size(), n);
}

TEST_F(GfxMarkerList, WrongInputsAreReportedAndMakeNoItem) {
    int errors = gfx::errorCount();
    gfx::openSegment("points");
    EXPECT_EQ(gfx::insertMarkerList({{0, 0, 0}}, {1, 2}), 0);
    EXPECT_GT(gfx::errorCount(), errors);
    errors = gfx::errorCount();
    EXPECT_EQ(gfx::insertMarkerList({{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}}, {1, 2}), 0);
    EXPECT_GT(gfx::errorCount(), errors);
    EXPECT_EQ(gfx::insertMarkerList({}, {}), 0); // nothing to draw: no item, no error
    EXPECT_EQ(gfx::showExistence(".", "geometry"), 0);
    gfx::closeSegment();
    while (gfx::openSegmentCount() > 0)
        gfx::closeSegment();
    errors = gfx::errorCount();
    EXPECT_EQ(gfx::expandMarkerLists(), 0);
    EXPECT_GT(gfx::errorCount(), errors);
}

// A polyline in pieces and a marker list that stand for one shared buffer of points: each reads
// its stretch in place, is written to the metafile and read back as items that hold their points,
// and an edit of one (points of the polyline changed, a point taken out of the list, a text
// moved) changes that item alone.
TEST_F(GfxMarkerList, ItemsSharingOnePointBufferAreEditedApart) {
    auto buffer = std::make_shared<std::vector<gfx::Point>>(points());
    const gfx::PointList::Buffer shared = buffer;
    const std::size_t n = buffer->size();
    gfx::openSegment("line");
    const gfx::Key first = gfx::insertPolyline(gfx::PointList::shared(shared, 0, 21));
    const gfx::Key second = gfx::insertPolyline(gfx::PointList::shared(shared, 20, n - 20));
    gfx::closeSegment();
    gfx::openSegment("points");
    const gfx::Key list = gfx::insertMarkerList(gfx::PointList::shared(shared, 0, n), 0, 0);
    gfx::closeSegment();
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    ASSERT_NE(list, 0);
    buffer.reset();
    // the same dump and metafile as items holding copies of the points
    const std::string text = gfx::metafileText("/driver/msw/t", "");
    const std::string dump = body(gfx::dumpTree("/driver/msw/t"));
    gfx::openSegment("/driver/msw/own");
    gfx::setWindow(-1, 1, -1, 1);
    const std::vector<gfx::Point> p = points();
    gfx::openSegment("line");
    gfx::insertPolyline(std::vector<gfx::Point>(p.begin(), p.begin() + 21));
    gfx::insertPolyline(std::vector<gfx::Point>(p.begin() + 20, p.end()));
    gfx::closeSegment();
    gfx::openSegment("points");
    gfx::insertMarkerList(p, 0, 0);
    gfx::closeSegment();
    gfx::closeSegment();
    EXPECT_EQ(body(body(gfx::metafileText("/driver/msw/own", ""))), body(body(text)));
    EXPECT_EQ(body(gfx::dumpTree("/driver/msw/own")), dump);
    EXPECT_EQ(gfx::showGeometry(first)->points.sharedBuffer(),
              gfx::showGeometry(list)->points.sharedBuffer());
    EXPECT_EQ(gfx::showGeometry(list)->points, gfx::PointList(p));
    ASSERT_TRUE(gfx::readMetafileText(text, "/driver/msw/u"));
    EXPECT_EQ(body(body(gfx::metafileText("/driver/msw/u", ""))), body(body(text)));
    // edits
    const gfx::Point moved{0.5f, 0.5f, 0};
    ASSERT_TRUE(gfx::editPoints(first, 0, 1, {moved}));
    EXPECT_EQ(gfx::showGeometry(first)->points[0], moved);
    EXPECT_EQ(gfx::showGeometry(first)->points.sharedBuffer(), nullptr);
    EXPECT_EQ(gfx::showGeometry(list)->points[0], p[0]);
    EXPECT_EQ(gfx::showGeometry(second)->points[0], p[20]);
    gfx::openSegment("points");
    EXPECT_EQ(gfx::takeOutMarkerListPoints(list, {20}).size(), 1u);
    gfx::closeSegment();
    EXPECT_EQ(gfx::showGeometry(list)->points.size(), 20u);
    EXPECT_EQ(gfx::showGeometry(second)->points,
              gfx::PointList(std::vector<gfx::Point>(p.begin() + 20, p.end())));
    gfx::openSegment("text");
    const gfx::Key text1 = gfx::insertText(p[1], "a");
    const gfx::Key text2 = gfx::insertText(p[1], "b");
    gfx::closeSegment();
    ASSERT_TRUE(gfx::moveText(text1, moved));
    EXPECT_EQ(gfx::showGeometry(text1)->points[0], moved);
    EXPECT_EQ(gfx::showGeometry(text2)->points[0], p[1]);
    // a copy of a shared list reads the same points, and its own edit copies them
    gfx::PointList a = gfx::PointList::shared(std::make_shared<const std::vector<gfx::Point>>(p), 3, 5);
    gfx::PointList b = a;
    b.set(0, moved);
    b.push_back(moved);
    EXPECT_EQ(a[0], p[3]);
    EXPECT_EQ(a.size(), 5u);
    EXPECT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0], moved);
    EXPECT_EQ(b[1], p[4]);
    EXPECT_EQ(std::vector<gfx::Point>(a), std::vector<gfx::Point>(p.begin() + 3, p.begin() + 8));
}

} // namespace
