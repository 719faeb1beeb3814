// Annotation of a graph drawn from request records into the kit: markers, lines and polygons in
// data units, texts at points, titles and footnotes and the default titles of contour and
// response-surface plots. Positions are window units of the figure (figure 0..1 is -1..1).
#include "graph/elements/annotation.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/request_words.h"
#include "host/gfx/gfx.h"
#include "support/missing.h"
#include "support/session_fixture.h"
#include "worksheet/cell_store.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace {

// The dump lines of a segment's tree that start with one of the prefixes, trimmed.
std::vector<std::string> lines(const std::string& path, std::vector<std::string> prefixes) {
    std::vector<std::string> out;
    std::istringstream in(gfx::dumpTree(path));
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        line = line.substr(start);
        for (const std::string& p : prefixes)
            if (line.starts_with(p))
                out.push_back(line);
    }
    return out;
}

// A window coordinate of the figure in figure units.
double figure(double w) {
    return (w / 0.99995 + 1) / 2;
}

// The children of the figure's "Annotation" segment.
std::vector<std::string> primitives() {
    std::vector<std::string> out;
    std::istringstream in(gfx::dumpTree("?Picture/Figure1/Annotation"));
    for (std::string line; std::getline(in, line);)
        if (line.size() > 2 && line[0] == ' ' && line[1] == ' ' && line[2] != ' ' &&
            line.find(':') == std::string::npos)
            out.push_back(line.substr(2));
    return out;
}

class AnnotationTest : public SessionFixture {
protected:
    INT4 last = 0;
    void SetUp() override {
        SessionFixture::SetUp();
        mResetGraphRequests();
        mOpenGraphRequest(0);
        mBeginRequestRecords(last, g_CellStore);
        command("PLOT");
        mSetupGraphLayout();
        // x from 0 to 10 and y from 0 to 100 across the data area (0.21 to 0.79)
        mSetFrameAxisScale(1, {0, 10, 0, 10, 0});
        mSetFrameAxisScale(2, {0, 100, 0, 100, 0});
    }
    void TearDown() override {
        mCloseAllSegments();
        // the per-graph switches the cases set
        g_GraphKeywordSettings = GraphKeywordSettings{};
        mResetFrameSettings();
        g_OverlayMode = g_MatrixPlotMode = 0;
        g_GraphNumber = g_GraphCount = 0;
        mCloseGraphRequest();
        mResetGraphRequests();
        SessionFixture::TearDown();
    }
    static void command(const char* word) { std::memcpy(g_StatementState.szCommandWord, word, 4); }
    void points(INT4 code, const std::vector<double>& x, const std::vector<double>& y) {
        mAddArrayPairRecord(last, code, static_cast<INT4>(x.size()), x.data(), y.data(), g_CellStore);
    }
    // A FOOTNOTE record: a title record given the footnote's code.
    void footnote(const char* text) {
        mAddTextRecord(last, text, g_CellStore);
        mSetRequestWord(last, 0, GREC_FOOTNOTE, g_CellStore);
    }
    static std::string at(const std::string& child) { return "?Picture/Figure1/Annotation/" + child; }
};

TEST_F(AnnotationTest, MarkersLinesAndPolygonsInDataUnits) {
    points(GREC_SYMBOLS, {5, 0}, {50, 100});
    points(GREC_LINES, {0, M, 10}, {0, 50, 100});
    points(GREC_POLYGON, {0, 10, 10}, {0, 0, 100});
    points(GREC_POLYGON, {5}, {50});
    mDrawAnnotations();
    ASSERT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(primitives(), (std::vector<std::string>{"Marker1", "Line1", "Polygon1", "Polygon2"}));
    // one unnamed segment for each marker
    EXPECT_EQ(lines(at("Marker1"), {"marker:", "(unnamed)"}),
              (std::vector<std::string>{"(unnamed)", "marker: (0 0 0)", "(unnamed)",
                                        "marker: (-0.579971 0.579971 0)"}));
    // the point with a missing x is dropped
    EXPECT_EQ(lines(at("Line1"), {"polyline"}),
              (std::vector<std::string>{"polyline 2: (-0.579971 -0.579971 0) (0.579971 0.579971 0)"}));
    EXPECT_EQ(lines(at("Polygon1"), {"polygon"}).size(), 1u);
    // a polygon of one point draws nothing
    EXPECT_TRUE(lines(at("Polygon2"), {"polygon"}).empty());
}

