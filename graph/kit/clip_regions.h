// Clip regions: the table of rectangles (page units) to which the parts of a picture are clipped,
// and the making of one of them the window of the segment being drawn. Region 1 is the whole
// page; the current region's fractions of the figure drive the point mapping.
#pragma once
#include "base/types.h"

struct ClipRegions {
    INT4 count = 2; // next free region number
    double x1[200] = {}, x2[200] = {}, y1[200] = {}, y2[200] = {};
    INT4 region1Defined = 0;
    INT4 limitNoted = 0;
};
extern ClipRegions g_ClipRegions;
extern double g_ClipFractions[4]; // xf1, xf2, yf1, yf2
extern double g_ClipAspectSize[2];

// kind 0 asks for region 1; other kinds register rect (x1, x2, y1, y2).
void mRegisterClipRegion(const double rect[4], const INT4& kind, INT4& number);
void mApplyClipping(const INT4& n);
void mSetClipRegion();
void mGetAspectScale(double& w, double& h);
void mGetFigureSize(double& dx, double& dy);
// A new picture: count 2, region 1 undefined. Before each graph: the limit note again.
void mResetClipRegions();
void mResetClipLimitNote();
