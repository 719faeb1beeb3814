#include "app/preferences/pref_data_window.h"
#include "app/preferences/pref_values.h"

#include "base/cmstring.h"
#include "base/preferences.h"
#include "base/resource_text.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/pref_column_width.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <strings.h>

using namespace host;

namespace {

constexpr double kMinWidth = 0.25, kMaxWidth = 80.0;
constexpr UINT4 kJustifications[4] = {STR_PREF_JUSTIFY_SMART, STR_PREF_JUSTIFY_LEFT, STR_PREF_JUSTIFY_CENTER,
                                      STR_PREF_JUSTIFY_RIGHT};

struct DataWindowPage {
    DataWindowPrefs inEffect, edit;
    bool accepted = false;
    bool loaded = false;
};
DataWindowPage s_dataWindowPage;

// The values of the page that a data window takes, put into a window's settings.
void applyToWindow(const DataWindowPrefs& p, CmDataWindowSettings& s) {
    s.bEntryDown = p.entryDirection == 0;
    s.sMissingText = CmString(p.missingText);
    s.bPrintRowLabels = p.printRowLabels;
    s.bPrintColumnLabels = p.printColumnLabels;
    s.bPrintColumnNames = p.printColumnNames;
    s.bPrintGridLines = p.printGridLines;
    s.i4NameJustification = p.justification >= 0 && p.justification < 4 ? p.justification : 0;
    s.i4DataFontStyle = p.dataFontStyle;
    s.i4LabelFontStyle = p.labelFontStyle;
    s.i4DataFontSize = p.dataFontSize;
    s.i4LabelFontSize = p.labelFontSize;
    s.sDataFont = CmString(p.dataFontFace);
    s.sLabelFont = CmString(p.labelFontFace);
}

// The values in effect become those of new worksheet windows: the column width preference and
// the settings a new worksheet's data window starts with.
void publishInEffect() {
    mSetPrefColumnWidth(mGetDefaultColumnWidth());
    CmDataWindowSettings settings;
    // (the choice of columns in dialog lists is the dialog-box page's)
    settings.bUseAllColumns = mGetNewDataWindowSettings().bUseAllColumns;
    applyToWindow(s_dataWindowPage.inEffect, settings);
    mSetNewDataWindowSettings(settings);
}

// The current data window's settings as the page's values (with no worksheet window, those in
// effect).
DataWindowPrefs currentWindowPrefs() {
    DataWindowPrefs p = s_dataWindowPage.inEffect;
    if (g_pCurrentWorksheet == nullptr)
        return p;
    const CmDataWindowSettings& s = g_pCurrentWorksheet->mGetWindowSettings();
    p.entryDirection = s.bEntryDown ? 0 : 1;
    p.missingText = s.sMissingText.str();
    p.printRowLabels = s.bPrintRowLabels;
    p.printColumnLabels = s.bPrintColumnLabels;
    p.printColumnNames = s.bPrintColumnNames;
    p.printGridLines = s.bPrintGridLines;
    p.justification = s.i4NameJustification;
    p.dataFontStyle = s.i4DataFontStyle;
    p.labelFontStyle = s.i4LabelFontStyle;
    p.dataFontSize = s.i4DataFontSize;
    p.labelFontSize = s.i4LabelFontSize;
    p.dataFontFace = s.sDataFont.str();
    p.labelFontFace = s.sLabelFont.str();
    return p;
}

void loadDataWindowPage(ZHANDLE store) {
    const PrefSection section(store, STR_PREF_DATA_SECTION);
    DataWindowPrefs p;
    const std::string vertical = mStringText(STR_PREF_ENTRY_VERTICAL);
    const std::string direction = section.readText(STR_PREF_DATA_ENTRY_DIRECTION_KEY, vertical, 255);
    p.entryDirection = ::strcasecmp(direction.c_str(), vertical.c_str()) == 0 ? 0 : 1;
    p.columnWidth = section.readDouble(STR_PREF_DATA_COLUMN_WIDTH_KEY, p.columnWidth);
    p.missingText = section.readText(STR_PREF_DATA_MISSING_TEXT_KEY, p.missingText, 255);
    p.printRowLabels = section.readBool(STR_PREF_DATA_PRINT_ROW_LABELS_KEY, true);
    p.printColumnLabels = section.readBool(STR_PREF_DATA_PRINT_COLUMN_LABELS_KEY, true);
    p.printColumnNames = section.readBool(STR_PREF_DATA_PRINT_COLUMN_NAMES_KEY, true);
    p.printGridLines = section.readBool(STR_PREF_DATA_PRINT_GRID_LINES_KEY, true);
    const std::string justify =
        section.readText(STR_PREF_DATA_JUSTIFICATION_KEY, mStringText(kJustifications[0]), 255);
    p.justification = 0;
    for (INT4 i = 0; i < 4; ++i)
        if (::strcasecmp(justify.c_str(), mStringText(kJustifications[i]).c_str()) == 0)
            p.justification = i;
    p.dataFontStyle = section.readLong(STR_PREF_DATA_FONT_STYLE_KEY, p.dataFontStyle);
    p.labelFontStyle = section.readLong(STR_PREF_LABEL_FONT_STYLE_KEY, p.labelFontStyle);
    p.dataFontSize = section.readLong(STR_PREF_DATA_FONT_SIZE_KEY, p.dataFontSize);
    p.labelFontSize = section.readLong(STR_PREF_LABEL_FONT_SIZE_KEY, p.labelFontSize);
    p.dataFontFace = section.readText(STR_PREF_DATA_FONT_FACE_KEY, p.dataFontFace, 31);
    p.labelFontFace = section.readText(STR_PREF_LABEL_FONT_FACE_KEY, p.labelFontFace, 31);
    p.giveWorksheetFocus = section.readBool(STR_PREF_DATA_WORKSHEET_FOCUS_KEY, true);
    p.fastBestFormat = section.readBool(STR_PREF_DATA_FAST_BEST_FORMAT_KEY, false);
    s_dataWindowPage.inEffect = p;
    s_dataWindowPage.edit = p;
    s_dataWindowPage.loaded = true;
    publishInEffect();
}

bool saveDataWindowPage(ZHANDLE store) {
    const PrefSection section(store, STR_PREF_DATA_SECTION);
    // The edit copy becomes the defaults of new worksheet windows, and the current worksheet
    // window takes its values (all but the column width, which stays the worksheet's own).
    s_dataWindowPage.inEffect = s_dataWindowPage.edit;
    s_dataWindowPage.accepted = false;
    DataWindowPrefs& p = s_dataWindowPage.inEffect;
    publishInEffect();
    if (g_pCurrentWorksheet != nullptr)
        applyToWindow(p, g_pCurrentWorksheet->mGetWindowSettings());
    bool ok = true;
    if (p.saveEntryDirection)
        ok = section.writeText(
                 STR_PREF_DATA_ENTRY_DIRECTION_KEY,
                 mStringText(p.entryDirection == 0 ? STR_PREF_ENTRY_VERTICAL : STR_PREF_ENTRY_HORIZONTAL)) &&
             ok;
    ok = section.writeDouble(STR_PREF_DATA_COLUMN_WIDTH_KEY, mGetDefaultColumnWidth()) && ok;
    if (p.saveMissingText)
        ok = section.writeText(STR_PREF_DATA_MISSING_TEXT_KEY, p.missingText) && ok;
    if (p.savePrintOptions) {
        ok = section.writeBool(STR_PREF_DATA_PRINT_ROW_LABELS_KEY, p.printRowLabels) && ok;
        ok = section.writeBool(STR_PREF_DATA_PRINT_COLUMN_LABELS_KEY, p.printColumnLabels) && ok;
        ok = section.writeBool(STR_PREF_DATA_PRINT_COLUMN_NAMES_KEY, p.printColumnNames) && ok;
        ok = section.writeBool(STR_PREF_DATA_PRINT_GRID_LINES_KEY, p.printGridLines) && ok;
        const INT4 j = p.justification >= 0 && p.justification < 4 ? p.justification : 0;
        ok = section.writeText(STR_PREF_DATA_JUSTIFICATION_KEY, mStringText(kJustifications[j])) && ok;
    }
    if (p.saveFonts) {
        ok = section.writeText(STR_PREF_DATA_FONT_FACE_KEY, p.dataFontFace) && ok;
        ok = section.writeText(STR_PREF_LABEL_FONT_FACE_KEY, p.labelFontFace) && ok;
        ok = section.writeLong(STR_PREF_DATA_FONT_STYLE_KEY, p.dataFontStyle) && ok;
        ok = section.writeLong(STR_PREF_LABEL_FONT_STYLE_KEY, p.labelFontStyle) && ok;
        ok = section.writeLong(STR_PREF_DATA_FONT_SIZE_KEY, p.dataFontSize) && ok;
        ok = section.writeLong(STR_PREF_LABEL_FONT_SIZE_KEY, p.labelFontSize) && ok;
    }
    ok = section.writeBool(STR_PREF_DATA_WORKSHEET_FOCUS_KEY, p.giveWorksheetFocus) && ok;
    return ok;
}

constexpr uint32_t kWidthBox = 12155, kSaveEntry = 12015, kSavePrint = 12016, kSaveMissing = 12017,
                   kSaveFonts = 12018, kFocusBox = 12140, kSetAll = 12009, kClearAll = 12010;
constexpr uint32_t kSaveBoxes[4] = {kSaveEntry, kSavePrint, kSaveMissing, kSaveFonts};

std::string formatWidth(double width) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%4.2f", width);
    return buffer;
}

