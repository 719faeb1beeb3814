#include "graphdoc/graph_edit_dialogs.h"

#include "base/assert.h"
#include "base/window_services.h"
#include "graphdoc/attribute_palette.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/library_helpers.h"
#include "graphdoc/truetype_faces.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/msgbox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ged {

namespace {

using namespace host;

// Help topics of the dialogs.
enum : UINT4 {
    kHelpText = 55480,
    kHelpFont = 55422,
    kHelpTextSize = 55423,
    kHelpLineSize = 55424,
    kHelpMarkerSize = 55425,
    kHelpAlign = 55411,
};

std::string editDialogText(UINT4 id, const char* fallback) {
    std::string s;
    return loadString(id, s) ? s : std::string(fallback);
}

std::string formatNumber(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

std::string fieldText(WindowId dialog, uint32_t id) {
    return windowTitle(childById(dialog, id));
}

// Puts `value` in the edit field, selected, and gives the field the focus.
void showSelected(WindowId dialog, uint32_t id, const std::string& value) {
    const WindowId edit = childById(dialog, id);
    setWindowText(edit, value);
    host::editSetSelection(dialog, id, 0, static_cast<int>(value.size()));
    setFocus(edit);
}

// A refused entry: the message, then the field keeps the focus with its text selected.
void refuse(WindowId dialog, uint32_t id, const std::string& message) {
    showMessageBox(dialog, message, "KESTRIX", MB_OK | MB_ICONEXCLAMATION);
    const WindowId edit = childById(dialog, id);
    host::editSetSelection(dialog, id, 0, static_cast<int>(windowTitle(edit).size()));
    setFocus(edit);
}

WindowId addEdit(WindowId dialog, uint32_t id, uint32_t style = 0) {
    const WindowId edit = addControl(dialog, ControlKind::Edit, id, "");
    if (style != 0)
        setWindowStyle(edit, windowStyle(edit) | style);
    return edit;
}

// The field's text as far as the field takes it: at most `limit` characters.
std::string fieldText(WindowId dialog, uint32_t id, size_t limit) {
    return fieldText(dialog, id).substr(0, limit);
}

void addButtons(WindowId dialog) {
    addControl(dialog, ControlKind::Button, IDOK, "OK");
    addControl(dialog, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dialog, ControlKind::Button, kGedHelpButton, "Help");
}

// A radio button that starts a group.
void groupStart(WindowId control) {
    setWindowStyle(control, windowStyle(control) | WS_GROUP);
}

INT4 run(WindowId dialog) {
    if (dialog == 0)
        return 0;
    return mRunGraphDialog(dialog) == IDOK ? 1 : 0;
}

} // namespace

bool mGEReadNumber(std::string_view textIn, double& value) {
    std::string s(textIn);
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    if (s == "*")
        return false; // the missing value is no number
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool mGEVerifyRotateText(std::string_view textIn, float& angle) {
    double v = 0;
    if (!mGEReadNumber(textIn, v) || v < 0.0 || v > 360.0)
        return false;
    angle = static_cast<float>(v);
    return true;
}

INT4 mGERotateDialog(WindowId owner, ROTATEDLGINFO& info) {
    const std::string caption(info.szCaption, strnlen(info.szCaption, sizeof info.szCaption));
    const WindowId dialog = createDialog(owner, "RotateDlg", "Rotate", [&](const Message& m) -> LRESULT {
        if (m.message == WM_INITDIALOG) {
            mWinCenterWindow(m.window, 0);
            setWindowText(m.window, caption);
            showSelected(m.window, kGedEdit, formatNumber(info.fAngle));
            return 0;
        }
        if (m.message != WM_COMMAND)
            return 0;
        switch (m.wParam & 0xFFFF) {
        case IDOK: {
            float angle = 0;
            if (mGEVerifyRotateText(fieldText(m.window, kGedEdit, kGedNumberMaxChars), angle)) {
                info.fAngle = angle;
                endDialog(m.window, IDOK);
            } else {
                refuse(m.window, kGedEdit,
                       editDialogText(STR_GED_ROTATE_INVALID, "Enter a numeric value between 0 and 360."));
            }
            break;
        }
        case IDCANCEL:
            endDialog(m.window, IDCANCEL);
            break;
        case kGedHelpButton:
            mWinHelp(static_cast<UINT4>(info.lHelpContext), 1);
            break;
        default:
            break;
        }
        return 0;
    });
    addControl(dialog, ControlKind::Static, 0xFFFF, "&Angle:");
    addEdit(dialog, kGedEdit);
    addButtons(dialog);
    return run(dialog);
}

INT4 mGETextDialog(WindowId owner, std::string& textValue) {
    const WindowId dialog = createDialog(owner, "TextDlg", "Text", [&](const Message& m) -> LRESULT {
        if (m.message == WM_INITDIALOG) {
            mWinCenterWindow(m.window, 0);
            showSelected(m.window, kGedEdit, textValue.substr(0, kGedTextMaxChars));
            return 0;
        }
        if (m.message != WM_COMMAND)
            return 0;
        switch (m.wParam & 0xFFFF) {
        case IDOK:
            // The field takes at most 250 characters, whatever reached it.
            textValue = fieldText(m.window, kGedEdit, kGedTextMaxChars);
            endDialog(m.window, IDOK);
            break;
        case IDCANCEL:
            endDialog(m.window, IDCANCEL);
            break;
        case kGedHelpButton:
            mWinHelp(kHelpText, 1);
            break;
        default:
            break;
        }
        return 0;
    });
    addEdit(dialog, kGedEdit, ES_MULTILINE);
    addButtons(dialog);
    return run(dialog);
}

INT4 mGEFontDialog(WindowId owner, INT4& position) {
    const WindowId dialog = createDialog(owner, "FontDlg", "Choose Font", [&](const Message& m) -> LRESULT {
        if (m.message == WM_INITDIALOG) {
            mWinCenterWindow(m.window, 0);
            for (INT4 i = 0; const char* face = mGEGetTrueTypeName(i); ++i)
                listAddString(m.window, kFontList, face);
            return 0;
        }
        if (m.message != WM_COMMAND)
            return 0;
        const uint32_t id = m.wParam & 0xFFFF;
        const uint32_t code = (m.wParam >> 16) & 0xFFFF;
        if (id == IDOK || (id == kFontList && code == LBN_DBLCLK)) {
            const int chosen = listSelection(m.window, kFontList);
            if (chosen >= 0) { // OK without a face leaves the dialog open
                position = chosen;
                endDialog(m.window, IDOK);
            }
        } else if (id == IDCANCEL) {
            endDialog(m.window, IDCANCEL);
        } else if (id == kGedHelpButton) {
            mWinHelp(kHelpFont, 1);
        }
        return 0;
    });
    addControl(dialog, ControlKind::ListBox, kFontList, "");
    addButtons(dialog);
    return run(dialog);
}

INT4 mGESizeDialog(WindowId owner, SIZEREQUEST& request) {
    const WindowId dialog = createDialog(owner, "SizeDlg", "Size", [&](const Message& m) -> LRESULT {
        if (m.message == WM_INITDIALOG) {
            mWinCenterWindow(m.window, 0);
            setWindowText(m.window, request.caption);
            showSelected(m.window, kGedEdit, formatNumber(1.0));
            return 0;
        }
        if (m.message != WM_COMMAND)
            return 0;
        switch (m.wParam & 0xFFFF) {
        case IDOK: {
            double v = 0;
            if (mGEReadNumber(fieldText(m.window, kGedEdit, kGedNumberMaxChars), v) &&
                v >= request.fLower - 1e-7 && v <= request.fUpper + 1e-7) {
                request.fValue = static_cast<float>(v);
                endDialog(m.window, IDOK);
            } else {
                char message[128];
                std::snprintf(
                    message, sizeof message,
                    editDialogText(STR_GED_INVALID_SIZE, "Invalid size -- limits are: %.1f to %.1f.").c_str(),
                    static_cast<double>(request.fLower), static_cast<double>(request.fUpper));
                refuse(m.window, kGedEdit, message);
            }
            break;
        }
        case IDCANCEL:
            endDialog(m.window, IDCANCEL);
            break;
        case kGedHelpButton:
            mWinHelp(static_cast<UINT4>(request.lHelpContext), 1);
            break;
        default:
            break;
        }
        return 0;
    });
    addControl(dialog, ControlKind::Static, 0xFFFF, "&Size:");
    addEdit(dialog, kGedEdit);
    addButtons(dialog);
    return run(dialog);
}

bool mGEAskSize(INT4 attributeClass, float& value) {
    SIZEREQUEST request;
    switch (attributeClass) {
    case 0:
        request = {0.4f, 50.0f, editDialogText(STR_GED_TEXT_SIZE, "Text Size"), kHelpTextSize, 1};
        break;
    case 1:
        request = {0.1f, 300.0f, editDialogText(STR_GED_MARKER_SIZE, "Marker Size"), kHelpMarkerSize, 1};
        break;
    case 2:
    case 4:
        request = {1.0f, 3000.0f, editDialogText(STR_GED_LINE_SIZE, "Line and Edge Size"), kHelpLineSize, 1};
        break;
    default:
        KSX_CHECK(false);
        return false;
    }
    if (!mGESizeDialog(mAttributePaletteWindow(), request))
        return false;
    value = request.fValue;
    return true;
}

namespace {

void enableAlignRadios(WindowId dialog) {
    const bool horizontal = isChecked(dialog, kAlignHorizontally);
    for (uint32_t id : {kAlignLeft, kAlignHCenter, kAlignRight})
        enableWindow(childById(dialog, id), horizontal);
    const bool vertical = isChecked(dialog, kAlignVertically);
    for (uint32_t id : {kAlignTop, kAlignVCenter, kAlignBottom})
        enableWindow(childById(dialog, id), vertical);
}

} // namespace

INT4 mGEAlignDialog(WindowId owner, ALIGNDLGINFO& info) {
    const WindowId dialog = createDialog(owner, "AlignDlg", "Align", [&](const Message& m) -> LRESULT {
        if (m.message == WM_INITDIALOG) {
            mWinCenterWindow(m.window, 0);
            setCheck(m.window, info.iRelativeToPage == 1 ? kAlignPage : kAlignEachOther, true);
            setCheck(m.window, kAlignHorizontally, info.bHorizontal);
            setCheck(m.window, kAlignVertically, info.bVertical);
            static constexpr uint32_t horizontal[] = {kAlignLeft, kAlignHCenter, kAlignRight};
            static constexpr uint32_t vertical[] = {kAlignBottom, kAlignVCenter, kAlignTop};
            if (KSX_CHECK(info.iHorizontal >= 1 && info.iHorizontal <= 3))
                setCheck(m.window, horizontal[info.iHorizontal - 1], true);
            if (KSX_CHECK(info.iVertical >= 1 && info.iVertical <= 3))
                setCheck(m.window, vertical[info.iVertical - 1], true);
            enableAlignRadios(m.window);
            return 0;
        }
        if (m.message != WM_COMMAND)
            return 0;
        switch (m.wParam & 0xFFFF) {
        case kAlignHorizontally:
        case kAlignVertically:
            enableAlignRadios(m.window);
            break;
        case IDOK:
            info.iRelativeToPage = isChecked(m.window, kAlignPage) ? 1 : 0;
            info.bHorizontal = isChecked(m.window, kAlignHorizontally);
            info.bVertical = isChecked(m.window, kAlignVertically);
            info.iHorizontal = isChecked(m.window, kAlignLeft)      ? 1
                               : isChecked(m.window, kAlignHCenter) ? 2
                                                                    : 3;
            info.iVertical = isChecked(m.window, kAlignBottom)    ? 1
                             : isChecked(m.window, kAlignVCenter) ? 2
                                                                  : 3;
            endDialog(m.window, IDOK);
            break;
        case IDCANCEL:
            endDialog(m.window, IDCANCEL);
            break;
        case kGedHelpButton:
            mWinHelp(kHelpAlign, 1);
            break;
        default:
            break;
        }
        return 0;
    });
    groupStart(addControl(dialog, ControlKind::RadioButton, kAlignEachOther, "Align with &each other"));
    addControl(dialog, ControlKind::RadioButton, kAlignPage, "Align with &page");
    addControl(dialog, ControlKind::CheckBox, kAlignHorizontally, "Align &horizontally");
    groupStart(addControl(dialog, ControlKind::RadioButton, kAlignLeft, "&Left"));
    addControl(dialog, ControlKind::RadioButton, kAlignHCenter, "&Center");
    addControl(dialog, ControlKind::RadioButton, kAlignRight, "&Right");
    addControl(dialog, ControlKind::CheckBox, kAlignVertically, "Align &vertically");
    groupStart(addControl(dialog, ControlKind::RadioButton, kAlignTop, "&Top"));
    addControl(dialog, ControlKind::RadioButton, kAlignVCenter, "Ce&nter");
    addControl(dialog, ControlKind::RadioButton, kAlignBottom, "&Bottom");
    addButtons(dialog);
    return run(dialog);
}

INT4 mGEGridsDialog(WindowId owner, GRIDINFO& info) {
    const WindowId dialog = createDialog(owner, "GridsDlg", "Grids", [&](const Message& m) -> LRESULT {
        if (m.message == WM_INITDIALOG) {
            mWinCenterWindow(m.window, 0);
            for (int i = 1; i <= 16; ++i) {
                listAddString(m.window, kGridLinesList, std::to_string(i));
                listAddString(m.window, kGridMarkList, std::to_string(i));
            }
            listSetSelection(m.window, kGridLinesList, info.iLinesPerDivision - 1);
            listSetSelection(m.window, kGridMarkList, info.iMarkEvery - 1);
            setCheck(m.window, kGridSnapX, info.bSnapX);
            setCheck(m.window, kGridSnapY, info.bSnapY);
            setCheck(m.window, info.iUnit == 0 ? kGridInch : kGridCentimeter, true);
            setCheck(m.window, kGridShow, info.bShowGrid);
            return 0;
        }
        if (m.message != WM_COMMAND)
            return 0;
        switch (m.wParam & 0xFFFF) {
        case IDOK: {
            info.bSnapX = isChecked(m.window, kGridSnapX);
            info.bSnapY = isChecked(m.window, kGridSnapY);
            // A list left without a choice keeps the record's value.
            if (const int lines = listSelection(m.window, kGridLinesList); lines >= 0)
                info.iLinesPerDivision = lines + 1;
            if (const int mark = listSelection(m.window, kGridMarkList); mark >= 0)
                info.iMarkEvery = mark + 1;
            info.iUnit = isChecked(m.window, kGridInch) ? 0 : 1;
            info.bShowGrid = isChecked(m.window, kGridShow);
            endDialog(m.window, IDOK);
            break;
        }
        case IDCANCEL:
            endDialog(m.window, IDCANCEL);
            break;
        case kGedHelpButton:
            mWinHelp(0, 3);
            break;
        default:
            break;
        }
        return 0;
    });
    addControl(dialog, ControlKind::CheckBox, kGridSnapX, "Snap to &X grid");
    addControl(dialog, ControlKind::CheckBox, kGridSnapY, "Snap to &Y grid");
    addControl(dialog, ControlKind::Static, 0xFFFF, "&Grid lines per division:");
    setControlDropDown(addControl(dialog, ControlKind::ListBox, kGridLinesList, ""), true);
    addControl(dialog, ControlKind::Static, 0xFFFF, "Meaurement Units");
    groupStart(addControl(dialog, ControlKind::RadioButton, kGridInch, "One &inch is one division"));
    addControl(dialog, ControlKind::RadioButton, kGridCentimeter, "One &centimeter is one division");
    addControl(dialog, ControlKind::CheckBox, kGridShow, "&Show grid");
    addControl(dialog, ControlKind::Static, 0xFFFF, "&Mark every:");
    setControlDropDown(addControl(dialog, ControlKind::ListBox, kGridMarkList, ""), true);
    addButtons(dialog);
    return run(dialog);
}

void mGEPaletteCellFrame(const DrawItemRequest& item, bool selected) {
    if (item.surface == nullptr)
        return;
    host::gdi::Surface& s = *item.surface;
    if (selected) {
        mFrameRect(s, mInsetRect(item.rect, 3), kWhite);
        mFrameRect(s, mInsetRect(item.rect, 2), kWhite);
        mFrameRect(s, mInsetRect(item.rect, 1), kBlack);
    } else {
        for (int inset : {1, 2, 3})
            mFrameRect(s, mInsetRect(item.rect, inset), kLightGrey);
    }
}

} // namespace ged
