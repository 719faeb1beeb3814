#include "graph/kit/clip_regions.h"

#include "base/missing_value.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_wrap.h"
#include "graph/kit/region_state.h"
#include "services/output_line.h"

#include <string>

ClipRegions g_ClipRegions;
double g_ClipFractions[4] = {0, 1, 0, 1};
double g_ClipAspectSize[2] = {1, 1};

namespace {
void noteLine(std::string_view a, std::string_view b) {
    std::string text = std::string(a) + std::string(b);
    mLinePutString(static_cast<INT4>(text.size()), text);
    mLineEnd();
}
} // namespace

void mRegisterClipRegion(const double rect[4], const INT4& kind, INT4& number) {
    ClipRegions& t = g_ClipRegions;
    if (kind == 0) {
        number = 1;
        if (t.region1Defined != 1) {
            t.x1[0] = 0;
            t.x2[0] = 1;
            t.y1[0] = 0;
            t.y2[0] = 1;
            t.region1Defined = 1;
        }
        return;
    }
    for (INT4 n = 2; n < t.count; ++n)
        if (t.x1[n - 1] == rect[0] && t.x2[n - 1] == rect[1] && t.y1[n - 1] == rect[2] &&
            t.y2[n - 1] == rect[3]) {
            number = n;
            return;
        }
    if (t.count <= 200) {
        number = t.count;
        t.x1[number - 1] = rect[0];
        t.x2[number - 1] = rect[1];
        t.y1[number - 1] = rect[2];
        t.y2[number - 1] = rect[3];
        ++t.count;
        return;
    }
    number = 1;
    if (t.limitNoted == 0) {
        t.limitNoted = 1;
        noteLine("* NOTE  * The limit of distinct ", "regions to be clipped has been reached.");
        noteLine("          Clipping will not be ", "performed.  Use NOCLIP to reduce the");
        noteLine("          number of clipping regions ", "required.");
    }
}

void mGetAspectScale(double& w, double& h) {
    if (g_PageAspect[0] == kMissingValue) {
        INT4 x = 0, y = 0;
        hmGetAspectRatio(x, y);
        w = x;
        h = y;
    } else {
        w = g_PageAspect[0];
        h = g_PageAspect[1];
    }
    double larger = w <= h ? h : w;
    if (larger > 0) {
        w /= larger;
        h /= larger;
    } else {
        w = h = 1;
    }
}

void mGetFigureSize(double& dx, double& dy) {
    dx = g_FigureRegion[3] - g_FigureRegion[0];
    dy = g_FigureRegion[4] - g_FigureRegion[1];
}

void mApplyClipping(const INT4& n) {
    mResetCachedLineAttrs();
    mResetCachedAttrs();
    mResetCachedTextAttrs();
    const ClipRegions& t = g_ClipRegions;
    INT4 i = n >= 1 && n <= 200 ? n - 1 : 0;
    double X1 = t.x1[i], X2 = t.x2[i], Y1 = t.y1[i], Y2 = t.y2[i];
    if (n < 2 || n > 200) {
        X1 = Y1 = 0;
        X2 = Y2 = 1;
    }
    double w = 1, h = 1;
    mGetAspectScale(w, h);
    g_ClipAspectSize[0] = (X2 - X1) * w;
    g_ClipAspectSize[1] = (Y2 - Y1) * h;
    double fx1 = g_FigureRegion[0], fy1 = g_FigureRegion[1], fx2 = g_FigureRegion[3], fy2 = g_FigureRegion[4];
    double xf1 = (X1 - fx1) / (fx2 - fx1), xf2 = (X2 - fx1) / (fx2 - fx1);
    double yf1 = (Y1 - fy1) / (fy2 - fy1), yf2 = (Y2 - fy1) / (fy2 - fy1);
    double win[4] = {-1, 1, -1, 1};
    if (n >= 2) {
        INT4 inFigure = 0;
        mGetIntUserOption("ViewInFigureCoord", inFigure);
        if (inFigure == 1) {
            win[0] = 2 * xf1 - 1;
            win[1] = 2 * xf2 - 1;
            win[2] = 2 * yf1 - 1;
            win[3] = 2 * yf2 - 1;
        } else {
            win[0] = 2 * X1 - 1;
            win[1] = 2 * X2 - 1;
            win[2] = 2 * Y1 - 1;
            win[3] = 2 * Y2 - 1;
        }
    }
    INT4 threeD = 0;
    mGetIntUserOption("3D", threeD);
    if (threeD == 0) {
        hmOpenWindowedParent();
        mGrKitCallA();
        mGrSetWindow(win[0], win[1], win[2], win[3]);
        mGrSetWindowPattern(GrText("clear"));
        mGrCloseSegment();
    } else {
        if (win[0] != -1)
            mPutInternalError("GVIEW   ", "449000");
        if (win[1] != 1)
            mPutInternalError("GVIEW   ", "450000");
        if (win[2] != -1)
            mPutInternalError("GVIEW   ", "451000");
        if (win[3] != 1)
            mPutInternalError("GVIEW   ", "452000");
    }
    g_ClipFractions[0] = xf1;
    g_ClipFractions[1] = xf2;
    g_ClipFractions[2] = yf1;
    g_ClipFractions[3] = yf2;
}

void mSetClipRegion() {
    INT4 n = g_FigureClipRegion;
    if (g_ClipOn != 0) {
        double fx1 = g_FigureRegion[0], fy1 = g_FigureRegion[1], fx2 = g_FigureRegion[3],
               fy2 = g_FigureRegion[4];
        double rect[4] = {fx1 + g_DataArea[0] * (fx2 - fx1), fx1 + g_DataArea[2] * (fx2 - fx1),
                          fy1 + g_DataArea[1] * (fy2 - fy1), fy1 + g_DataArea[3] * (fy2 - fy1)};
        mRegisterClipRegion(rect, 1, n);
    }
    mApplyClipping(n);
}

void mResetClipRegions() {
    g_ClipRegions.count = 2;
    g_ClipRegions.region1Defined = 0;
}

void mResetClipLimitNote() {
    g_ClipRegions.limitNoted = 0;
}
