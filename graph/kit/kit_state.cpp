#include "graph/kit/kit_state.h"

#include "graph/kit/clip_regions.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "services/output_line.h"
#include "worksheet/truetype_fonts.h"

#include <cmath>
#include <cstdio>

KitState g_KitState;
INT4 g_TextSettingsFlag = 0;
INT4 g_MarkerListFrom = 5000;

namespace {
constexpr const char* kStandardFonts[5] = {"Times New Roman", "Arial", "Courier New", "Symbol", "Wingdings"};
}

std::string_view mStandardFontName(INT4 n) {
    return n >= 1 && n <= 5 ? kStandardFonts[n - 1] : "";
}

void mSetGeometryColor(std::string_view kinds, const INT4& index) {
    INT4 i = index < 0 || index > 15 ? 1 : index;
    mGrSetColorByIndex(GrText(kinds), i);
}

void mInitLineAttrs() {
    g_KitState.lineSets[0] = LineAttrSet{1, 1.0, 1};
}

void mInitFaceAttrs() {
    g_KitState.faceSets[0] = FaceAttrSet{1, 1, 1};
}

void mInitMarkerAttrs() {
    g_KitState.markerSets[0] = MarkerAttrSet{1, 1, 1.0};
}

void mInitTextAttrs() {
    g_KitState.textSets[0] = TextAttrSet{2, 1, 1.0, 1.0, 2};
    g_KitState.textAngle = 0;
    g_KitState.textModeH = 0;
    g_KitState.textModeV = 0;
}

void mResetCachedLineAttrs() {
    auto& s = g_KitState.sent;
    s.lineColor = -1;
    s.lineType = -1;
    s.lineWidth = -1.0;
}

void mResetCachedAttrs() {
    auto& s = g_KitState.sent;
    s.faceColor = -1;
    s.fillKind = -1;
    s.hatch = -1;
}

void mResetCachedMarkerAttrs() {
    auto& s = g_KitState.sent;
    s.markerColor = -1;
    s.markerSymbol = -1;
    s.markerSize = -1.0;
}

void mResetCachedTextAttrs() {
    auto& s = g_KitState.sent;
    s.textColor = -1;
    s.textFont = -1;
    s.textReal1 = s.textReal2 = s.textSize = -1.0;
    s.textAngle = -1000.0;
    s.alignH = s.alignV = -100;
    g_TextSettingsFlag = 1;
}

void mOpenNumberedSegment(std::string_view path, std::string_view prefix) {
    mOpenDrawingSegment(path);
    mCloseDrawingSegment();
    hmNextNumberedSegment(path, prefix);
    mResetCachedLineAttrs();
    mResetCachedAttrs();
    mResetCachedMarkerAttrs();
    mResetCachedTextAttrs();
    g_KitState.textAngle = mOpenSegmentTextAngle();
}

WindowMapping::WindowMapping()
    : left_(g_ClipFractions[0]), width_(g_ClipFractions[1] - g_ClipFractions[0]), bottom_(g_ClipFractions[2]),
      height_(g_ClipFractions[3] - g_ClipFractions[2]) {}

void mMapPointToWindow(const double& x, const double& y, const double& z, double& ox, double& oy,
                       double& oz) {
    WindowMapping()(x, y, ox, oy);
    oz = z;
}

void mSendTextAlignment() {
    double a = g_KitState.textAngle;
    INT4 t = static_cast<INT4>(a < 0 ? -std::floor(-a + 0.5) : std::floor(a + 0.5));
    if (t == -180)
        t = 180;
    INT4 h = g_KitState.textModeH, v = g_KitState.textModeV;
    INT4 s = h != 0 ? 1 : 0;
    INT4 nh = h, nv = v;
    if (t >= 1 && t <= 89) {
        nh = h == -1 ? -1 : s;
        nv = h == -1 ? -1 : s;
    } else if (t == 90) {
        nh = -v;
        nv = h;
    } else if (t >= 91 && t <= 179) {
        nh = h == -1 ? 1 : -s;
        nv = h == -1 ? -1 : s;
    } else if (t == 180) {
        nh = -h;
        nv = -v;
    } else if (t >= -179 && t <= -91) {
        nh = h == -1 ? 1 : -s;
        nv = h == -1 ? 1 : -s;
    } else if (t == -90) {
        nh = v;
        nv = -h;
    } else if (t >= -89 && t <= -1) {
        nh = h == -1 ? -1 : s;
        nv = h == -1 ? 1 : -s;
    }
    auto& sent = g_KitState.sent;
    if (nh == sent.alignH && nv == sent.alignV)
        return;
    if (nh < -2 || nh > 2) {
        mPutInternalError("GHTOOLS", "297000");
        return;
    }
    if (nv < -2 || nv > 2) {
        mPutInternalError("GHTOOLS", "314000");
        return;
    }
    sent.alignH = nh;
    sent.alignV = nv;
    char text[3] = {nh < 0 ? '<' : nh == 0 ? '*' : '>', nv < 0 ? 'v' : nv == 0 ? '*' : '^', 0};
    mGrSetTextAlignment(GrText(text));
}

void mFlushTextAlignment() {
    if (g_TextSettingsFlag == 1)
        mSendTextAlignment();
}

void mSetIntUserOption(std::string_view name, const INT4& n) {
    char number[16];
    std::snprintf(number, sizeof number, "%9d", n);
    std::string text = std::string(name) + " = " + number;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (text.size() > 80)
        text.resize(80);
    mGrSetUserOptions(GrText(text));
}

void mGetIntUserOption(std::string_view name, INT4& n) {
    std::string value;
    mGrShowUserOption(GrText("."), GrText(name), value);
    std::string field = value.substr(0, 9);
    n = 0;
    std::sscanf(field.c_str(), "%d", &n);
}

void mSetLDFillOption(const INT4& n) {
    mSetIntUserOption("LDFill", n);
}

void mBuildFontMap() {
    INT4* map = g_KitState.fontMap;
    for (INT4 i = 1; i <= 5; ++i) {
        std::string padded(kStandardFonts[i - 1]);
        padded.resize(100, ' ');
        INT4 position = -1;
        mGetTrueTypePositionE(padded.c_str(), 100, position);
        map[i - 1] = position >= 0 ? i : -1;
    }
    if (map[1] == -1)
        map[1] = map[0];
    if (map[1] == -1)
        map[1] = map[2];
    if (map[1] == -1) {
        mPutErrorLine("Install at least one of the TrueType fonts");
        mLineSkip(8);
        mLinePutString(41, "* Arial, Courier New, or Times New Roman.");
        mLineEndAsError();
        return;
    }
    for (INT4 i : {0, 2, 3})
        if (map[i] == -1)
            map[i] = map[1];
    if (map[4] == -1)
        map[4] = map[3];
}

void mResetKitState() {
    g_KitState = KitState{};
    g_TextSettingsFlag = 0;
}
