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
    const double scale = page > 0 ? mFigureScale() / page : 1.0;
    return scale > 0 ? scale : 1.0;
}
