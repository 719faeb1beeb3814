// Graph attribute records and the kit's attribute settings: each record applied to a segment and
// read back, what is set locally and what only inherited, invisible lines and faces, the solid
// fill adjustment, fonts by index, and the colour table's conversions.
#include "base/engine_text.h"
#include "graphdoc/graph_attributes.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/graphdoc_fixture.h"
#include "graphdoc/truetype_faces.h"
#include "graphdoc/user_options.h"

using namespace ksxtest;
namespace gfx = host::gfx;

namespace {

class GraphAttributes : public GraphLibraryTest {
protected:
    void SetUp() override {
        GraphLibraryTest::SetUp();
        gfx::openSegment("/picture");
        gfx::openSegment("/picture/object");
    }
    void TearDown() override {
        ged::mGEBuildTrueTypeTable();
        mSetOutputDecimal('.');
        GraphLibraryTest::TearDown();
    }
};

TEST_F(GraphAttributes, ColourIndexFromRgbTakesExactMatchesThenTheNearest) {
    // Within 1/255 in every component is a match; white is found only so, a near-white colour
    // takes the nearest of the other entries (light grey).
    struct Case {
        float r, g, b;
        INT4 index;
    };
    for (const Case& c :
         {Case{0.5f, 0.5f, 0.5f, 14}, Case{0.999f, 0.999f, 0.999f, 0}, Case{0.99f, 0.99f, 0.99f, 15},
          Case{0.9f, 0.9f, 0.9f, 15}, Case{1, 1, 1, 0}, Case{0, 0, 0, 1}, Case{1, 0, 0, 2},
          Case{0.753f, 0.753f, 0.753f, 15}, Case{0.2f, 0.2f, 0.2f, 1}, Case{0.6f, 0.1f, 0.1f, 8},
          Case{0.998f, 0.002f, 0.001f, 2}}) {
        EXPECT_EQ(ged::mGEGetColorIndexFromRGB(c.r, c.g, c.b), c.index) << c.r << " " << c.g << " " << c.b;
    }
    // Custom colours take part: an exact match wins over the fixed entries' nearest.
    std::array<ged::GraphRgb, 16> custom;
    custom.fill({0.5f, 0.5f, 0.5f});
    custom[3] = {0.2f, 0.4f, 0.6f};
    ged::mGEUpdateCustomColors(custom, false);
    EXPECT_EQ(ged::mGEGetColorIndexFromRGB(0.2f, 0.4f, 0.6f), 19);
    EXPECT_EQ(ged::mGEGetColorIndexFromRGB(0.5f, 0.5f, 0.5f), 14); // the first exact match
}

TEST_F(GraphAttributes, ColourRgbTruncatesAndRefusesIndexesOutsideTheTable) {
    struct Case {
        INT4 index, r, g, b;
    };
    for (const Case& c :
         {Case{0, 255, 255, 255}, Case{8, 127, 0, 0}, Case{15, 192, 192, 192}, Case{31, 127, 127, 127}}) {
        INT4 r = -1, g = -1, b = -1;
        ged::mGEGetColorRGB(c.index, r, g, b);
        EXPECT_EQ((std::array<INT4, 3>{r, g, b}), (std::array<INT4, 3>{c.r, c.g, c.b})) << c.index;
    }
    for (INT4 bad : {-1, 32}) {
        INT4 r = 9, g = 9, b = 9;
        ged::mGEGetColorRGB(bad, r, g, b);
        EXPECT_EQ(r + g + b, 0);
    }
    EXPECT_EQ(boxes->assertions().size(), 2u);
    EXPECT_EQ(ged::mMakeColorAttribute(40), (ged::COLORATTRIBUTE{1, 0}));
    EXPECT_EQ(ged::mMakeColorAttribute(7), (ged::COLORATTRIBUTE{1, 7}));
}

TEST_F(GraphAttributes, PushingCustomColoursSetsTheDriversColourMap) {
    std::array<ged::GraphRgb, 16> custom;
    custom.fill({0.5f, 0.5f, 0.5f});
    custom[15] = {1, 0.25f, 0};
    ged::mGEUpdateCustomColors(custom, true);
    gfx::closeSegment();
    gfx::closeSegment();
    const auto map = gfx::showNetAt("/driver", "color map");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->rfind("(r=1 g=1 b=1), (r=0 g=0 b=0), (r=1 g=0 b=0)", 0), 0u);
    EXPECT_NE(map->find("(r=0.753 g=0.753 b=0.753)"), std::string::npos);
    EXPECT_TRUE(map->ends_with(", (r=0.5 g=0.5 b=0.5), (r=1 g=0.25 b=0)")) << *map;
}

