#include "graphdoc/palette_pictures.h"

#include "graphdoc/arrow_heads.h"
#include "graphdoc/graph_attributes.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"

#include <algorithm>

namespace gfx = host::gfx;
using host::raster::Raster;

namespace {

// The pictures are drawn in a square window of the kit's standard height, where widths, dash
// lengths, hatch spacing and marker sizes are those of a graph window of that height, and then
// cut out around the middle.
constexpr int kSide = 468;
constexpr float kHalf = kSide / 2.0f;
constexpr int kLineWidth = 56, kLineHeight = 18;
constexpr int kFillWidth = 30, kFillHeight = 22;
constexpr int kMarkerSide = 22;
constexpr INT2 kBlack = 1;
// Fill pictures have grey faces inside black edges (faces of the edges' colour would show a solid
// fill hatched, as the graph does).
constexpr INT2 kGrey = 14;
// The arrow menu's direction entries show heads of the style new lines get.
constexpr INT4 kDefaultArrowStyle = 1;
// Marker pictures show the symbol at twice the size new markers get, so that it reads in a menu.
constexpr float kMarkerPictureSize = 2 * 0.421875f;

constexpr const char* kScratch = "/include library/palette picture";

float objectX(float pixels) {
    return pixels / kHalf;
}

Raster middle(const Raster& whole, int width, int height) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    const int left = (whole.width() - width) / 2, top = (whole.height() - height) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const host::raster::Rgb c = whole.pixel(left + x, top + y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    return Raster(width, height, std::move(rgb));
}

// A line across the picture with the line record applied, and its arrow heads.
void drawLine(ged::LINEATTRIBUTE line) {
    line.color = {1, kBlack};
    ged::mApplyLineAttribute(line, false);
    const float reach = objectX(kLineWidth / 2.0f - 4);
    const gfx::Point p{-reach, 0, 0}, q{reach, 0, 0};
    gfx::insertPolyline({p, q});
    const ged::ArrowHeads heads = ged::mArrowHeadPolygons(p, q, true, true, line.iArrowDir, line.iArrowStyle);
    for (const auto* head : {&heads.atQ, &heads.atP})
        if (!head->empty())
            gfx::insertPolygon(*head);
}

// What entry `id` draws into the open segment, and the size of its picture; false for an id
// that has no picture.
bool drawEntry(uint32_t id, int& width, int& height) {
    width = kLineWidth;
    height = kLineHeight;
    ged::LINEATTRIBUTE line;
    line.iType = 1;
    line.fWeight = 1;
    if (id >= 51080 && id <= 51087) {
        // Type 0 hides the line, as choosing it does to a graph's line.
        const INT4 type = static_cast<INT4>(id - 51080);
        line.iType = static_cast<INT2>(std::max<INT4>(type, 1));
        line.bVisible = type > 0 ? 1 : 0;
        drawLine(line);
        return true;
    }
    if (id >= 51060 && id <= 51064) {
        line.fWeight = static_cast<float>(id - 51060 + 1);
        drawLine(line);
        return true;
    }
    if (id == 51076 || (id >= 51070 && id <= 51075)) {
        // None, forward, backward and both ends in the default style; then the three styles
        // of a forward head.
        line.iArrowDir = static_cast<INT2>(id == 51076 ? 0 : id <= 51072 ? id - 51069 : 1);
        line.iArrowStyle = static_cast<INT2>(id >= 51073 && id <= 51075 ? id - 51073 : kDefaultArrowStyle);
        drawLine(line);
        return true;
    }
    if (id >= 51090 && id <= 51099) {
        width = kFillWidth;
        height = kFillHeight;
        const INT4 pattern = static_cast<INT4>(id - 51090);
        ged::FILLATTRIBUTE fill;
        fill.edge = line;
        fill.edge.color = {1, kBlack};
        fill.faceColor = {1, kGrey};
        // Pattern 0 hides the faces, as choosing it does to a graph's shape.
        fill.iPattern = static_cast<INT2>(std::max<INT4>(pattern, 1));
        fill.bFacesVisible = pattern > 0 ? 1 : 0;
        fill.iSolidFill = pattern == 1 ? 1 : 0;
        ged::mApplyFillAttribute(fill);
        const float x = objectX(kFillWidth / 2.0f - 3), y = objectX(kFillHeight / 2.0f - 3);
        gfx::insertPolygon({{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}});
        return true;
    }
    if (id >= 51200 && id <= 51229) {
        width = height = kMarkerSide;
        ged::MARKERATTRIBUTE marker;
        marker.iSymbol = static_cast<INT2>(id - 51200);
        marker.color = {1, kBlack};
        marker.fSize = kMarkerPictureSize;
        ged::mApplyMarkerAttribute(marker);
        gfx::insertMarker({0, 0, 0});
        return true;
    }
    return false;
}

} // namespace

std::optional<Raster> mAttributeMenuPicture(uint32_t id) {
    // A segment of its own outside every graph, gone again once the picture is drawn.
    gfx::openSegment(kScratch);
    gfx::flushContents(".", "everything");
    int width = 0, height = 0;
    const bool drawn = drawEntry(id, width, height);
    gfx::closeSegment();
    std::optional<Raster> picture;
    if (drawn)
        picture = middle(gfx::renderToRaster(kScratch, kSide, kSide), width, height);
    gfx::deleteSegment(kScratch);
    return picture;
}

std::string mAttributeMenuPictureName(uint32_t id) {
    static constexpr const char* kLineTypes[] = {"No line",          "Solid line",      "Dashed line",
                                                 "Dotted line",      "Dash-dot line",   "Dash-dot-dot line",
                                                 "Dash-3-dots line", "Long-dashed line"};
    static constexpr const char* kArrows[] = {"Head at the end",    "Head at the start",
                                              "Heads at both ends", "Shallow notched head",
                                              "Deep notched head",  "Triangular head"};
    static constexpr const char* kFills[] = {
        "No fill",       "Solid fill",       "Forward diagonal hatch", "Backward diagonal hatch",
        "Diamond hatch", "Horizontal hatch", "Vertical hatch",         "Cross hatch",
        "Dotted fill",   "Square hatch"};
    if (id >= 51080 && id <= 51087)
        return kLineTypes[id - 51080];
    if (id >= 51060 && id <= 51064)
        return "Line weight " + std::to_string(id - 51060 + 1);
    if (id == 51076)
        return "No arrow heads";
    if (id >= 51070 && id <= 51075)
        return std::string("Arrow: ") + kArrows[id - 51070];
    if (id >= 51090 && id <= 51099)
        return kFills[id - 51090];
    if (id >= 51200 && id <= 51229)
        return std::string("Marker ") + ged::kMarkerSymbols[id - 51200];
    return {};
}
