#include "worksheet/window/column_dialogs.h"

#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "services/variable_kind.h"
#include "worksheet/change_notices.h"
#include "worksheet/display_format.h"
#include "worksheet/time_pattern.h"
#include "worksheet/variable.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Widths a column may be given, in characters.
constexpr double kMinWidth = 1.0;
constexpr double kMaxWidth = 255.0;
// Decimal places of a fixed or exponential format.
constexpr INT4 kMaxDecimals = 15;

INT4 columnDialogsLimitOf(INT4 kind) {
    return kind == COLUMN_VARIABLE     ? kColumnLimit
           : kind == CONSTANT_VARIABLE ? kConstantLimit
           : kind == MATRIX_VARIABLE   ? kMatrixLimit
                                       : 0;
}

// The listed numbers that name a variable of the kind, in the order given, each once.
std::vector<INT4> validNumbers(INT4 kind, const std::vector<INT4>& numbers) {
    std::vector<INT4> out;
    const INT4 limit = columnDialogsLimitOf(kind);
    for (const INT4 n : numbers)
        if (n >= 1 && n <= limit && std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
    return out;
}

// The variable the dialog starts from: `first` when listed, else the list's first.
CmVariable* startVariable(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4 first) {
    const INT4 n =
        std::find(numbers.begin(), numbers.end(), first) != numbers.end() ? first : numbers.front();
    return worksheet.mGetVariable(n, kind);
}

const char* kindWord(INT4 kind) {
    return kind == CONSTANT_VARIABLE ? "Constant" : kind == MATRIX_VARIABLE ? "Matrix" : "Column";
}

void refused(host::WindowId dialog, const std::string& text) {
    host::showMessageBox(dialog, text, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

// What a dialog does when OK is pressed: true ends it, false keeps it open (after saying why).
using OkHandler = std::function<bool(host::WindowId dialog)>;

// Runs a dialog of the controls `build` adds, with OK and Cancel; true when it ended with OK.
bool runColumnDialog(const std::string& templateName, const std::string& caption,
                     const std::function<void(host::WindowId)>& build, const OkHandler& onOk) {
    const host::WindowId dialog = host::createDialog(
        host::mainWindow(), templateName, caption, [&onOk](const host::Message& m) -> host::LRESULT {
            if (m.message != host::WM_COMMAND)
                return 0;
            const auto id = static_cast<UINT4>(m.wParam & 0xFFFF);
            if (id == host::IDOK) {
                if (onOk(m.window))
                    host::endDialog(m.window, host::IDOK);
            } else if (id == host::IDCANCEL) {
                host::endDialog(m.window, host::IDCANCEL);
            }
            return 0;
        });
    if (dialog == 0)
        return false;
    build(dialog);
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    return host::runModalDialog(dialog) == host::IDOK;
}

std::string controlText(host::WindowId dialog, UINT4 id) {
    return host::windowTitle(host::childById(dialog, id));
}

// A whole number or decimal in the text (blanks around it allowed); false for anything else.
bool parseNumber(const std::string& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    if (end == begin || errno != 0 || !std::isfinite(value))
        return false;
    while (*end == ' ')
        ++end;
    return *end == '\0';
}

// The listed variables' changes reach the data window and the project manager.
void changed(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers) {
    worksheet.mSetChanged(true);
    if (CmWorksheetView* view = worksheet.mGetView(); view != nullptr && kind == COLUMN_VARIABLE)
        for (const INT4 n : numbers)
            view->mRedrawColumn(n);
    mSendChangeNotice({.kind = CmChangeKind::Folders, .worksheet = &worksheet, .variableKind = kind});
}

std::string formatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace

bool mDoColumnDescriptionDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers,
                                INT4 first) {
    const std::vector<INT4> list = validNumbers(kind, numbers);
    if (list.empty())
        return false;
    const CmVariable* start = startVariable(worksheet, kind, list, first);
    const std::string initial = start != nullptr ? start->mGetDescription().str() : std::string();
    std::string text;
    const bool ok = runColumnDialog(
        "COLUMN_DESCRIPTION", std::string(kindWord(kind)) + " Description",
        [&initial](host::WindowId d) {
            host::addControl(d, host::ControlKind::Edit, kColDlgDescription, initial);
        },
        [&text](host::WindowId d) {
            text = controlText(d, kColDlgDescription);
            return true;
        });
    if (!ok)
        return false;
    for (const INT4 n : list)
        if (CmVariable* v = worksheet.mGetVariable(n, kind))
            v->mSetDescription(CmString(text));
    changed(worksheet, kind, list);
    return true;
}

bool mDoValueOrderDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4 first) {
    const std::vector<INT4> list = validNumbers(kind, numbers);
    if (list.empty())
        return false;
    const CmVariable* start = startVariable(worksheet, kind, list, first);
    const INT4 initial = start != nullptr ? start->cmVarData.mGetValueOrder() : ORDER_ALPHABETICAL;
    INT4 chosen = -1;
    const bool ok = runColumnDialog(
        "VALUE_ORDER", "Value Order",
        [initial](host::WindowId d) {
            host::addControl(d, host::ControlKind::RadioButton, kColDlgAlphabetical, "&Alphabetical order");
            host::addControl(d, host::ControlKind::RadioButton, kColDlgWorksheetOrder,
                             "Order of occurrence in &worksheet");
            // A user-defined order shows neither: OK then keeps each column's order.
            if (initial == ORDER_ALPHABETICAL)
                host::setCheck(d, kColDlgAlphabetical, true);
            else if (initial == ORDER_WORKSHEET)
                host::setCheck(d, kColDlgWorksheetOrder, true);
        },
        [&chosen](host::WindowId d) {
            chosen = host::isChecked(d, kColDlgAlphabetical)     ? ORDER_ALPHABETICAL
                     : host::isChecked(d, kColDlgWorksheetOrder) ? ORDER_WORKSHEET
                                                                 : -1;
            return true;
        });
    if (!ok || chosen < 0)
        return false;
    for (const INT4 n : list)
        if (CmVariable* v = worksheet.mGetVariable(n, kind))
            v->cmVarData.mSetValueOrder(chosen);
    changed(worksheet, kind, list);
    return true;
}

bool mDoNumericFormatDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4 first) {
    const std::vector<INT4> list = validNumbers(kind, numbers);
    if (list.empty())
        return false;
    const CmVariable* start = startVariable(worksheet, kind, list, first);
    const CmWorkFormat* format = start != nullptr ? start->mGetFormat() : nullptr;
    const bool numeric = format != nullptr && format->mGetKind() == FORMAT_NUMERIC;
    const bool automatic = format == nullptr || !numeric || format->mGetAutoFormat();
    const INT4 style = numeric ? format->mGetStyle() : STYLE_FIXED;
    const INT4 decimals = numeric ? format->mGetDecimals() : 2;
    const CmString caption = start != nullptr ? mFormatDialogTitle(static_cast<INT4>(list.size()), *start)
                                              : CmString("Numeric Format");
    INT4 chosenClass = -1, chosenDecimals = 0;
    const bool ok = runColumnDialog(
        "NUMERIC_FORMAT", caption.str(),
        [&](host::WindowId d) {
            host::addControl(d, host::ControlKind::RadioButton, kColDlgAutomatic, "&Automatic");
            host::addControl(d, host::ControlKind::RadioButton, kColDlgFixed, "&Fixed decimal");
            host::addControl(d, host::ControlKind::RadioButton, kColDlgExponential, "&Exponential");
            host::addControl(d, host::ControlKind::Edit, kColDlgDecimals, std::to_string(decimals));
            host::setCheck(d,
                           automatic                    ? kColDlgAutomatic
                           : style == STYLE_EXPONENTIAL ? kColDlgExponential
                                                        : kColDlgFixed,
                           true);
        },
        [&](host::WindowId d) {
            if (host::isChecked(d, kColDlgAutomatic)) {
                chosenClass = CLASS_NONE; // automatic
                return true;
            }
            double places = 0;
            if (!parseNumber(controlText(d, kColDlgDecimals), places) || places < 0 ||
                places > kMaxDecimals || places != std::floor(places)) {
                refused(d, "Enter a whole number of decimal places from 0 to " +
                               std::to_string(kMaxDecimals) + ".");
                return false;
            }
            chosenDecimals = static_cast<INT4>(places);
            chosenClass = host::isChecked(d, kColDlgExponential) ? CLASS_EXPONENTIAL : CLASS_FIXED;
            return true;
        });
    if (!ok || chosenClass < 0)
        return false;
    for (const INT4 n : list) {
        CmVariable* v = worksheet.mGetVariable(n, kind);
        if (v == nullptr)
            continue;
        if (chosenClass == CLASS_NONE) {
            v->mSetFormatKind(CLASS_FIXED);
            v->mGetFormat()->mSetAutoFormat(true);
            v->mDeriveAutoFormat();
        } else {
            v->mSetFormatKind(chosenClass);
            v->mGetFormat()->mSetStyle(chosenClass == CLASS_EXPONENTIAL ? STYLE_EXPONENTIAL : STYLE_FIXED);
            v->mGetFormat()->mSetDecimals(chosenDecimals);
            v->mGetFormat()->mSetAutoFormat(false);
        }
    }
    changed(worksheet, kind, list);
    return true;
}

