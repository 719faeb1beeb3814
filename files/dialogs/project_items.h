// The project item dialog ("VIEWPROJECT": the worksheets and graphs of a project file, one of
// which is chosen), the target-column check of the preview, and the preview dialog.
#pragma once
#include "base/types.h"
#include "io/io_types.h"

#include <string>
#include <vector>

enum : uint32_t {
    // The preview dialog: four of each field (the first id and the next three).
    IDC_PREVIEW_NAME = 10000,
    IDC_PREVIEW_TYPE = 10004,
    IDC_PREVIEW_DATA = 10008,
    IDC_PREVIEW_TARGET = 10012,
    IDC_PREVIEW_ROWS = 10016,
    // The scroll bars of the columns and of the rows (horizontal and vertical).
    IDC_PREVIEW_COLUMN_BAR = 10017,
    IDC_PREVIEW_ROW_BAR = 10018,
    IDC_PREVIEW_OK = 10023,
    IDC_PREVIEW_CANCEL = 10024,
    IDC_PREVIEW_ROWS_ONLY = 10027,
    // The file column numbers over the four columns shown.
    IDC_PREVIEW_HEADER = 10030,
    IDC_ITEM_LIST = 10101,
    IDC_ITEM_PREVIEW = 10100,
    IDC_ITEM_DESCRIPTION = 10102,
};

// The entries of the dialog for a project file, sorted ("Graph: 'G1'", "Worksheet: 'Data'",
// ...); `graphs` gets how many graph entries come first.
std::vector<std::string> mProjectItemEntries(const std::string& path, bool worksheets, bool graphs,
                                             int& graphCount);
// Runs the dialog: the chosen entry + 1 (handed to the project object as its chosen item), or 0.
int mRunProjectItemDialog(const std::string& path, bool worksheets, bool graphs);
// Reads the description of a worksheet entry out of the project file.
bool mReadProjectWorksheetDescription(const std::string& path, const std::string& entry,
                                      CmDescriptionInfo& info);
// True when the worksheet's creator text is not empty.
bool mProjectWorksheetHasDescription(const std::string& path, const std::string& entry);

// The worksheet column typed as the target of converted column `index`: its 0-based number, or
// -1 after a message (empty, not a column, or already the target of another column).
INT2 mParseTargetColumn(UINT4 index, const std::string& text);

// Runs "PREVIEWDLG" or "MERGEPREVIEWDLG" over the conversion state: 1 when its edits were
// accepted, 0 otherwise. The scroll bars are track bars of the dialog model and take the
// scroll messages (WM_HSCROLL for the columns, WM_VSCROLL for the rows); the row bar's
// position is the top line of the data lists and the row list.
int mRunPreviewDialog(bool merge);
