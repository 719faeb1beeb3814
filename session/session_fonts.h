// The session's font table, paragraph formats, page margins and selection: the state that the
// view's painting, the rich-text writer, printing and saving read besides the lines themselves.
#pragma once
#include "base/types.h"
#include "host/gdi/surface.h"

#include <array>
#include <string>

// One entry of the font table, indexed by font id: 0 the I/O font, 1 the Title font, 2 the
// Comment font, higher ids from rich text.
struct SessionFontEntry {
    host::gdi::FontHandle font = 0;            // made on `fontSurface`
    host::gdi::Surface* fontSurface = nullptr; // the surface that made it
    std::array<char, 32> face{}; // 31 characters and a terminator; the last byte is the family byte
    INT4 pointSize = 0;
    UINT4 textColour = 0;
    UINT4 background = 0;
    UINT4 spare[2] = {0, 0};
    INT4 lineHeight = 0;
    INT4 ascent = 0;
    unsigned char style = 0; // FONT_STYLE_* bits
    unsigned char inUse = 0;
    std::array<INT4, 256> widths{};

    std::string faceName() const;
    void setFaceName(const std::string& name);
    unsigned char familyByte() const { return static_cast<unsigned char>(face[31]); }
};

enum : unsigned char {
    SESSION_FONT_UNDERLINE = 0x01,
    SESSION_FONT_BOLD = 0x02,
    SESSION_FONT_ITALIC = 0x04,
    SESSION_FONT_STRIKEOUT = 0x08,
    SESSION_FONT_SUPERSCRIPT = 0x10,
    SESSION_FONT_SUBSCRIPT = 0x20,
    SESSION_FONT_NO_FONT = 0x80, // the entry makes no font of its own
};

// A paragraph format (indents in twips).
struct ParagraphFormat {
    INT4 firstIndent = 0;
    INT4 leftIndent = 0;
    INT4 rightIndent = 0;
    UINT4 flags = 0; // PARA_*
    INT4 tableLevel = 0;
    bool allZero() const { return !firstIndent && !leftIndent && !rightIndent && !flags && !tableLevel; }
};

enum : UINT4 {
    PARA_CENTRE = 0x01,
    PARA_RIGHT = 0x02,
    PARA_DOUBLE_SPACE = 0x04,
};

// Special characters inside session lines.
enum : unsigned char {
    SESSION_ROW_MARK = 18,
    SESSION_PARAGRAPH_MARK = 21,
    SESSION_COLUMN_MARK = 22,
};

// The selection. Lines and columns are those of the text; the last column is the one after the
// last selected character (a stream selection whose two ends are equal selects nothing).
enum : INT4 {
    SELECT_NONE = 0,
    SELECT_LINES = 1,
    SELECT_STREAM = 2,
    SELECT_COLUMNS = 3,
};

struct SessionSelection {
    INT4 mode = SELECT_NONE;
    INT4 firstLine = 0, lastLine = 0;
    INT4 firstColumn = 0, lastColumn = 0;
    bool extending = false;
};

struct PageMargins {
    double left = 1.25, right = 1.25, top = 1.0, bottom = 1.0; // inches
};

// The three session fonts' face names, sizes and styles at start (the preferences' defaults).
struct SessionFontChoice {
    std::string face;
    INT4 pointSize;
    unsigned char style;
};
inline const SessionFontChoice kDefaultSessionFonts[3] = {
    {"Courier New", 9, 0},
    {"Arial", 11, SESSION_FONT_BOLD},
    {"Times New Roman", 10, 0},
};