bool mDoTextFormat(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4) {
    const std::vector<INT4> list = validNumbers(kind, numbers);
    if (list.empty())
        return false;
    for (const INT4 n : list)
        if (CmVariable* v = worksheet.mGetVariable(n, kind)) {
            v->mSetFormatKind(CLASS_TEXT);
            v->mGetFormat()->mSetAutoFormat(false);
        }
    changed(worksheet, kind, list);
    return true;
}

bool mDoColumnWidthDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4 first) {
    const std::vector<INT4> list = validNumbers(kind, numbers);
    if (list.empty())
        return false;
    const CmVariable* start = startVariable(worksheet, kind, list, first);
    CmWorksheetView* view = worksheet.mGetView();
    double initial = CmWorkFormat::mGetStandardRealWidth();
    if (view != nullptr && kind == COLUMN_VARIABLE && start != nullptr)
        initial = view->mGetColumnWidth(start->cmVarId.mGetNumber());
    else if (start != nullptr && start->mGetFormat() != nullptr)
        initial = start->mGetFormat()->mGetRealWidth();
    double width = 0;
    const bool ok = runColumnDialog(
        "COLUMN_WIDTH", "Column Width",
        [initial](host::WindowId d) {
            host::addControl(d, host::ControlKind::Edit, kColDlgWidth, formatNumber(initial));
        },
        [&width](host::WindowId d) {
            if (!parseNumber(controlText(d, kColDlgWidth), width) || width < kMinWidth || width > kMaxWidth) {
                refused(d, "Enter a width from 1 to 255 characters.");
                return false;
            }
            return true;
        });
    if (!ok)
        return false;
    for (const INT4 n : list) {
        worksheet.mSetVarRealWidth(kind, n, width);
        worksheet.mSetVarAutoWidth(kind, n, false);
        if (view != nullptr && kind == COLUMN_VARIABLE)
            view->mSetColumnWidth(n, width);
    }
    changed(worksheet, kind, list);
    return true;
}

