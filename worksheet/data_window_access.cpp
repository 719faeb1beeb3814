#include "worksheet/data_window_access.h"

#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kBoldWeight = 700;
constexpr INT4 kNormalWeight = 400;

struct FontSettings {
    INT4 style = 0;
    INT4 weight = kNormalWeight;
    INT4 size = 0;
    CmString name;
};

struct DataWindowSettings {
    FontSettings dataFont;
    FontSettings headerFont;
    INT4 printAlignment = 0;
    bool printColumnIds = false;
    bool printColumnNames = false;
    bool printRowLabels = false;
    bool printGridLines = false;
    CmString brushIndicator;
    INT4 brushIndicatorPosition = 0;
    uint8_t brushSwitches[3] = {};
    INT4 brushNumber = 0;
    std::string brushText;
};

DataWindowSettings& settings() {
    static DataWindowSettings s;
    return s;
}

CmWorksheetView* currentView() {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mGetView() : nullptr;
}

// The style with the bold flag taken from the weight.
INT4 styleOf(const FontSettings& font) {
    return (font.style & ~FONT_STYLE_BOLD) | (font.weight >= kBoldWeight ? FONT_STYLE_BOLD : 0);
}

void setStyle(FontSettings& font, INT4 style) {
    font.style = style;
    font.weight = (style & FONT_STYLE_BOLD) != 0 ? std::max(font.weight, kBoldWeight)
                                                 : std::min(font.weight, kBoldWeight - 1);
}

} // namespace

CmWorksheetView* mGetDataWindowGrid() {
    return currentView();
}

INT4 mGetDataWindowRowExtent() {
    const CmWorksheetView* view = currentView();
    return view != nullptr ? view->mGetLastVisibleRow() : 0;
}

INT4 mGetDataWindowCurrentRow() {
    const CmWorksheetView* view = currentView();
    return view != nullptr ? view->mGetCurrentRow() : 0;
}

INT4 mGetDataWindowCurrentCol() {
    const CmWorksheetView* view = currentView();
    return view != nullptr ? view->mGetCurrentColumn() : 0;
}

void mGetDataWindowCurrentCell(INT4& row, INT4& column) {
    row = mGetDataWindowCurrentRow();
    column = mGetDataWindowCurrentCol();
}

bool mIsDataWindowEditorActive() {
    const CmWorksheetView* view = currentView();
    return view != nullptr && view->mIsCellEditActive();
}

INT4 mIsDataWindowMode4() {
    const CmWorksheetView* view = currentView();
    return view != nullptr && view->mGetInputMode() == 4 ? 1 : 0;
}

void mEndDataWindowAction() {
    if (CmWorksheetView* view = currentView())
        view->mEndAction();
}

INT4 mGetDataWindowSelectionInfo(CmCellBlock& block) {
    const CmWorksheetView* view = currentView();
    return view != nullptr ? view->mGetSelectionInfo(block) : 0;
}

INT4 mGetDataWindowSelectionInfo2(CmCellBlock& block) {
    return mGetDataWindowSelectionInfo(block);
}

bool mGetDataWindowBlock(CmCellBlock& block) {
    const CmWorksheetView* view = currentView();
    if (view == nullptr)
        return false;
    block = view->mGetSelection();
    if (block.firstRow == 1 && block.lastRow > 1 && block.lastRow >= view->mGetLastVisibleRow()) {
        INT4 longest = 0;
        for (INT4 column = block.firstColumn; column <= block.lastColumn; ++column)
            if (const CmVariable* variable = g_pCurrentWorksheet->mFindVariable(column, COLUMN_VARIABLE))
                longest = std::max(longest, variable->cmVarData.mGetRowCt());
        block.lastRow = std::max<INT4>(longest, 1);
    }
    return true;
}

void mRedrawDataWindowColumn(INT4 column, INT4 firstRow, INT4 count, bool, bool) {
    if (CmWorksheetView* view = currentView())
        view->mRedrawColumn(column, firstRow, count);
}

void mRefreshDataWindowLayout() {
    if (CmWorksheetView* view = currentView())
        view->mRefresh();
}

void mRedrawDataWindow() {
    if (CmWorksheetView* view = currentView())
        view->mRefresh();
}

void mFlushDataWindowUpdates() {
    if (CmWorksheetView* view = currentView())
        view->mFlushUpdates();
}

void mMarkDataWindowColumn(INT4 column) {
    if (CmWorksheetView* view = currentView())
        view->mMarkColumn(column);
}

void mClearDataWindowPending() {
    if (CmWorksheetView* view = currentView())
        view->mClearPending();
}

void mResetDataWindowLayout() {
    if (CmWorksheetView* view = currentView())
        view->mResetLayout();
}

void mDataWindowAfterChange(INT4 column) {
    if (CmWorksheetView* view = currentView())
        view->mAfterChange(column);
}

bool mDataWindowEndCellEdit() {
    CmWorksheetView* view = currentView();
    return view == nullptr || view->mEndCellEdit();
}

void mDataWindowOption(INT4 code) {
    if (CmWorksheetView* view = currentView())
        view->mSetOption(code);
}

double mGetDataWindowStandardWidth() {
    const CmWorksheetView* view = currentView();
    return view != nullptr ? view->mGetStandardWidth() : CmWorkFormat::mGetStandardRealWidth();
}