TEST_F(GraphAttributes, RecordsReadBackAsApplied) {
    ged::MARKERATTRIBUTE marker;
    marker.iSymbol = 18; // "/\"
    marker.color = {1, 4};
    marker.fSize = 1.5f;
    marker.fAngle = 30;
    ged::mApplyMarkerAttribute(marker);
    ged::MARKERATTRIBUTE m = ged::mReadMarkerAttribute();
    EXPECT_EQ(m.iSymbol, 18);
    EXPECT_EQ(m.color, (ged::COLORATTRIBUTE{1, 4}));
    EXPECT_FLOAT_EQ(m.fSize, 1.5f);
    EXPECT_EQ(m.bSymbolSet + m.bSizeSet, 2);
    EXPECT_TRUE(m.bVisible && m.bVisibilitySet);
    EXPECT_FLOAT_EQ(m.fAngle, 30);

    gfx::openSegment("/picture/line");
    ged::LINEATTRIBUTE line;
    line.iType = 4; // "-.-"
    line.color = {1, 2};
    line.fWeight = 3;
    line.iArrowDir = 3;
    line.iArrowStyle = 2;
    ged::mApplyLineAttribute(line, false);
    ged::LINEATTRIBUTE l = ged::mReadLineAttribute(false);
    EXPECT_EQ(l.iType, 4);
    EXPECT_EQ(l.color, (ged::COLORATTRIBUTE{1, 2}));
    EXPECT_FLOAT_EQ(l.fWeight, 3);
    EXPECT_EQ(l.bTypeSet + l.bWeightSet, 2);
    EXPECT_EQ(l.iArrowDir, 3);
    EXPECT_EQ(l.iArrowStyle, 2);
    // Arrow heads fill in the line's colour and cannot be picked.
    EXPECT_EQ(gfx::showLocal("face pattern"), std::optional<std::string>("solid"));
    EXPECT_EQ(gfx::showLocal("color", "faces"), std::optional<std::string>("index 2"));
    EXPECT_EQ(gfx::showLocal("selectability", "polygons"), std::optional<std::string>("off"));
    gfx::closeSegment();

    gfx::openSegment("/picture/box");
    ged::FILLATTRIBUTE fill;
    fill.edge.iType = 2;
    fill.edge.color = {1, 1};
    fill.edge.fWeight = 2;
    fill.iPattern = 7; // "#"
    fill.faceColor = {1, 9};
    fill.iPolygon = 2;
    ged::mApplyFillAttribute(fill);
    ged::FILLATTRIBUTE f = ged::mReadFillAttribute();
    EXPECT_EQ(f.iPattern, 7);
    EXPECT_EQ(f.faceColor, (ged::COLORATTRIBUTE{1, 9}));
    EXPECT_EQ(f.edge.iType, 2);
    EXPECT_EQ(f.edge.color, (ged::COLORATTRIBUTE{1, 1}));
    EXPECT_FLOAT_EQ(f.edge.fWeight, 2);
    EXPECT_EQ(f.iPolygon, 2);
    EXPECT_EQ(f.iSolidFill, 0);
    EXPECT_EQ(gfx::showLocal("color", "face contrast"), std::optional<std::string>("index 1"));
    gfx::closeSegment();

    gfx::openSegment("/picture/label");
    ged::TEXTATTRIBUTE text;
    text.iFont = 2;
    text.color = {1, 12};
    text.fSize = 0.04f;
    text.fAngle = -45;
    ged::mApplyTextAttribute(text);
    EXPECT_EQ(gfx::showLocal("text font", "name"), std::optional<std::string>("courier new-GDI-VECTOR"));
    ged::TEXTATTRIBUTE t = ged::mReadTextAttribute();
    EXPECT_EQ(t.iFont, 2);
    EXPECT_EQ(t.color, (ged::COLORATTRIBUTE{1, 12}));
    EXPECT_FLOAT_EQ(t.fSize, 0.04f);
    EXPECT_EQ(t.bFontSet + t.bSizeSet, 2);
    EXPECT_FLOAT_EQ(t.fAngle, -45);
}

