// The graph editor's six small modal dialogs: Rotate (an angle), Text (an object's text), Choose
// Font (a TrueType face), Size (a text, marker or line size within limits), Align (how selected
// objects line up) and Grids (the snap grid); and the frame the attribute palette draws around
// a selected cell. Each runs through the library's dialog runner (every other window disabled
// meanwhile), centred on its owner. OK gives nonzero, Cancel 0.
#pragma once
#include "base/types.h"
#include "graphdoc/owner_draw.h"
#include "host/win/window.h"

#include <string>
#include <string_view>

namespace ged {

// Control ids the dialogs share, and those of the Font, Align and Grids dialogs.
enum : uint32_t {
    kGedHelpButton = 8060,
    kGedEdit = 8061,
    kFontList = 8062,
    kAlignEachOther = 8063,
    kAlignPage = 8064,
    kAlignHorizontally = 8065,
    kAlignLeft = 8066,
    kAlignHCenter = 8067,
    kAlignRight = 8068,
    kAlignVertically = 8069,
    kAlignBottom = 8070,
    kAlignVCenter = 8071,
    kAlignTop = 8072,
    kGridSnapX = 8099,
    kGridSnapY = 8100,
    kGridLinesList = 8101,
    kGridInch = 8102,
    kGridCentimeter = 8103,
    kGridShow = 8104,
    kGridMarkList = 8105,
};

// String ids of the dialogs' captions and messages.
enum : UINT4 {
    STR_GED_INVALID_SIZE = 23001,   // "Invalid size -- limits are: %.1f to %.1f."
    STR_GED_LINE_SIZE = 23010,      // "Line and Edge Size"
    STR_GED_MARKER_SIZE = 23011,    // "Marker Size"
    STR_GED_TEXT_SIZE = 23012,      // "Text Size"
    STR_GED_ROTATE_RIGHT = 23016,   // "Rotate Right"
    STR_GED_ROTATE_LEFT = 23017,    // "Rotate Left"
    STR_GED_ROTATE_INVALID = 23021, // "Enter a numeric value between 0 and 360."
};

// The longest texts the edit fields take.
inline constexpr int kGedNumberMaxChars = 11;
inline constexpr int kGedTextMaxChars = 250;

struct ROTATEDLGINFO {
    float fAngle = 0; // degrees
    char szCaption[16] = {};
    INT4 lHelpContext = 0;
};

// Relative to the page (1) or to each other (0); horizontal 1 left, 2 centre, 3 right; vertical
// 1 bottom, 2 centre, 3 top; and the two switches.
struct ALIGNDLGINFO {
    INT4 iRelativeToPage = 0;
    INT4 iHorizontal = 1;
    INT4 iVertical = 3;
    bool bHorizontal = true;
    bool bVertical = false;
};

struct GRIDINFO {
    bool bShowGrid = false;
    bool bSnapX = false;
    bool bSnapY = false;
    INT4 iLinesPerDivision = 8; // 1..16
    INT4 iUnit = 0;             // 0 one inch, 1 one centimetre is one division
    INT4 iMarkEvery = 4;        // 1..16
    float fXGridCount = 0;
    float fYGridCount = 0;
};

// A size request: its limits, caption, help topic and the value.
struct SIZEREQUEST {
    float fLower = 0, fUpper = 0;
    std::string caption;
    INT4 lHelpContext = 0;
    float fValue = 1;
};

// Whether `text` reads as a number ("*" is the missing value) from 0 to 360 inclusive; the
// angle then.
bool mGEVerifyRotateText(std::string_view text, float& angle);
// The number a size or angle field holds; false for a text that is not one number (blanks
// around it allowed) or holds the missing value "*".
bool mGEReadNumber(std::string_view text, double& value);

INT4 mGERotateDialog(host::WindowId owner, ROTATEDLGINFO& info);
// `text` is shown and, on OK, replaced by the field's text (at most 250 characters).
INT4 mGETextDialog(host::WindowId owner, std::string& text);
// The position of the chosen face in the TrueType table (its font index is that plus 5).
INT4 mGEFontDialog(host::WindowId owner, INT4& position);
INT4 mGESizeDialog(host::WindowId owner, SIZEREQUEST& request);
// A size for attribute class 0 text, 1 marker, 2 line or 4 edge, asked over the attribute
// palette. False when cancelled (or for another class, which is reported).
bool mGEAskSize(INT4 attributeClass, float& value);
INT4 mGEAlignDialog(host::WindowId owner, ALIGNDLGINFO& info);
INT4 mGEGridsDialog(host::WindowId owner, GRIDINFO& info);

// The frame of an owner-drawn palette cell: selected, white frames 3 and 2 pixels in and a black
// one 1 pixel in; otherwise light grey frames 1, 2 and 3 pixels in, which erase a former one.
void mGEPaletteCellFrame(const DrawItemRequest& item, bool selected);

} // namespace ged