std::optional<double> typedWidth(WindowId dlg) {
    const std::string typed = windowTitle(childById(dlg, kWidthBox));
    const char* start = typed.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    while (end && *end == ' ')
        ++end;
    if (end == start || (end && *end != '\0') || !(value == value))
        return std::nullopt;
    return value;
}

bool acceptDataWindowPage(WindowId dlg) {
    DataWindowPrefs& e = s_dataWindowPage.edit;
    const std::optional<double> width = typedWidth(dlg);
    if (!width) {
        setWindowText(childById(dlg, kWidthBox), formatWidth(e.columnWidth));
        return false;
    }
    if (!(*width > 0) || *width > kMaxWidth) {
        showMessageBox(dlg, mStringText(MSG_PREF_DATA_WIDTH_RANGE), mStringText(9998),
                       MB_OK | MB_ICONEXCLAMATION);
        setWindowText(childById(dlg, kWidthBox), formatWidth(e.columnWidth));
        return false;
    }
    const double chosen = *width <= kMinWidth ? kMinWidth : *width;
    const DataWindowPrefs current = currentWindowPrefs();
    e.saveEntryDirection = isChecked(dlg, kSaveEntry);
    if (e.saveEntryDirection)
        e.entryDirection = current.entryDirection;
    e.saveMissingText = isChecked(dlg, kSaveMissing);
    if (e.saveMissingText)
        e.missingText = current.missingText;
    e.savePrintOptions = isChecked(dlg, kSavePrint);
    if (e.savePrintOptions) {
        e.printRowLabels = current.printRowLabels;
        e.printColumnLabels = current.printColumnLabels;
        e.printColumnNames = current.printColumnNames;
        e.printGridLines = current.printGridLines;
        e.justification = current.justification;
    }
    e.saveFonts = isChecked(dlg, kSaveFonts);
    if (e.saveFonts) {
        e.dataFontStyle = current.dataFontStyle;
        e.labelFontStyle = current.labelFontStyle;
        e.dataFontSize = current.dataFontSize;
        e.labelFontSize = current.labelFontSize;
        e.dataFontFace = current.dataFontFace;
        e.labelFontFace = current.labelFontFace;
    }
    e.columnWidth = std::strtod(formatWidth(chosen).c_str(), nullptr);
    e.giveWorksheetFocus = isChecked(dlg, kFocusBox);
    s_dataWindowPage.accepted = true;
    setWindowText(childById(dlg, kWidthBox), formatWidth(e.columnWidth));
    return true;
}