TEST_F(GraphAttributes, InheritedSettingsAreShownButNotSet) {
    gfx::closeSegment(); // back on /picture
    gfx::setColorByIndex("markers, lines", 5);
    gfx::setVisibility("faces=off");
    gfx::setLineWeight(4);
    gfx::openSegment("/picture/object");
    const ged::MARKERATTRIBUTE m = ged::mReadMarkerAttribute();
    EXPECT_EQ(m.color, (ged::COLORATTRIBUTE{0, 5}));
    EXPECT_FALSE(m.bVisibilitySet);
    const ged::LINEATTRIBUTE l = ged::mReadLineAttribute(false);
    EXPECT_EQ(l.color, (ged::COLORATTRIBUTE{0, 5}));
    EXPECT_FLOAT_EQ(l.fWeight, 4);
    EXPECT_EQ(l.bWeightSet, 0);
    const ged::FILLATTRIBUTE f = ged::mReadFillAttribute();
    EXPECT_EQ(f.bFacesVisible, 0);
    EXPECT_EQ(f.iPattern, 0); // invisible faces show no pattern
    EXPECT_FALSE(f.bVisibilitySet);
    // A local "polygons" visibility counts as set for faces and edges.
    gfx::setVisibility("polygons=on");
    EXPECT_TRUE(ged::mReadVisibility("faces").set);
    EXPECT_TRUE(ged::mReadVisibility("edges").set);
    EXPECT_FALSE(ged::mReadVisibility("lines").set);
}

TEST_F(GraphAttributes, InvisibleLineReadsAsNoneAndKeepsItsPattern) {
    gfx::setLinePattern("- -");
    ged::LINEATTRIBUTE line;
    line.iType = 0;
    line.bVisible = 0;
    ged::mApplyLineAttribute(line, false);
    EXPECT_EQ(gfx::showLocal("visibility", "lines"), std::optional<std::string>("off"));
    EXPECT_EQ(gfx::showLocal("line pattern"), std::optional<std::string>("- -"));
    const ged::LINEATTRIBUTE l = ged::mReadLineAttribute(false);
    EXPECT_EQ(l.iType, 0);
    EXPECT_EQ(l.bVisible, 0);
    // Visible again: the kept pattern shows.
    gfx::setVisibility("lines=on");
    EXPECT_EQ(ged::mReadLineAttribute(false).iType, 2);
    // Mesh edges show on mesh quads only.
    ged::LINEATTRIBUTE mesh;
    mesh.bMesh = 1;
    ged::mApplyLineAttribute(mesh, true);
    EXPECT_EQ(gfx::showLocal("visibility", "edges"), std::optional<std::string>("mesh quads only"));
}

TEST_F(GraphAttributes, SolidFillShowsHatchWhenEdgeAndFaceShareTheColour) {
    struct Case {
        INT2 edgeColour, faceColour, solidFill;
        const char* pattern;
    };
    for (const Case& c : {Case{3, 3, 1, "/"}, Case{3, 4, 1, "solid"}, Case{3, 3, 0, "#"}}) {
        ged::FILLATTRIBUTE fill;
        fill.edge.color = {1, c.edgeColour};
        fill.faceColor = {1, c.faceColour};
        fill.iPattern = 7;
        fill.iSolidFill = c.solidFill;
        ged::mApplyFillAttribute(fill);
        EXPECT_EQ(gfx::showLocal("face pattern"), std::optional<std::string>(c.pattern))
            << c.edgeColour << c.faceColour;
        EXPECT_EQ(ged::mShowUserInteger("SolidFill"), c.solidFill);
    }
}

