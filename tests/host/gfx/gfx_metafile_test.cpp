// The graph file through a file and a fresh kit: every kind of geometry and every attribute a
// graph sets is written and read back into the same tree, with the reals in '.' form whatever
// the text was set with.
#include "host/gfx/gfx.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace gfx = host::gfx;

namespace {

// Everything below the segment's own line of the tree dump (its name differs).
std::string treeBelow(const std::string& path) {
    const std::string dump = gfx::dumpTree(path);
    return dump.substr(dump.find('\n'));
}

void drawEveryKind() {
    gfx::openSegment("/driver/null/pic");
    gfx::setUserOptions("KSX aspect ratio = 0.686217, GraphicsVersion = 6, WorksheetTitle = \"Book 1\"");
    gfx::setUserValue(-17);
    gfx::setColorMap("white, black, (r=0.25 g=0.5 b=0.75), red");
    gfx::setColorByIndex("geometry", 1);
    gfx::setColor("faces = red, text = (r=0 g=0.5 b=1)");
    gfx::setVisibility("lines = on, edges = off, markers = on");
    gfx::setSelectability("everything = on");
    gfx::setHeuristics("no hidden surfaces");
    gfx::setRenderingOptions("no color interpolation");
    gfx::setWindow(-1, 1, -0.75f, 0.75f);
    gfx::setWindowFrame("off");
    gfx::setWindowPattern("clear");
    gfx::setCameraByVolume("stretched", -1, 1, -1, 1);
    gfx::openSegment("Figure1");
    gfx::setCameraPosition(0.5f, 1.25f, -5);
    gfx::setCameraTarget(0.5f, 1.25f, 0);
    gfx::setCameraUpVector(0, 1, 0);
    gfx::setCameraField(2.5f, 1.75f);
    gfx::setCameraProjection("perspective");
    gfx::setTextFont("name = Arial-GDI-VECTOR, size = 0.04 sru");
    gfx::setTextAlignment("<v");
    gfx::setTextPath(0, 1, 0);
    gfx::setLinePattern("- -");
    gfx::setEdgePattern("...");
    gfx::setFacePattern("##");
    gfx::setLineWeight(2.5f);
    gfx::setEdgeWeight(0.5f);
    gfx::setMarkerSymbol("(*)");
    gfx::setMarkerSize(0.421875f);
    gfx::insertLine({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0});
    gfx::insertMarker({0.125f, -0.375f, 0});
    gfx::insertPolyline({{0, 0, 0}, {0.1f, 0.3f, 0}, {1.0f / 3, -2.0f / 3, 0}});
    gfx::insertPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    gfx::insertText({0.25f, 0.5f, 0}, "Residual \"plot\" \\ 1");
    gfx::insertEllipse({0, 0, 0}, {0.5f, 0, 0}, {0, 0.25f, 0});
    gfx::insertMesh(2, 3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 1}, {2, 1, 0}});
    gfx::insertDistantLight(1, 1, -1);
    gfx::insertCuttingPlane(0, 0, 1, -0.5f);
    gfx::setAttributeLock("color", "lines");
    gfx::closeSegment();
    gfx::openSegment("annotation");
    gfx::setUserOptions("TopLayer = 1");
    gfx::insertInk({0, 0, 0});
    gfx::insertInk({0.5f, 0.25f, 0});
    gfx::closeSegment();
    gfx::closeSegment();
}

TEST(GraphFile, EveryGeometryAndAttributeReadsBackInAFreshKit) {
    gfx::resetKit();
    drawEveryKind();
    const std::string before = treeBelow("/driver/null/pic");
    const std::string text = gfx::metafileText("/driver/null/pic", "");
    ASSERT_EQ(text.rfind(";; HMF", 0), 0u) << text.substr(0, 40);

    const std::string file =
        (std::filesystem::temp_directory_path() / ("ksx_kgf_" + std::to_string(::getpid()) + ".kgf"))
            .string();
    std::filesystem::remove(file);
    ASSERT_TRUE(gfx::writeMetafile("/driver/null/pic", file, "overwrite"));
    gfx::resetKit(); // as a later run would read it
    ASSERT_TRUE(gfx::readMetafile(file, "/driver/null/copy", ""));
    std::filesystem::remove(file);
    EXPECT_EQ(treeBelow("/driver/null/copy"), before);
    std::string again = gfx::metafileText("/driver/null/copy", "");
    std::string expected = text;
    expected.replace(expected.find("\"pic\""), 5, "\"copy\"");
    EXPECT_EQ(again, expected);
    gfx::resetKit();
}

