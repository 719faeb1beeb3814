// The "Data Window" preference page: the defaults a new worksheet window takes (entry direction,
// default column width, the clipboard's missing-value text, print options, fonts, focus on open).
// The dialog chooses which of the current data window's settings become the saved defaults.
#pragma once
#include "app/preferences/preference_pages.h"
#include "base/types.h"

#include <string>

struct DataWindowPrefs {
    bool saveEntryDirection = false;
    INT4 entryDirection = 0; // 0 down the column, 1 across the row
    double columnWidth = 8.0;
    bool saveMissingText = false;
    std::string missingText = "*";
    bool savePrintOptions = false;
    bool printRowLabels = true;
    bool printColumnLabels = true;
    bool printColumnNames = true;
    bool printGridLines = true;
    INT4 justification = 0; // 0 smart, 1 left, 2 centre, 3 right
    INT4 dataFontStyle = 0;
    INT4 labelFontStyle = 2;
    INT4 dataFontSize = 10;
    INT4 labelFontSize = 10;
    bool saveFonts = false;
    std::string dataFontFace = "Arial";
    std::string labelFontFace = "Arial";
    bool giveWorksheetFocus = true;
    bool fastBestFormat = false;
    bool operator==(const DataWindowPrefs&) const = default;
};

bool mDataWindowPrefCallback(PREFMSG message, ZHANDLE store, void* request);

const DataWindowPrefs& mDataWindowPrefsInEffect();
DataWindowPrefs& mDataWindowPrefsEdit();

// Queries over the values in effect, for new worksheet windows and other code.
double mGetDefaultColumnWidth();
INT4 mGetEntryDirection();
bool mGetPrintRowLabels();
bool mGetPrintColumnLabels();
bool mGetPrintColumnNames();
bool mGetPrintGridLines();
INT4 mGetColumnNameJustification();
std::string mGetClipboardMissingText();
bool mGetGiveWorksheetFocus();
bool mGetFastBestFormat();
struct DataWindowFonts {
    INT4 dataStyle, labelStyle, dataSize, labelSize;
    std::string dataFace, labelFace;
};
// Makes the edit copy in effect first.
DataWindowFonts mGetDataWindowFonts();

void mResetDataWindowPrefs(); // tests