TEST_F(AnnotationTest, AMarkerWithoutItsOnlyPointLeavesAnEmptySegment) {
    points(GREC_SYMBOLS, {5}, {M});
    mDrawAnnotations();
    EXPECT_EQ(primitives(), (std::vector<std::string>{"Marker1"}));
    EXPECT_TRUE(lines(at("Marker1"), {"marker:", "(unnamed)"}).empty());
}

TEST_F(AnnotationTest, MatrixPlotsTakeCoordinatesAsGiven) {
    g_MatrixPlotMode = 1;
    points(GREC_SYMBOLS, {0.3}, {0.4});
    // a panel draws none of the matrix's annotation; the finished matrix draws it once
    g_MatrixPlotPhase = 1;
    mDrawAnnotations();
    EXPECT_TRUE(lines(at("Marker1"), {"marker:"}).empty());
    g_MatrixPlotPhase = 2;
    mDrawAnnotations();
    g_MatrixPlotMode = g_MatrixPlotPhase = 0;
    EXPECT_EQ(lines(at("Marker1"), {"marker:"}), (std::vector<std::string>{"marker: (-0.39998 -0.19999 0)"}));
}

TEST_F(AnnotationTest, HorizontalGraphsExchangeTheCoordinatesExceptInLayouts) {
    mSetFrameAxisScale(2, {0, 10, 0, 10, 0});
    g_FrameSettings.transposed = 1;
    points(GREC_SYMBOLS, {10}, {0});
    mAddLabelRecord(last, 10, 0, "here<", g_CellStore);
    mDrawAnnotations();
    EXPECT_EQ(lines(at("Marker1"), {"marker:"}),
              (std::vector<std::string>{"marker: (-0.579971 0.579971 0)"}));
    EXPECT_EQ(lines(at("Text1"), {"text:"}),
              (std::vector<std::string>{"text: (-0.579971 0.579971 0) \"here\""}));
    command("LAYO");
    mDrawAnnotations();
    EXPECT_EQ(lines(at("Marker2"), {"marker:"}),
              (std::vector<std::string>{"marker: (0.579971 -0.579971 0)"}));
}

TEST_F(AnnotationTest, TextAtAPointIsLeftAlignedAboveItAndOffset) {
    mAddLabelRecord(last, 5, 50, "peak<", g_CellStore);
    mDrawAnnotations();
    EXPECT_EQ(lines(at("Text1"), {"text:"}), (std::vector<std::string>{"text: (0 0 0) \"peak\""}));
    EXPECT_NE(gfx::dumpTree(at("Text1")).find("text alignment: <v"), std::string::npos);
    // with an offset of (0.1, -0.05)
    mAddLabelRecord(last, 5, 50, "peak<", g_CellStore);
    mAddCodedItem(last, 1076, 0.1, -0.05, g_CellStore);
    mDrawAnnotations();
    EXPECT_EQ(lines(at("Text3"), {"text:"}),
              (std::vector<std::string>{"text: (0.19999 -0.099995 0) \"peak\""}));
}

TEST_F(AnnotationTest, TitlesSitInTheMiddleOfTheRoomAboveTheData) {
    mAddTextRecord(last, "First<", g_CellStore);
    mAddTextRecord(last, "Second<", g_CellStore);
    mDrawAnnotations();
    ASSERT_EQ(mGetErrorCount(), 0);
    const std::vector<std::string> first = lines(at("Text1"), {"text:"});
    const std::vector<std::string> second = lines(at("Text2"), {"text:"});
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // room 0.2 above the data region; the block of two lines of height h, a gap of 0.01 and two
    // margins of 0.01 is centred in it: its top at 1 - (0.2 - (2h + 0.03)) / 2 = 0.915 + h
    double x = 9, y1 = 9, y2 = 9;
    ASSERT_EQ(std::sscanf(first[0].c_str(), "text: (%lf %lf", &x, &y1), 2);
    EXPECT_NEAR(x, 0.0, 1e-9);
    ASSERT_EQ(std::sscanf(second[0].c_str(), "text: (%lf %lf", &x, &y2), 2);
    const double h = figure(y1) - figure(y2);
    EXPECT_GT(h, 0.04);
    EXPECT_NEAR(figure(y1), 0.915 + h, 1e-5);
    // no room: the titles start at the top
    g_DataRegion[4] = 0.99;
    mMeasureTitles();
    EXPECT_EQ(g_Annotation.titleLine, 1.0);
}

