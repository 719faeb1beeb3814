// The look of a graph object as the graph editor describes it: marker, line, fill and text
// attribute records built on numbered tables of marker symbols, fill patterns, line types and
// fonts, and their translation to and from the attribute settings of the open kit segment (with
// whether each setting is made on that segment itself or only inherited).
#pragma once
#include "base/types.h"

#include <array>
#include <string>
#include <string_view>

namespace ged {

constexpr INT4 MAX_MARKER_INDEX = 30;
constexpr INT4 MAX_FILL_INDEX = 10;
constexpr INT4 MAX_LINE_INDEX = 8;
constexpr INT4 kBuiltInFontCount = 5;

extern const std::array<const char*, MAX_MARKER_INDEX> kMarkerSymbols;
extern const std::array<const char*, MAX_FILL_INDEX> kFillPatterns;
extern const std::array<const char*, MAX_LINE_INDEX> kLineTypes;
extern const std::array<const char*, kBuiltInFontCount> kBuiltInFonts;

struct COLORATTRIBUTE {
    INT4 bSet = 0;
    INT2 iIndex = 0;
    bool operator==(const COLORATTRIBUTE&) const = default;
};

struct MARKERATTRIBUTE {
    float fAngle = 0;
    INT2 iSymbol = 0;
    INT4 bSymbolSet = 0;
    COLORATTRIBUTE color;
    float fSize = 1;
    INT4 bSizeSet = 0;
    INT4 bVisible = 1;
    bool bVisibilitySet = false;
    bool operator==(const MARKERATTRIBUTE&) const = default;
};

struct LINEATTRIBUTE {
    float fAngle = 0;
    INT2 iType = 1;
    INT4 bTypeSet = 0;
    COLORATTRIBUTE color;
    float fWeight = 1;
    INT4 bWeightSet = 0;
    INT4 bVisible = 1;
    bool bVisibilitySet = false;
    INT4 bMesh = 0;
    INT2 iArrowDir = 0;   // 0 none, 1 forward, 2 backward, 3 both
    INT2 iArrowStyle = 0; // 0, 1 or 2
    bool operator==(const LINEATTRIBUTE&) const = default;
};

struct FILLATTRIBUTE {
    float fAngle = 0;
    LINEATTRIBUTE edge;
    INT2 iPattern = 1;
    INT4 bPatternSet = 0;
    COLORATTRIBUTE faceColor;
    INT4 bFacesVisible = 1;
    bool bVisibilitySet = false;
    INT2 iPolygon = 0; // 0 none, 1 polygon, 2 rectangle, 3 text frame
    INT2 iSolidFill = 0;
    bool operator==(const FILLATTRIBUTE&) const = default;
};

struct TEXTATTRIBUTE {
    float fAngle = 0;
    INT2 iFont = 1; // 0..4 built-in; 5 and more: TrueType table position + 5
    INT4 bFontSet = 0;
    COLORATTRIBUTE color;
    float fSize = 0; // subscreen-relative units
    INT4 bSizeSet = 0;
    bool operator==(const TEXTATTRIBUTE&) const = default;
};

// Applying a record to the open segment.
void mApplyMarkerAttribute(const MARKERATTRIBUTE& marker);
// A line (edge = false) or the edges of a shape (edge = true).
void mApplyLineAttribute(const LINEATTRIBUTE& line, bool edge);
void mApplyFillAttribute(const FILLATTRIBUTE& fill);
void mApplyTextAttribute(const TEXTATTRIBUTE& text);
// A segment that asks for a solid fill shows "/" when its edges and faces have one colour, else
// "solid".
void hmSolidFillKludge();

// Reading a record back from the open segment.
MARKERATTRIBUTE mReadMarkerAttribute();
LINEATTRIBUTE mReadLineAttribute(bool edge);
FILLATTRIBUTE mReadFillAttribute();
TEXTATTRIBUTE mReadTextAttribute();
// The colour of a geometry kind ("lines", "faces", ...) as the segment shows it.
COLORATTRIBUTE mReadColorAttribute(std::string_view kind);
// A colour setting of `index` (reported and taken as 0 outside 0..31).
COLORATTRIBUTE mMakeColorAttribute(INT4 index);

struct Visibility {
    INT4 visible = 1;
    bool set = false;
};
Visibility mReadVisibility(std::string_view kind);
// Whether the open segment itself sets `key` of the attribute ("color", "text font",
// "visibility" or "user options"; any other is reported and answers false).
bool mIsSetLocally(std::string_view attribute, std::string_view key);

// The kit's face name of a font index ("arial-GDI-VECTOR").
std::string mKitFontName(INT4 font);

} // namespace ged
