#include "graph/requests/attribute_defaults.h"

#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/region_state.h"
#include "graph/requests/graph_state.h"

#include <cmath>

namespace {
constexpr INT4 kDefaultSets = 4;
} // namespace

void mDefineDefaultAttrSets() {
    const GraphDefaultAttrs& d = g_GraphDraw.defaults;
    for (INT4 set = 1; set <= kDefaultSets; ++set) {
        mDefineMarkerSet(set, d.markerColor, d.markerType, d.markerSize);
        mDefineLineSet(set, d.lineColor, d.lineWidth, d.lineType);
        mDefineTextSet(set, d.textFont, d.textColor, d.textSize, 1.0, d.textPrecision);
        mDefineFaceSet(set, d.fillColor, d.fillStyle, d.fillPattern);
    }
}

void mLoadAttributeLimits() {
    const AttributeLimits k = mGetAttributeLimits();
    GraphAttrLimits& l = g_GraphDraw.limits;
    l.markerType = k.symbolMax;
    l.lineType = k.lineTypeMax;
    l.fillPattern = k.fillPatternMax;
    l.font = k.fontMax;
    l.color = k.colorMax;
}

// How much the texts of a figure shrink on the page: a quarter of the page by 0.83, the
// smallest figures by 0.66; and how much larger than the figure's narrower share of the page
// they may stand (a short or narrow figure's texts keep room in it).
constexpr double kQuarterTextShrink = 0.83, kSmallestTextShrink = 0.66, kMostTextGrowth = 1.3;

double mFigureScale() {
    double pageWidth = 1, pageHeight = 1, figureWidth = 1, figureHeight = 1;
    mGetAspectScale(pageWidth, pageHeight);
    mGetFigureSize(figureWidth, figureHeight);
    const double product = pageWidth * figureWidth * pageHeight * figureHeight;
    return product > 0 ? std::sqrt(product) : 0.0;
}

double mFigureTextScale() {
    if (g_ViewInFigure == 0)
        return 1.0;
    double pageWidth = 1, pageHeight = 1;
    mGetAspectScale(pageWidth, pageHeight);
    const double page = std::sqrt(pageWidth * pageHeight);
    const double linear = page > 0 ? mFigureScale() / page : 1.0;
    double figureWidth = 1, figureHeight = 1;
    mGetFigureSize(figureWidth, figureHeight);
    if (!(linear > 0) || !(figureHeight > 0))
        return 1.0;
    // On the page the texts of a figure shrink less than the figure: by 0.83 for a quarter of the
    // page, down to 0.66 for the smallest figures, not at all for a half; but no more than 1.3
    // times the figure's narrower share of the page (or as its linear size, when that is more),
    // so that they keep room in it. A figure's texts are sized in its own window, which is
    // already its share of the page's height.
    const double onPage = std::clamp(kQuarterTextShrink / 0.5 * linear, kSmallestTextShrink, 1.0);
    const double most =
        std::max(linear * figureHeight, kMostTextGrowth * std::min(figureWidth, figureHeight));
    return std::min(onPage, most) / figureHeight;
}
