// The state every engine drawing routine leans on between the attribute tools and the kit: the
// caches of the attribute values last sent to the kit, the five default attribute sets of each
// kind, the text state, the font map of the standard fonts, and the small kit routines of
// numbered segments, point mapping, text alignment and whole-number user options.
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>

struct LineAttrSet {
    INT4 color = 1;
    double width = 1.0;
    INT4 type = 1;
};
struct MarkerAttrSet {
    INT4 color = 1;
    INT4 symbol = 1;
    double size = 1.0;
};
struct TextAttrSet {
    INT4 font = 2;
    INT4 color = 1;
    double size = 1.0;  // the set's first real
    double real2 = 1.0; // the set's second real
    INT4 setting = 2;
};
struct FaceAttrSet {
    INT4 color = 1;
    INT4 kind = 1;
    INT4 hatch = 1;
};

// The values last sent to the kit (-1 when unknown: the next request is sent again).
struct KitAttrCache {
    INT4 lineColor = -1, lineType = -1;
    double lineWidth = -1.0;
    INT4 markerColor = -1, markerSymbol = -1;
    double markerSize = -1.0;
    INT4 faceColor = -1, fillKind = -1, hatch = -1;
    INT4 textColor = -1, textFont = -1;
    double textReal1 = -1.0, textReal2 = -1.0, textSize = -1.0;
    double textAngle = -1000.0; // the direction last sent, degrees
    INT4 alignH = -100, alignV = -100;
};

struct KitState {
    KitAttrCache sent;
    LineAttrSet lineSets[5];
    MarkerAttrSet markerSets[5];
    TextAttrSet textSets[5];
    FaceAttrSet faceSets[5];
    // What the drawing routines ask for now (the current attributes).
    LineAttrSet line;
    MarkerAttrSet marker;
    TextAttrSet text;
    FaceAttrSet face;
    double textAngle = 0; // degrees
    INT4 textModeH = 0, textModeV = 0;
    INT4 fontMap[5] = {1, 2, 3, 4, 5};
};
extern KitState g_KitState;
extern INT4 g_TextSettingsFlag;

void mSetGeometryColor(std::string_view kinds, const INT4& index);
void mInitLineAttrs();
void mInitFaceAttrs();
void mInitMarkerAttrs();
void mInitTextAttrs();
void mResetCachedLineAttrs();
void mResetCachedAttrs(); // faces
void mResetCachedMarkerAttrs();
void mResetCachedTextAttrs();
void mOpenNumberedSegment(std::string_view path, std::string_view prefix);
// Maps a point in figure units through the current clip region onto -1..1 of the window.
void mMapPointToWindow(const double& x, const double& y, const double& z, double& ox, double& oy, double& oz);
// The same mapping with the clip region read once, for loops over many points: the same
// arithmetic in the same order, so every point maps to the same numbers.
class WindowMapping {
public:
    WindowMapping(); // the current clip region
    void operator()(double x, double y, double& ox, double& oy) const {
        ox = ((x - left_) * 2 / width_ - 1) * 0.99995;
        oy = ((y - bottom_) * 2 / height_ - 1) * 0.99995;
    }
    bool operator==(const WindowMapping&) const = default;

private:
    double left_, width_, bottom_, height_;
};
void mSendTextAlignment();
void mFlushTextAlignment();
void mSetIntUserOption(std::string_view name, const INT4& n);
void mGetIntUserOption(std::string_view name, INT4& n);
void mSetLDFillOption(const INT4& n);
void mBuildFontMap();
// The text of a standard font (1 to 5), "" for other numbers.
std::string_view mStandardFontName(INT4 n);
// Everything back to its start values. For tests and the engine reset.
void mResetKitState();

// An element of at least this many points keeps the markers of points that look alike in one
// marker list (each point with its row) instead of one segment per point; brushing turns the list
// back into point segments when it starts. Not reset with the symbol settings.
extern INT4 g_MarkerListFrom;