TEST_F(AnnotationTest, DefaultTitlesAndFootnotes) {
    struct Case {
        const char* command;
        bool ownTitle;
        std::vector<std::string> texts;
    } cases[] = {
        // the default title's block is one default line (text height and a gap)
        {"CONT", false, {"text: (0 0.871131 0) \"Contour Plot of C3\""}},
        {"RSSU", false, {"text: (0 0.871131 0) \"Surface Plot of C3\""}},
        // an own title is measured in its own text settings
        {"CONT", true, {"text: (0 0.881726 0) \"Mine\""}},
        {"PLOT", false, {}},
    };
    std::size_t drawn = 0;
    for (const Case& c : cases) {
        mCloseGraphRequest();
        mOpenGraphRequest(0);
        mBeginRequestRecords(last, g_CellStore);
        command(c.command);
        g_GraphRequest.dimension[2].variable = 3;
        if (c.ownTitle)
            mAddTextRecord(last, "Mine<", g_CellStore);
        mDrawAnnotations();
        ASSERT_EQ(mGetErrorCount(), 0) << c.command;
        const std::vector<std::string> texts = lines("?Picture/Figure1/Annotation", {"text:"});
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(drawn), texts.end()),
                  c.texts)
            << c.command;
        drawn = texts.size();
    }
}

TEST_F(AnnotationTest, ResponseSurfacePlotsGetTheDefaultFootnote) {
    command("RSCO");
    mDrawAnnotations();
    ASSERT_EQ(mGetErrorCount(), 0);
    // the default title and the footnote's segment (its lines come from the design routines)
    EXPECT_EQ(primitives(), (std::vector<std::string>{"Text1", "Text2"}));
    EXPECT_NE(g_Annotation.footnoteLine, M);
}

TEST_F(AnnotationTest, AFootnoteBeforeTheFootnotesAreMeasuredIsAnInternalError) {
    mResetAnnotationState();
    mDrawPlotTitles(ANNOT_FOOTNOTE);
    EXPECT_NE(sessionText().find("364000"), std::string::npos);
    mSetErrorCount(0);
    mDrawPlotTitles(ANNOT_DEFAULT_FOOTNOTE);
    EXPECT_NE(sessionText().find("370500"), std::string::npos);
}

TEST_F(AnnotationTest, FootnotesStackDownFromTheTopOfTheirBlock) {
    footnote("one<");
    footnote("two<");
    mDrawAnnotations();
    ASSERT_EQ(mGetErrorCount(), 0);
    double x = 9, y1 = 9, y2 = 9;
    ASSERT_EQ(std::sscanf(lines(at("Text1"), {"text:"}).at(0).c_str(), "text: (%lf %lf", &x, &y1), 2);
    ASSERT_EQ(std::sscanf(lines(at("Text2"), {"text:"}).at(0).c_str(), "text: (%lf %lf", &x, &y2), 2);
    // a footnote starts at the left margin
    EXPECT_NEAR(figure(x), 0.01, 1e-5);
    // the block (two lines, a gap of 0.01) and its two margins of 0.01 start at the page's foot;
    // the lines stack down from its top, so the last one stands on 0.03
    EXPECT_NEAR(figure(y2), 0.03, 1e-5);
    EXPECT_GT(figure(y1) - figure(y2), 0.04);
}

TEST_F(AnnotationTest, OverlaidGraphsAfterTheFirstDrawNoAnnotation) {
    points(GREC_SYMBOLS, {5}, {50});
    g_OverlayMode = 1;
    g_GraphNumber = 2;
    mDrawAnnotations();
    g_OverlayMode = 0;
    EXPECT_TRUE(primitives().empty());
}

} // namespace
