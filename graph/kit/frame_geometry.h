// Small helpers the frame drawers share: the axes an element's axis setting names, the edges of
// the data region and data area, the gaps and tick results that place labels, and the text
// placement pair an element leaves unset.
#pragma once
#include "base/types.h"

// The axes (1 and/or 2) that an element's axis setting names for the current graph; none when
// the setting resolves to no axis.
struct FrameAxes {
    bool first = false, second = false;
};
FrameAxes mFrameAxesOf(const INT4& setting);

// The data region's edges x1, y1, x2, y2 (figure units).
struct FrameEdges {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
FrameEdges mDataRegionEdges();
FrameEdges mDataAreaEdges();

// Outward tick length and tick label extent of an axis and side (0 when no labels there).
double mTickOutward(const INT4& axis, const INT4& side);
double mTickLabelExtent(const INT4& axis, const INT4& side);

// True while overlaid graphs after the first are drawn (they share the first graph's frame).
bool mOverlaidAfterFirst();

// The element's text placement pair, or `h`, `v` when it is unset (-9).
void mPlacementOrDefault(const INT4& h, const INT4& v);
// The element's text offset (dx, dy) when given; false when it is unset.
bool mTextOffset(double& dx, double& dy);