LRESULT dataDialogProc(const Message& m) {
    const WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        const DataWindowPrefs& e = s_dataWindowPage.edit;
        setWindowText(childById(dlg, kWidthBox), formatWidth(e.columnWidth));
        const bool flags[4] = {e.saveEntryDirection, e.savePrintOptions, e.saveMissingText, e.saveFonts};
        for (int i = 0; i < 4; ++i)
            setCheck(dlg, kSaveBoxes[i], s_dataWindowPage.accepted && flags[i]);
        setCheck(dlg, kFocusBox, e.giveWorksheetFocus);
        setFocus(childById(dlg, kWidthBox));
        return 0;
    }
    if (m.message != WM_COMMAND)
        return 0;
    const uint32_t id = m.wParam & 0xFFFF;
    if (id == kSetAll || id == kClearAll) {
        for (uint32_t box : kSaveBoxes)
            setCheck(dlg, box, id == kSetAll);
    } else if (id == IDOK) {
        if (acceptDataWindowPage(dlg))
            endDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        endDialog(dlg, IDCANCEL);
    }
    return 0;
}

bool showDataWindowDialog(void* request) {
    const auto* r = static_cast<PrefShowRequest*>(request);
    const WindowId dlg = createDialog(r != nullptr ? r->owner : 0, "DATAEDITPREFDLG",
                                      "Data Window Preferences", dataDialogProc);
    addControl(dlg, ControlKind::Static, 0, "Data window default column &width:");
    addControl(dlg, ControlKind::Edit, kWidthBox, "");
    addControl(dlg, ControlKind::CheckBox, kSaveEntry, "Data window &entry direction");
    addControl(dlg, ControlKind::CheckBox, kSavePrint, "Data window prin&t options");
    addControl(dlg, ControlKind::CheckBox, kSaveMissing, "Clipboard &missing value representation");
    addControl(dlg, ControlKind::CheckBox, kSaveFonts, "Data window &font selections");
    addControl(dlg, ControlKind::CheckBox, kFocusBox, "Give Worksheet Window Focus");
    addControl(dlg, ControlKind::Button, kSetAll, "&Set All");
    addControl(dlg, ControlKind::Button, kClearAll, "&Clear All");
    addControl(dlg, ControlKind::Button, IDOK, "OK");
    addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dlg, ControlKind::Button, 12000, "Help");
    return runModalDialog(dlg) == IDOK;
}

} // namespace

