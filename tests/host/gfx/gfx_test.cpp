#include "host/gfx/gfx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace gfx = host::gfx;

namespace {

class Kit : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::resetKit();
        gfx::setErrorHandler([this](int, int code, int, const std::vector<std::string>& lines) {
            codes.push_back(code);
            last = lines.empty() ? "" : lines[0];
        });
    }
    void TearDown() override { gfx::resetKit(); }

    std::vector<int> codes;
    std::string last;
};

std::vector<std::string> searchAll(std::string_view pattern) {
    std::vector<std::string> out;
    gfx::beginSegmentSearch(pattern);
    std::string p;
    while (gfx::findSegment(p))
        out.push_back(p);
    gfx::endSegmentSearch();
    return out;
}

TEST_F(Kit, PathsAliasesAndWildcards) {
    gfx::defineAlias("?Picture", "/driver/null/kestrix0");
    for (const char* p : {"?Picture/Figure1/Region/Figure Box", "?Picture/Figure1/Region/Data Box",
                          "?Picture/Figure2/Object/Data", "?Picture/Figure2/Object/Frame/Tick"})
        gfx::createSegment(p);
    struct Case {
        const char* pattern;
        std::vector<std::string> found;
    } cases[] = {
        {"?Picture/figure1/region/*",
         {"/driver/null/kestrix0/Figure1/Region/Figure Box",
          "/driver/null/kestrix0/Figure1/Region/Data Box"}},
        {"?Picture/Fig*", {"/driver/null/kestrix0/Figure1", "/driver/null/kestrix0/Figure2"}},
        {"?Picture/.../Data", {"/driver/null/kestrix0/Figure2/Object/Data"}},
        {"?Picture/*/Object/*/Tick", {"/driver/null/kestrix0/Figure2/Object/Frame/Tick"}},
        {"?Picture/Figure3", {}},
        {"/driver/null/kestrix0/Figure1/Region/..", {"/driver/null/kestrix0/Figure1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchAll(c.pattern), c.found) << c.pattern;

    // Names compare without case; the first spelling stays.
    gfx::Key k = gfx::openSegment("?PICTURE/figure1");
    EXPECT_EQ(gfx::segmentPath(k), "/driver/null/kestrix0/Figure1");
    EXPECT_EQ(gfx::segmentKey("."), k);
    EXPECT_EQ(gfx::segmentKey("region/data box"), gfx::segmentKey("?Picture/Figure1/Region/Data Box"));
    gfx::closeSegment();
    EXPECT_TRUE(codes.empty());

    EXPECT_EQ(gfx::segmentKey("?Nowhere/x"), 0);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(last, "Alias \"?Nowhere\" is not defined");
}

TEST_F(Kit, OpenCloseUnnamedDeleteRenameFront) {
    gfx::openSegment("/a");
    gfx::Key anon = gfx::openSegment("");
    gfx::insertMarker({0, 0, 0});
    gfx::closeSegment();
    gfx::createSegment("b");
    gfx::createSegment("c");
    EXPECT_EQ(gfx::openSegmentCount(), 1);
    gfx::bringToFront("b");
    gfx::closeSegment();
    EXPECT_EQ(gfx::dumpTree("/a"), "a\n  (unnamed)\n    marker: (0 0 0)\n  c\n  b\n");

    gfx::renameSegment("/a/b", "/z/moved");
    EXPECT_EQ(gfx::segmentKey("/a/b"), 0);
    EXPECT_NE(gfx::segmentKey("/z/moved"), 0);
    gfx::deleteSegment("/a/*");
    EXPECT_EQ(gfx::dumpTree("/a"), "a\n");
    EXPECT_FALSE(gfx::showGeometry(anon).has_value()); // keys of deleted things are gone
    codes.clear();
    gfx::closeSegment(); // nothing open
    gfx::deleteSegment("/nothing");
    gfx::deleteSegment("/nothing*"); // a wildcard that finds nothing is no error
    EXPECT_EQ(codes.size(), 2u);
}

TEST_F(Kit, NetAttributesStylesAndLocks) {
    gfx::openSegment("/p");
    gfx::setVisibility("lines=off,edges=off");
    gfx::setColorByIndex("lines, edges, face contrast", 3);
    gfx::setUserOptions("LDFill =        1, 3D = 0");
    gfx::openSegment("q");
    gfx::setVisibility("lines=on ,edges=on");
    gfx::openSegment("r");
    gfx::closeSegment();
    gfx::closeSegment();
    gfx::closeSegment();
    gfx::openSegment("/style library/kestrix/bold");
    gfx::setLineWeight(3);
    gfx::closeSegment();
    gfx::openSegment("/p/q/r");
    gfx::styleSegment("?Style Library/kestrix/bold");
    struct Case {
        const char* family;
        const char* option;
        std::optional<std::string> net;
    } cases[] = {
        {"visibility", "lines", "on"},         {"visibility", "edges", "on"},
        {"visibility", "faces", std::nullopt}, {"color", "edges", "index 3"},
        {"color", "markers", std::nullopt},    {"user options", "ldfill", "1"},
        {"user options", "LDFill", "1"},       {"line weight", "", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::showNet(c.family, c.option), c.net) << c.family << "/" << c.option;
    EXPECT_FALSE(gfx::showLocal("visibility", "lines").has_value());
    gfx::closeSegment();

    // A lock on /p makes its "lines=off" win over q's local "on".
    gfx::openSegment("/p");
    gfx::setAttributeLock("visibility", "lines");
    gfx::closeSegment();
    EXPECT_EQ(gfx::showNetAt("/p/q/r", "visibility", "lines"), "off");
    EXPECT_EQ(gfx::showNetAt("/p/q/r", "visibility", "edges"), "on");

    // "everything" covers every kind and replaces the kinds set before it.
    gfx::openSegment("/p/q");
    gfx::setVisibility("off");
    EXPECT_EQ(gfx::showLocal("visibility", "faces"), "off");
    EXPECT_FALSE(gfx::showLocal("visibility", "edges") == std::optional<std::string>("on"));
    gfx::closeSegment();
}

TEST_F(Kit, GeometryInkEditAndExistence) {
    gfx::openSegment("/g");
    for (int i = 0; i < 3; ++i)
        gfx::insertInk({float(i), 0, 0});
    gfx::restartInk();
    gfx::insertInk({5, 5, 0});
    gfx::Key poly = gfx::insertPolygon({{0, 0, 0}});
    EXPECT_TRUE(gfx::editPoints(poly, -1, 0, {{1, 0, 0}}));
    EXPECT_TRUE(gfx::editPoints(poly, -1, 0, {{1, 1, 0}}));
    EXPECT_TRUE(gfx::editPoints(poly, 1, 1, {}));
    EXPECT_FALSE(gfx::editPoints(poly, 5, 0, {}));
    gfx::Key t = gfx::insertText({0.5f, 0.5f, 0}, "a \"b\"");
    EXPECT_TRUE(gfx::moveText(t, {0, 0, 0}));
    gfx::setWindow(-1, 1, -1, 1);
    gfx::closeSegment();
    EXPECT_EQ(gfx::dumpTree("/g"), "g\n  window: -1 1 -1 1\n"
                                   "  polyline 3: (0 0 0) (1 0 0) (2 0 0)\n"
                                   "  polyline 1: (5 5 0)\n"
                                   "  polygon 2: (0 0 0) (1 1 0)\n"
                                   "  text: (0 0 0) \"a \\\"b\\\"\"\n");
    EXPECT_EQ(gfx::showOwnerByKey(t), gfx::segmentKey("/g"));
    EXPECT_TRUE(gfx::renumberKey(t, 77));
    EXPECT_EQ(gfx::showGeometry(77)->text, "a \"b\"");
    EXPECT_EQ(gfx::showExistence("/g", "self"), 1);
    EXPECT_EQ(gfx::showExistence("/g", "window"), 1);
    EXPECT_EQ(gfx::showExistence("/g", "geometry"), 4);
    EXPECT_EQ(gfx::showExistence("/h", "self"), 0);

    gfx::beginContentsSearch("/g", "polylines");
    EXPECT_EQ(gfx::showContentsCount(), 2);
    gfx::endContentsSearch();
    gfx::flushContents("/g", "polylines");
    EXPECT_EQ(gfx::showExistence("/g", "geometry"), 2);
}

TEST_F(Kit, BadInputIsReportedNotFatal) {
    EXPECT_EQ(gfx::insertMarker({0, 0, 0}), 0); // nothing open
    gfx::openSegment("/x");
    EXPECT_EQ(gfx::insertMarker({std::numeric_limits<float>::quiet_NaN(), 0, 0}), 0);
    EXPECT_EQ(gfx::insertPolyline({{0, 0, 0}}), 0);
    gfx::setWindow(1, -1, -1, 1);
    EXPECT_FALSE(gfx::showWindow().has_value());
    EXPECT_FALSE(gfx::openSegmentByKey(123456));
    gfx::renameSegment("/x", "/x/inside"); // into itself
    gfx::closeSegment();
    EXPECT_EQ(codes.size(), 6u);
    EXPECT_EQ(gfx::errorCount(), 6);
}

// A long list is refused for one coordinate that is not a finite number, wherever it lies, and
// taken with the extremes of the finite ones.
TEST_F(Kit, LongListsRefuseAnyPointNotFinite) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        std::size_t at;
        int coordinate; // 0 x, 1 y, 2 z
        float value;
        bool taken;
    } cases[] = {
        {0, 0, std::numeric_limits<float>::quiet_NaN(), false},
        {4999, 1, kInf, false},
        {2500, 2, -kInf, false},
        {17, 1, -std::numeric_limits<float>::quiet_NaN(), false},
        {3, 0, std::numeric_limits<float>::max(), true},
        {9, 1, -std::numeric_limits<float>::max(), true},
        {11, 2, std::numeric_limits<float>::denorm_min(), true},
        {12, 0, -0.0f, true},
    };
    gfx::openSegment("/x");
    for (const auto& c : cases) {
        std::vector<gfx::Point> points(5000, gfx::Point{0.5f, -0.5f, 0});
        float* coordinate[] = {&points[c.at].x, &points[c.at].y, &points[c.at].z};
        *coordinate[c.coordinate] = c.value;
        EXPECT_EQ(gfx::insertPolyline(points) != 0, c.taken) << c.at << " " << c.value;
        EXPECT_EQ(gfx::insertMarkerList(points, 0, 1) != 0, c.taken) << c.at << " " << c.value;
    }
    gfx::closeSegment();
}

TEST_F(Kit, ConvertAndTextExtentFollowNestedWindows) {
    gfx::setDriverWindowSize("/driver/null/w", {400, 200});
    gfx::openSegment("/driver/null/w/fig");
    gfx::setWindow(0, 1, -1, 0); // the lower right quarter
    gfx::setTextFont("size = 0.1 sru");
    auto p = gfx::convertPosition("local window", {{-1, -1, 0}, {1, 1, 0}}, "outer pixels");
    EXPECT_EQ(p[0], (gfx::Point{200, 200, 0}));
    EXPECT_EQ(p[1], (gfx::Point{400, 100, 0}));
    auto back = gfx::convertPosition("outer pixels", p, "local window");
    EXPECT_EQ(back[0], (gfx::Point{-1, -1, 0}));
    // Object coordinates under a camera land where the mapping in double precision puts them.
    gfx::setCameraTarget(0.25f, -2, 0);
    gfx::setCameraField(3, 0.5f);
    const gfx::PixelMapping m = gfx::objectToPixels();
    for (const gfx::Point q :
         {gfx::Point{0.25f, -2, 0}, gfx::Point{1.75f, -1.75f, 0}, gfx::Point{-0.3f, 0.1f, 0}}) {
        const gfx::Point px = gfx::convertPosition("object", {q}, "outer pixels")[0];
        EXPECT_NEAR(q.x * m.scaleX + m.offsetX, px.x, 1e-3) << q.x;
        EXPECT_NEAR(q.y * m.scaleY + m.offsetY, px.y, 1e-3) << q.y;
    }
    gfx::closeSegment();
    float w = 0, h = 0;
    ASSERT_TRUE(gfx::computeTextExtent("/driver/null/w/fig", "XX", w, h));
    // Height 0.1 of the window plus line spacing; width the advance of the text in the default
    // face (Arial's metrics: "X" advances 1366/2048 of the em), the local window being 200 x 100
    // pixels.
    EXPECT_FLOAT_EQ(h, 0.122f);
    EXPECT_NEAR(w, 2 * 1366.0 / 2048 * 0.1 * 100 / 200, 1e-4);
}

// The faces graphs name are found by fontconfig in their metric twins: a text's extent is its
// advance in that face (Liberation's advances of "M": 1229, 1706 and 1821 of 2048 em units).
TEST_F(Kit, TextExtentsAreTheNamedFacesOwnAdvances) {
    struct Case {
        const char* font;
        double advance; // of "M", in ems
    };
    const Case cases[] = {{"name = Courier New-GDI-VECTOR", 1229.0 / 2048},
                          {"name = Arial-GDI-VECTOR", 1706.0 / 2048},
                          {"name = Times New Roman-GDI-VECTOR", 1821.0 / 2048},
                          {"size = 0.1 sru", 1706.0 / 2048}}; // no name: Arial
    gfx::setDriverWindowSize("/driver/null/w", {200, 200});
    for (const Case& c : cases) {
        gfx::openSegment("/driver/null/w/t");
        gfx::setTextFont("size = 0.1 sru");
        gfx::setTextFont(c.font);
        gfx::closeSegment();
        float w = 0, h = 0;
        ASSERT_TRUE(gfx::computeTextExtent("/driver/null/w/t", "MMMM", w, h));
        EXPECT_NEAR(w, 4 * c.advance * 0.1, 1e-4) << c.font;
        gfx::deleteSegment("/driver/null/w/t");
    }
}

TEST_F(Kit, PickingNearestFrontFirstAndHonoursVisibility) {
    gfx::openSegment("/driver/null/pick");
    gfx::openSegment("back");
    gfx::Key square =
        gfx::insertPolygon({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    gfx::closeSegment();
    gfx::openSegment("front");
    gfx::Key marker = gfx::insertMarker({0.1f, 0.1f, 0});
    gfx::Key line = gfx::insertLine({-1, 0.9f, 0}, {1, 0.9f, 0});
    gfx::closeSegment();
    gfx::openSegment("hidden");
    gfx::setVisibility("markers = off");
    gfx::insertMarker({0.1f, 0.1f, 0});
    gfx::closeSegment();
    gfx::closeSegment();

    struct Case {
        float x, y;
        std::vector<gfx::Key> keys;
    } cases[] = {
        {0.1f, 0.1f, {marker, square}},
        {0.0f, 0.0f, {square}},
        {0.3f, 0.91f, {line}},
        {0.8f, -0.8f, {}},
    };
    for (const Case& c : cases) {
        gfx::computeSelectionByPoint("/driver/null/pick", c.x, c.y);
        std::vector<gfx::Key> got;
        gfx::Picked pk;
        while (gfx::findSelection(pk))
            got.push_back(pk.key);
        EXPECT_EQ(got, c.keys) << c.x << "," << c.y;
    }
    gfx::computeSelectionByArea("/driver/null/pick", -0.6f, 0.6f, -0.6f, 0.6f);
    gfx::Picked pk;
    ASSERT_TRUE(gfx::findSelection(pk));
    EXPECT_EQ(pk.segment, "/driver/null/pick/front");
    EXPECT_EQ(gfx::showSelectionCount(), 2);
}

TEST_F(Kit, MetafileRoundTripWithLibrariesAndBadFiles) {
    gfx::openSegment("/include library/kestrix/lights");
    gfx::insertDistantLight(1, 1, -1);
    gfx::closeSegment();
    gfx::openSegment("/pic");
    gfx::setUserOptions("GraphicsVersion = 6, CanBrush = 0");
    gfx::setTextFont("name = Arial-GDI-VECTOR, size =    0.03000 sru");
    gfx::includeSegment("/include library/kestrix/lights");
    gfx::openSegment("Figure1");
    gfx::setWindow(-0.5f, 0.5f, -0.25f, 1);
    gfx::insertPolyline({{0.1f, 0.2f, 0}, {1.0f / 3, 2, 0}});
    gfx::insertText({0, 0, 0}, "say \"hi\"\\");
    gfx::setUserValue(42);
    gfx::openSegment("");
    gfx::insertMesh(2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}});
    gfx::closeSegment();
    gfx::closeSegment();
    gfx::closeSegment();

    std::string text = gfx::metafileText("/pic", "follow cross-references");
    std::string before = gfx::dumpTree("/pic");
    std::string lights = gfx::dumpTree("/include library/kestrix/lights");
    gfx::deleteSegment("/include library/kestrix");
    ASSERT_TRUE(gfx::readMetafileText(text, "/copy"));
    std::string after = gfx::dumpTree("/copy");
    EXPECT_EQ(after.substr(after.find('\n')), before.substr(before.find('\n')));
    EXPECT_EQ(gfx::dumpTree("/include library/kestrix/lights"), lights);
    EXPECT_EQ(gfx::metafileText("/copy", ""), [&] {
        std::string t = gfx::metafileText("/pic", "");
        return t.replace(t.find("\"pic\""), 5, "\"copy\"");
    }());

    // Through a file; without "overwrite" an existing file is refused.
    // a name of this process's own: test programs of other builds may run at the same time
    auto file =
        (std::filesystem::temp_directory_path() / ("ksx_gfx_test_" + std::to_string(::getpid()) + ".kgf"))
            .string();
    std::remove(file.c_str());
    EXPECT_TRUE(gfx::writeMetafile("/pic", file, "overwrite, follow cross-references"));
    EXPECT_FALSE(gfx::writeMetafile("/pic", file, ""));
    EXPECT_TRUE(gfx::readMetafile(file, "/third", ""));
    std::remove(file.c_str());
    EXPECT_EQ(gfx::metafileText("/third", ""), [&] {
        std::string t = gfx::metafileText("/pic", "");
        return t.replace(t.find("\"pic\""), 5, "\"third\"");
    }());

    // Read twice, a file's library segments are replaced, not doubled.
    ASSERT_TRUE(gfx::readMetafileText(text, "/fourth"));
    EXPECT_EQ(gfx::dumpTree("/include library/kestrix/lights"), lights);
    // A library block never replaces the segment read into, nor one above it.
    EXPECT_TRUE(
        gfx::readMetafileText("(segment \"x\") (library \"/fifth\" (segment \"y\"))", "/fifth/inner"));
    EXPECT_NE(gfx::segmentKey("/fifth/inner"), 0);

    // A bad or cut-off file changes nothing.
    codes.clear();
    for (const char* bad :
         {"", "(segment \"a\"", "(segment \"a\" (marker 1 2))", "(segment \"a\" (text 0 0 0 7))",
          "(library \"x\")", "(segment \"a\") (library \"rel\" (segment \"b\"))",
          // names a path cannot reach, wildcard libraries, reals and meshes beyond the kit's range
          "(segment \"a\" (segment \"b/c\"))", "(segment \"a\" (segment \"x*\"))",
          "(segment \"a\") (library \"/*\" (segment \"b\"))", "(segment \"a\" (marker 1e39 0 0))",
          "(segment \"a\" (mesh 1e12 2 0 0 0 1 0 0 0 1 0 1 1 1))"}) {
        EXPECT_FALSE(gfx::readMetafileText(bad, "/bad")) << bad;
        EXPECT_EQ(gfx::segmentKey("/bad"), 0) << bad;
    }
    EXPECT_EQ(codes.size(), 11u);
}

TEST_F(Kit, IncludesThatFormACycleCannotRunAway) {
    gfx::openSegment("/driver/null/cyc/a");
    gfx::insertMarker({0, 0, 0});
    gfx::includeSegment("/driver/null/cyc"); // one above it: refused
    gfx::closeSegment();
    EXPECT_EQ(codes.size(), 1u);
    // A file can still make two segments include each other.
    ASSERT_TRUE(gfx::readMetafileText("(segment \"x\" (segment \"p\" (include \"%/q\") (marker 0 0 0))"
                                      " (segment \"q\" (include \"%/p\") (include \"%/p\")))",
                                      "/driver/null/cyc"));
    // The markers of a and p, and p twice more through q; never q in p in q.
    EXPECT_EQ(gfx::computeSelectionByPoint("/driver/null/cyc", 0, 0), 4);
}

TEST_F(Kit, RecordingDriverKeepsOneDumpPerUpdate) {
    gfx::RecordingDriver rec;
    gfx::attachDriver("/driver/null/rec", &rec);
    gfx::openSegment("/driver/null/rec");
    gfx::insertMarker({0, 0, 0});
    gfx::closeSegment();
    gfx::controlUpdate("/driver/null/rec", "redraw everything");
    EXPECT_EQ(gfx::showUpdateMark("/driver/null/rec"), "redraw everything");
    gfx::updateDisplay();
    gfx::updateDisplay();
    ASSERT_EQ(rec.frames().size(), 2u);
    EXPECT_EQ(rec.frames()[0], "rec\n  marker: (0 0 0)\n");
    EXPECT_EQ(gfx::showUpdateMark("/driver/null/rec"), "");
    gfx::attachDriver("/driver/null/rec", nullptr);
}

TEST_F(Kit, RotationAboutACentre) {
    gfx::Matrix m = gfx::offCentreRotation(0, 0, 90, {1, 1, 0});
    auto p = gfx::transformPoints({{2, 1, 0}}, m);
    EXPECT_NEAR(p[0].x, 1, 1e-6);
    EXPECT_NEAR(p[0].y, 2, 1e-6);
}

// The items are found by key whether the first lookup comes while the picture is built or after:
// those of deleted segments are gone, later and renumbered ones are found, a deleted one is not.
TEST_F(Kit, ItemsAreFoundByKeyBeforeAndAfterTheFirstLookup) {
    std::vector<gfx::Key> early, gone;
    gfx::openSegment("/a");
    for (int i = 0; i < 40; ++i) // more than the few last items of an open segment
        early.push_back(gfx::insertText({0, 0, 0}, std::to_string(i)));
    // a polyline just inserted is edited by its key while its segment is open
    const gfx::Key line = gfx::insertPolyline({{0, 0, 0}, {1, 1, 0}});
    EXPECT_TRUE(gfx::editPoints(line, -1, 0, {{2, 2, 0}}));
    gfx::closeSegment();
    gfx::openSegment("/b");
    for (int i = 0; i < 40; ++i)
        gone.push_back(gfx::insertMarker({0, 0, 0}));
    gfx::closeSegment();
    gfx::deleteSegment("/b");
    EXPECT_TRUE(codes.empty());

    EXPECT_EQ(gfx::showOwnerByKey(early.front()), gfx::segmentKey("/a"));
    EXPECT_EQ(gfx::showGeometry(early[7])->text, "7");
    EXPECT_EQ(gfx::showGeometry(line)->points.size(), 3u);
    EXPECT_EQ(gfx::showOwnerByKey(gone.front()), 0);
    gfx::openSegment("/c");
    const gfx::Key late = gfx::insertMarker({1, 1, 0});
    gfx::closeSegment();
    EXPECT_EQ(gfx::showOwnerByKey(late), gfx::segmentKey("/c"));
    EXPECT_TRUE(gfx::renumberKey(early[3], 5000));
    EXPECT_EQ(gfx::showGeometry(5000)->text, "3");
    EXPECT_EQ(gfx::showOwnerByKey(early[3]), 0);
    gfx::deleteByKey(5000);
    EXPECT_EQ(gfx::showOwnerByKey(5000), 0);
    EXPECT_EQ(gfx::showExistence("/a", "geometry"), 40);
}

} // namespace
