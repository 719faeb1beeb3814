// How a worksheet's data window looks and behaves, as the worksheet keeps it between sessions:
// the entry direction, the current cell and the first visible cell, fonts, the missing-value text
// of the clipboard, the column-name justification, the print settings and the choice of columns
// in dialog lists, and the standard width of its columns.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

// Font style bits.
enum : INT4 { FONT_UNDERLINE = 1, FONT_BOLD = 2, FONT_ITALIC = 4, FONT_STRIKEOUT = 8 };

struct CmDataWindowSettings {
    bool bEntryDown = true; // the cursor moves down after an entry (else right)
    bool bWindowFlag = false;
    INT4 i4CurrentColumn = 1;
    INT4 i4CurrentRow = 1;
    INT4 i4FirstColumn = 1;
    INT4 i4FirstRow = 1;
    INT4 i4DataFontStyle = 0;
    INT4 i4LabelFontStyle = 0;
    INT4 i4DataFontSize = 10;
    INT4 i4LabelFontSize = 10;
    CmString sDataFont = CmString("Arial");
    CmString sLabelFont = CmString("Arial");
    CmString sMissingText = CmString("*");
    INT4 i4NameJustification = 0;
    bool bPrintColumnLabels = true;
    bool bPrintRowLabels = true;
    bool bPrintColumnNames = true;
    bool bPrintGridLines = false;
    bool bUseAllColumns = true; // dialog lists show every column (else only unhidden ones)
    // The width of the worksheet's columns that have none of their own, in column-width units: a
    // new worksheet takes the preference, one read from a file the width it was saved with.
    double dStandardWidth = 8.0;

    friend bool operator==(const CmDataWindowSettings&, const CmDataWindowSettings&) = default;
};