bool mDataWindowPrefCallback(PREFMSG message, ZHANDLE store, void* request) {
    switch (message) {
    case PREF_LOAD:
        loadDataWindowPage(store);
        return true;
    case PREF_SAVE:
        return saveDataWindowPage(store);
    case PREF_APPLY:
        return false;
    case PREF_CANCEL:
    case PREF_RESET:
    case PREF_END:
        s_dataWindowPage.edit = s_dataWindowPage.inEffect;
        s_dataWindowPage.accepted = false;
        return true;
    case PREF_SHOW:
        return showDataWindowDialog(request);
    }
    return false;
}

const DataWindowPrefs& mDataWindowPrefsInEffect() {
    return s_dataWindowPage.inEffect;
}
DataWindowPrefs& mDataWindowPrefsEdit() {
    return s_dataWindowPage.edit;
}

double mGetDefaultColumnWidth() {
    if (!(s_dataWindowPage.inEffect.columnWidth >= kMinWidth))
        s_dataWindowPage.inEffect.columnWidth = kMinWidth;
    return s_dataWindowPage.inEffect.columnWidth;
}
INT4 mGetEntryDirection() {
    return s_dataWindowPage.inEffect.entryDirection;
}
bool mGetPrintRowLabels() {
    return s_dataWindowPage.inEffect.printRowLabels;
}
bool mGetPrintColumnLabels() {
    return s_dataWindowPage.inEffect.printColumnLabels;
}
bool mGetPrintColumnNames() {
    return s_dataWindowPage.inEffect.printColumnNames;
}
bool mGetPrintGridLines() {
    return s_dataWindowPage.inEffect.printGridLines;
}
INT4 mGetColumnNameJustification() {
    return s_dataWindowPage.inEffect.justification;
}
std::string mGetClipboardMissingText() {
    return s_dataWindowPage.inEffect.missingText;
}
bool mGetGiveWorksheetFocus() {
    return s_dataWindowPage.inEffect.giveWorksheetFocus;
}
bool mGetFastBestFormat() {
    return s_dataWindowPage.inEffect.fastBestFormat;
}

DataWindowFonts mGetDataWindowFonts() {
    s_dataWindowPage.inEffect = s_dataWindowPage.edit;
    publishInEffect();
    const DataWindowPrefs& p = s_dataWindowPage.inEffect;
    return {p.dataFontStyle, p.labelFontStyle, p.dataFontSize,
            p.labelFontSize, p.dataFontFace,   p.labelFontFace};
}

void mResetDataWindowPrefs() {
    s_dataWindowPage = DataWindowPage{};
}
