#include "worksheet/data_window_access.h"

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