bool mMoveDataWindowColumns(INT4 first, INT4 last, INT4 before) {
    CmWorksheetView* view = currentView();
    return view != nullptr && view->mMoveColumns(first, last, before);
}

CmWorksheet* mGetCurrentWorksheetC() {
    return g_pCurrentWorksheet;
}

INT4 mDataWindowColumnIndex(INT4 column) {
    return column;
}

bool mShouldShowErrorBox() {
    // The data window shows no message boxes of its own yet: with or without one, file errors
    // are written to the session.
    return false;
}

void mSetDataWindowColumnWidth(INT4 column, double width, bool redraw, bool record, bool notify) {
    if (CmWorksheetView* view = currentView())
        view->mSetColumnWidth(column, width, redraw, record, notify);
}

void mShowDataWindowTextsWhole(INT4 column) {
    CmWorksheetView* view = currentView();
    const CmVariable* variable = g_pCurrentWorksheet != nullptr
                                     ? g_pCurrentWorksheet->mFindVariable(column, COLUMN_VARIABLE)
                                     : nullptr;
    if (view == nullptr || variable == nullptr || variable->mGetFormat() == nullptr ||
        !variable->mGetFormat()->mGetAutoWidth())
        return;
    const double whole = view->mGetContentWidth(column);
    if (whole > view->mGetColumnWidth(column))
        view->mSetColumnWidth(column, whole);
}

double mMeasureDataWindowText(const std::string& text, const CmVariable* variable, bool flag) {
    const CmWorksheetView* view = currentView();
    return view != nullptr ? view->mMeasureText(text, variable, flag) : 0.0;
}

INT4 mDataWindowTextWidth(const std::string& text, const CmVariable* variable, bool flag) {
    return static_cast<INT4>(std::ceil(mMeasureDataWindowText(text, variable, flag)));
}

INT4 mGetDataWindowDataFontStyle() {
    return styleOf(settings().dataFont);
}
void mSetDataWindowDataFontStyle(INT4 style) {
    setStyle(settings().dataFont, style);
}
INT4 mGetDataWindowHeaderFontStyle() {
    return styleOf(settings().headerFont);
}
void mSetDataWindowHeaderFontStyle(INT4 style) {
    setStyle(settings().headerFont, style);
}
INT4 mGetDataWindowDataFontWeight() {
    return settings().dataFont.weight;
}
void mSetDataWindowDataFontWeight(INT4 weight) {
    settings().dataFont.weight = weight;
}
INT4 mGetDataWindowDataFontSize() {
    return settings().dataFont.size;
}
void mSetDataWindowDataFontSize(INT4 size) {
    settings().dataFont.size = size;
}
INT4 mGetDataWindowHeaderFontSize() {
    return settings().headerFont.size;
}
void mSetDataWindowHeaderFontSize(INT4 size) {
    settings().headerFont.size = size;
}
const CmString& mGetDataWindowDataFontName() {
    return settings().dataFont.name;
}
const CmString& mGetDataWindowHeaderFontName() {
    return settings().headerFont.name;
}
INT4 mGetDataWindowPrintAlignment() {
    return settings().printAlignment;
}
void mSetDataWindowPrintAlignment(INT4 alignment) {
    settings().printAlignment = alignment;
}
bool mGetDataWindowPrintColumnIds() {
    return settings().printColumnIds;
}
void mSetDataWindowPrintColumnIds(bool on) {
    settings().printColumnIds = on;
}
bool mGetDataWindowPrintColumnNames() {
    return settings().printColumnNames;
}
void mSetDataWindowPrintColumnNames(bool on) {
    settings().printColumnNames = on;
}
bool mGetDataWindowPrintRowLabels() {
    return settings().printRowLabels;
}
void mSetDataWindowPrintRowLabels(bool on) {
    settings().printRowLabels = on;
}
bool mGetDataWindowPrintGridLines() {
    return settings().printGridLines;
}
void mSetDataWindowPrintGridLines(bool on) {
    settings().printGridLines = on;
}

void mGetBrushIndicator(CmString& text, INT4& position) {
    text = settings().brushIndicator;
    position = settings().brushIndicatorPosition;
}
void mSetBrushIndicator(const CmString& text, INT4 position) {
    settings().brushIndicator = text;
    settings().brushIndicatorPosition = position;
}
uint8_t mGetBrushSwitch1() {
    return settings().brushSwitches[0];
}
void mSetBrushSwitch1(uint8_t value) {
    settings().brushSwitches[0] = value;
}
uint8_t mGetBrushSwitch2() {
    return settings().brushSwitches[1];
}
void mSetBrushSwitch2(uint8_t value) {
    settings().brushSwitches[1] = value;
}
uint8_t mGetBrushSwitch3() {
    return settings().brushSwitches[2];
}
void mSetBrushSwitch3(uint8_t value) {
    settings().brushSwitches[2] = value;
}
INT4 mGetBrushNumber() {
    return settings().brushNumber;
}
void mSetBrushNumber(INT4 number) {
    settings().brushNumber = number;
}
const char* mGetBrushText() {
    return settings().brushText.c_str();
}
void mSetBrushText(const char* text) {
    settings().brushText = text != nullptr ? text : "";
}

void mResetDataWindowSettings() {
    settings() = DataWindowSettings{};
}
