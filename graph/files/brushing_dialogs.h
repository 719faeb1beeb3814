// The brushing dialogs: Set ID Variables (what the brush palette lists for each row), Create
// Indicator Variable (a worksheet column that follows the brushed set), the brush colour, and
// the checks of their column fields.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Control ids of "GESETIDVAR".
enum : uint32_t {
    IDC_ID_COLUMNS_EDIT = 8073,
    IDC_ID_USE_ROWS = 8074,
    IDC_ID_USE_COLUMNS = 8075,
    IDC_ID_AS_DEFAULT = 8076,
    IDC_ID_THIS_GRAPH = 8077,
    IDC_BRUSH_HELP = 8060,
};
// Control ids of "CREATEINDVAR".
enum : uint32_t {
    IDC_IND_COLUMN = 8078,
    IDC_IND_NO_UPDATE = 8079,
    IDC_IND_UPDATE = 8080,
    IDC_IND_CODE_ZERO = 8081,
    IDC_IND_COMMANDS = 8082,
    IDC_IND_CREATE = 8083,
    IDC_IND_STOP = 8084,
};
// Control ids of the brush colour dialog: red, green and blue (0 to 255).

// The record the Set ID Variables dialog edits.
struct BrushIDSettings {
    bool useAsDefault = true;
    std::vector<INT4> columns;
    bool showRows = true;
    bool showColumns = false;
};

// The result of checking an indicator column's text.
struct IndicatorCheck {
    INT4 column = 0;     // negative: a new column, to be named `newName`
    std::string newName; // the typed name without its quotes
    int errorStart = 0, errorLength = 0;
};

// Checks an ID column list (1 to 10 columns of the current worksheet); on success the record
// takes the columns. The faulty range otherwise (the check's message is shown first).
bool mGEVerifyVariableList(const std::string& text, BrushIDSettings& settings, bool wasDefault,
                           int& errorStart, int& errorLength);
// Checks the indicator column: one column, an existing one or a new name (the first unused
// column is then taken). "No unused column available." when there is none.
bool mGEVerifyIndiColumn(const std::string& text, IndicatorCheck& check);

// The commands of the graph menu. False when cancelled (or nothing changed).
bool mGESetBrushIDVars();
void mGBCreateIndicatorVariable();
bool mGESetBrushingColor();

// Runs a modal dialog with the program's windows disabled; then the active graph or data window
// gets the focus back.
int mRunModalDialog(uint32_t dialog);

void mRegisterBrushingDialogExports();
