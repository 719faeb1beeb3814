// Fonts as objects of the process: a logical font (face, height, width, weight, style, character
// set, pitch) known by a handle that any window or surface may use, and the stock system font.
// A face name is drawn by an installed face: the common Windows faces are substituted by their
// metric-compatible Liberation faces, else DejaVu (the same lists the window front end gives its
// toolkit), and the text metrics of a font are those of the face that draws it. Which faces are
// installed is looked up once, the first time metrics are asked for, never at start-up.
#pragma once
#include "host/gdi/surface.h"

#include <cstdint>
#include <string>

namespace host::gdi {

using FontObject = uint32_t; // 0: no font

// Character sets and pitch-and-family bits, by the values the system uses.
enum : unsigned char { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, EASTEUROPE_CHARSET = 238 };
enum : unsigned char {
    DEFAULT_PITCH = 0,
    FIXED_PITCH = 1,
    VARIABLE_PITCH = 2,
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30,
};
enum : int32_t { FW_NORMAL = 400, FW_SEMIBOLD = 600, FW_BOLD = 700 };

struct LogicalFont {
    // Below 0: the character height (the em) in pixels; above 0: the cell height (ascent plus
    // descent); 0: a default height of 12 pixels.
    int32_t height = 0;
    int32_t width = 0; // the average character width asked for; 0: the face's own
    int32_t weight = FW_NORMAL;
    bool italic = false, underline = false, strikeOut = false;
    unsigned char charset = ANSI_CHARSET;
    unsigned char pitchAndFamily = DEFAULT_PITCH;
    std::string face;
    bool operator==(const LogicalFont&) const = default;
};

// A new font object for the logical font (never 0).
FontObject createFontObject(const LogicalFont& font);
// The stock system font: a bold 16-pixel cell of the face "System". It exists from the start,
// is the same handle on every call and is never deleted.
FontObject stockSystemFont();
// Deletes a font object; false for the stock font, 0 and handles that are no font object.
bool deleteFontObject(FontObject font);
// The logical font of a handle; false when the handle is no font object.
bool fontObjectSpec(FontObject font, LogicalFont& out);
bool isFontObject(FontObject font);

// The installed face that draws `face`: the first installed of its substitutes (a face that is
// itself installed stands for itself); a face without substitutes that is not installed is
// drawn by the sans face of the same lists.
std::string installedFace(const std::string& face);
// The metrics of a font object as the installed face gives them (the average width is the one
// asked for when not 0). False when the handle is no font object.
bool fontObjectMetrics(FontObject font, TextMetrics& out);
// The pixel height of a font of `pointTenths` tenths of a point on a 96 pixels-per-inch screen,
// as a character height (negative), and back.
int32_t heightForPoints(int32_t pointTenths);
int32_t pointsForHeight(int32_t height);

// Tests: the families taken as installed (null: look at the font folders again); the count of
// font objects that exist besides the stock font; every object deleted.
void setInstalledFamiliesForTests(const std::string* familiesSeparatedBySemicolons);
std::size_t fontObjectCount();
void resetFontObjects();

} // namespace host::gdi