TEST_F(GraphAttributes, FontsByIndexAcrossBothTables) {
    ged::mGEBuildTrueTypeTable(
        {"Arial", "Bookman", "Candara", "Courier New", "Dotum", "Elephant", "Futura", "Georgia"});
    struct Case {
        const char* kitName;
        INT2 index;
    };
    for (const Case& c :
         {Case{"arial-GDI-VECTOR", 1}, Case{"times new roman-GDI-VECTOR", 0}, Case{"wingdings-GDI-VECTOR", 4},
          Case{"Georgia-GDI-VECTOR", 12}, Case{"GEORGIA-GDI-VECTOR", 12}, Case{"Arial-GDI-VECTOR", 5},
          Case{"Unknown Face-GDI-VECTOR", 4}}) {
        gfx::setTextFont(std::string("name=") + c.kitName);
        EXPECT_EQ(ged::mReadTextAttribute().iFont, c.index) << c.kitName;
    }
    EXPECT_EQ(ged::mKitFontName(12), "Georgia-GDI-VECTOR");
    EXPECT_EQ(ged::mKitFontName(3), "symbol-GDI-VECTOR");
    EXPECT_EQ(ged::mKitFontName(99), "arial-GDI-VECTOR"); // no such face: a valid one
}

TEST_F(GraphAttributes, UnknownKitStringsAreReportedAndGiveValidIndexes) {
    gfx::setMarkerSymbol("(*)");
    gfx::setLinePattern("~~~");
    gfx::setFacePattern("zigzag");
    EXPECT_EQ(ged::mReadMarkerAttribute().iSymbol, 0);
    EXPECT_EQ(ged::mReadLineAttribute(false).iType, 1);
    EXPECT_EQ(ged::mReadFillAttribute().iPattern, 1);
    EXPECT_EQ(boxes->assertions(),
              (std::vector<std::string>{"iIndex < MAX_MARKER_INDEX", "iIndex < MAX_LINE_INDEX",
                                        "iIndex < MAX_FILL_INDEX"}));
    for (std::size_t i = 0; i < ged::kMarkerSymbols.size(); ++i) {
        gfx::setMarkerSymbol(ged::kMarkerSymbols[i]);
        EXPECT_EQ(ged::mReadMarkerAttribute().iSymbol, static_cast<INT2>(i)) << ged::kMarkerSymbols[i];
    }
}

// The patterns the graph drawers give lines (the longer spellings the kit draws alike) read as
// their line types, with nothing reported.
TEST_F(GraphAttributes, TheGraphDrawersLinePatternsReadAsTheirTypes) {
    struct Case {
        const char* pattern;
        INT2 type;
    };
    for (const Case& c :
         {Case{"----", 1}, Case{"---", 1}, Case{"- -", 2}, Case{"....", 3}, Case{"...", 3}, Case{"-.-.", 4},
          Case{"-.-", 4}, Case{"-..-..", 5}, Case{"-..", 5}, Case{"-...", 6}, Case{"-- --", 7}}) {
        gfx::setLinePattern(c.pattern);
        gfx::setEdgePattern(c.pattern);
        EXPECT_EQ(ged::mReadLineAttribute(false).iType, c.type) << c.pattern;
        EXPECT_EQ(ged::mReadLineAttribute(true).iType, c.type) << c.pattern;
    }
    EXPECT_TRUE(boxes->assertions().empty());
}

TEST_F(GraphAttributes, RealsTravelWithAPointWhateverTheSessionWrites) {
    mSetOutputDecimal(',');
    ged::mSetUserReal("Angle", 12.5);
    EXPECT_EQ(gfx::showOneUserOption("Angle"), std::optional<std::string>("12.5"));
    EXPECT_DOUBLE_EQ(ged::mShowUserReal("Angle"), 12.5);
    ged::TEXTATTRIBUTE text;
    text.fSize = 0.025f;
    ged::mApplyTextAttribute(text);
    EXPECT_EQ(gfx::showLocal("text font", "size"), std::optional<std::string>("0.025 sru"));
    std::string shown = "1.25";
    EXPECT_TRUE(ged::mToLocaleDecimal(shown));
    EXPECT_EQ(shown, "1,25");
    EXPECT_TRUE(ged::mToKitDecimal(shown));
    EXPECT_EQ(shown, "1.25");
    std::string none = "12";
    EXPECT_FALSE(ged::mToKitDecimal(none));
    // Missing and empty options read as 0.
    EXPECT_EQ(ged::mShowUserInteger("Nothing"), 0);
    gfx::setUserOptions("Empty = ''");
    EXPECT_DOUBLE_EQ(ged::mShowUserReal("Empty"), 0);
}

} // namespace