bool mDoDateTimeFormatDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers,
                             INT4 first) {
    const std::vector<INT4> list = validNumbers(kind, numbers);
    if (list.empty())
        return false;
    const CmVariable* start = startVariable(worksheet, kind, list, first);
    const mTimePatternLocale locale;
    std::string initial;
    if (start != nullptr && start->mGetFormat() != nullptr &&
        start->mGetFormat()->mGetKind() == FORMAT_TIME) {
        mTimePackedFormat packed;
        start->mGetFormat()->mGetPattern(packed.words);
        initial = mBuildPatternText(mUnpackPattern(packed), locale);
    }
    const CmString caption = start != nullptr ? mFormatDialogTitle(static_cast<INT4>(list.size()), *start)
                                              : CmString("Date/Time Format");
    mTimePackedFormat chosen;
    const bool ok = runColumnDialog(
        "DATETIME_FORMAT", caption.str(),
        [&initial](host::WindowId d) {
            host::addControl(d, host::ControlKind::Edit, kColDlgPattern, initial);
        },
        [&](host::WindowId d) {
            const std::string text = controlText(d, kColDlgPattern);
            mTimePattern pattern;
            if (text.empty() || text.size() > 79 || !mParsePatternText(text.c_str(), locale, pattern)) {
                refused(d, "\"" + text + "\" is not a valid date/time format.");
                return false;
            }
            chosen = mPackPattern(pattern);
            return true;
        });
    if (!ok)
        return false;
    for (const INT4 n : list)
        if (CmVariable* v = worksheet.mGetVariable(n, kind)) {
            v->mSetFormatKind(CLASS_DATETIME);
            v->mGetFormat()->mSetPattern(chosen.words);
            v->mGetFormat()->mSetAutoFormat(false);
        }
    changed(worksheet, kind, list);
    return true;
}