// Read into a segment that already holds subsegments: a named block of the file goes into the
// subsegment of that name (compared as paths compare names: any case, runs of blanks as one),
// the others are made after the existing ones in the file's order; an unnamed subsegment is
// never joined.
TEST(GraphFile, NamedBlocksJoinTheSubsegmentsOfTheirNames) {
    gfx::resetKit();
    gfx::openSegment("/target");
    gfx::openSegment("Data  Points");
    gfx::insertMarker({1, 1, 0});
    gfx::closeSegment();
    gfx::openSegment("");
    gfx::closeSegment();
    gfx::closeSegment();
    ASSERT_TRUE(gfx::readMetafileText(";; HMF test\n(segment \"target\"\n"
                                      "  (segment \"new one\" (marker 3 3 0))\n"
                                      "  (segment \"data points\" (marker 2 2 0))\n"
                                      "  (segment \"\" (marker 4 4 0))\n"
                                      "  (segment \"NEW ONE\" (marker 5 5 0)))\n",
                                      "/target"));
    gfx::beginSegmentSearch("/target/*");
    std::vector<std::string> paths;
    for (std::string path; gfx::findSegment(path);)
        paths.push_back(path);
    gfx::endSegmentSearch();
    ASSERT_EQ(paths.size(), 4u) << gfx::dumpTree("/target"); // the two unnamed kept apart
    gfx::beginContentsSearch("/target/data points", "markers");
    EXPECT_EQ(gfx::showContentsCount(), 2);
    gfx::endContentsSearch();
    gfx::beginContentsSearch("/target/new one", "markers");
    EXPECT_EQ(gfx::showContentsCount(), 2);
    gfx::endContentsSearch();
    gfx::resetKit();
}

// The points of figures are written number by number in the shortest text that reads back to
// the same real: a figure of one point and lines of a few, reals of every size and sign, the
// largest included.
TEST(GraphFile, TheRealsOfFiguresAreWrittenShortestAndReadBackTheSame) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<std::vector<gfx::Point>> figures = {
        {{0.25f, -0.5f, 0}}, // a marker
        {{-0.0f, 0, 0}, {1e-30f, -1e-7f, 5.47143e-07f}, {3.4e38f, -3.4e38f, tiny}},
        {{8388607.5f, 8388608.0f, 16777216.0f},
         {1e6f, 123456.79f, 0.0001f},
         {0.00012345f, 1.0f / 3, -2.0f / 3}},
        // the largest reals, whose shortest texts read back a little beyond them
        {{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1.0f}, {1.0f, 2.0f, 3.0f}},
    };
    std::string expected;
    gfx::resetKit();
    gfx::openSegment("/figures");
    gfx::openSegment("data");
    for (const auto& points : figures) {
        expected += points.size() == 1 ? "    (marker" : "    (polyline";
        for (const gfx::Point& p : points)
            for (const float v : {p.x, p.y, p.z}) {
                char text[64];
                expected += ' ';
                expected.append(text, std::to_chars(text, text + sizeof text, v).ptr);
            }
        expected += ")\n";
        if (points.size() == 1)
            gfx::insertMarker(points[0]);
        else
            gfx::insertPolyline(points);
    }
    gfx::closeSegment();
    gfx::closeSegment();
    const std::string text = gfx::metafileText("/figures", "");
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    ASSERT_TRUE(gfx::readMetafileText(text, "/copy"));
    EXPECT_EQ(treeBelow("/copy"), treeBelow("/figures"));
    std::string again = gfx::metafileText("/copy", "");
    again.replace(again.find("\"copy\""), 6, "\"figures\"");
    EXPECT_EQ(again, text);
    gfx::resetKit();
}

} // namespace
