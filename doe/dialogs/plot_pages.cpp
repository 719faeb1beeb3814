#include "doe/dialogs/plot_pages.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/core/design_command_text.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr std::size_t kFieldText = 80;

const char* const kColours[16] = {"White",        "Black",       "Red",       "Green",
                                  "Blue",         "Cyan",        "Magenta",   "Yellow",
                                  "Dark Red",     "Dark Green",  "Dark Blue", "Dark Cyan",
                                  "Dark Magenta", "Dark Yellow", "Dark Gray", "Light Gray"};

using dlg::label;

void plotPageRadio(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::RadioButton, id, t);
}

void edit(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::Edit, id, t);
}

void plotPageEnable(host::WindowId d, uint32_t id, bool on) {
    if (const host::WindowId w = host::childById(d, id))
        host::enableWindow(w, on);
}

void endButtons(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

std::string numberText(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

} // namespace

// ---- Contours page ----

CmPlotContoursDlg::CmPlotContoursDlg(SurfacePlotSettings& settings) : m_settings(settings) {
    templateName = "RSPlotContours";
    caption = "Contour/Surface (Wireframe) Plots - Contour - Contours";
    helpContext = settings.kind == 4 ? 1692 : 1762;
}

void CmPlotContoursDlg::mEnableFields() {
    plotPageEnable(hwnd, kPPLevelCount, host::isChecked(hwnd, kPPLevelsNumber));
    plotPageEnable(hwnd, kPPLevelValues, host::isChecked(hwnd, kPPLevelsValues));
}

bool CmPlotContoursDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const SurfacePlotSettings& s = m_settings;
    label(d, "Contour Levels");
    plotPageRadio(d, kPPLevelsDefault, "&Use defaults");
    plotPageRadio(d, kPPLevelsNumber, "&Number:");
    edit(d, kPPLevelCount, s.levelsOption == 1 ? s.levelsText : "");
    plotPageRadio(d, kPPLevelsValues, "&Values:");
    edit(d, kPPLevelValues, s.levelsOption == 2 ? s.levelsText : "");
    label(d, "Line Styles", kPPLineStylesLabel);
    plotPageRadio(d, kPPSolid, "Make all lines &solid");
    plotPageRadio(d, kPPTypes, "Use different &types");
    label(d, "Line Colors", kPPLineColorsLabel);
    plotPageRadio(d, kPPBlack, "Make all lines &black");
    plotPageRadio(d, kPPColors, "Use different &colors");
    endButtons(d);
    if (s.kind == 10)
        for (uint32_t id : {kPPLineStylesLabel, kPPSolid, kPPTypes, kPPLineColorsLabel, kPPBlack, kPPColors})
            plotPageEnable(d, id, lineControls);
    host::setCheck(d,
                   s.levelsOption == 1   ? kPPLevelsNumber
                   : s.levelsOption == 2 ? kPPLevelsValues
                                         : kPPLevelsDefault,
                   true);
    host::setCheck(d, s.oneLineType ? kPPSolid : kPPTypes, true);
    host::setCheck(d, s.oneColor ? kPPBlack : kPPColors, true);
    mEnableFields();
    return true;
}

void CmPlotContoursDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (!closing && (id == kPPLevelsDefault || id == kPPLevelsNumber || id == kPPLevelsValues))
        mEnableFields();
}

bool CmPlotContoursDlg::mOnOK() {
    SurfacePlotSettings& s = m_settings;
    if (host::isChecked(hwnd, kPPLevelsNumber)) {
        CmDlgEdit count(hwnd, kPPLevelCount);
        count.rangeKind = 3;
        count.low = 2;
        count.high = 15;
        INT4 n = 0;
        if (!count.mGetInteger(n))
            return false;
        s.levelsOption = 1;
        s.levelsText = count.mText().substr(0, kFieldText);
    } else if (host::isChecked(hwnd, kPPLevelsValues)) {
        // A list of 2 to 15 numbers; the first item that is not one is selected.
        const std::string text = CmDlgEdit(hwnd, kPPLevelValues).mText();
        std::istringstream in(text);
        std::string item;
        int n = 0;
        for (std::size_t from = 0; in >> item; ++n) {
            const std::size_t at = text.find(item, from);
            from = at + item.size();
            char* end = nullptr;
            std::strtod(item.c_str(), &end);
            if (end == item.c_str() || *end != '\0') {
                host::editSetSelection(hwnd, kPPLevelValues, static_cast<int>(at),
                                       static_cast<int>(item.size()));
                return mDialogMessageFail(MSG_PP_NOT_NUMERIC, {item});
            }
        }
        if (n < 2 || n > 15) {
            host::editSetSelection(hwnd, kPPLevelValues, 0, static_cast<int>(text.size()));
            return mDialogMessageFail(MSG_PP_VALUE_COUNT);
        }
        s.levelsOption = 2;
        s.levelsText = text.substr(0, kFieldText);
    } else {
        s.levelsOption = 0;
        s.levelsText.clear();
    }
    s.oneLineType = host::isChecked(hwnd, kPPSolid);
    s.oneColor = host::isChecked(hwnd, kPPBlack);
    return true;
}

void CmPlotContoursDlg::mResetDefaults() {
    for (uint32_t id : {kPPLevelCount, kPPLevelValues})
        CmDlgEdit(hwnd, id).mSetText("");
    for (uint32_t id : {kPPLevelsNumber, kPPLevelsValues, kPPSolid, kPPBlack})
        host::setCheck(hwnd, id, false);
    for (uint32_t id : {kPPLevelsDefault, kPPTypes, kPPColors})
        host::setCheck(hwnd, id, true);
    mEnableFields();
}

// ---- Options page ----

CmPlotOptionsDlg::CmPlotOptionsDlg(SurfacePlotSettings& settings) : m_settings(settings) {
    templateName = "RSPlotOptions";
    switch (settings.kind) {
    case 0:
    case 4:
    case 10:
        caption = "Contour/Surface (Wireframe) Plots - Contour - Options";
        break;
    case 1:
    case 3:
    case 11:
        caption = "Contour/Surface (Wireframe) Plots - Surface - Options";
        break;
    case 12:
        caption = "Response Trace Plot - Options";
        break;
    default:
        caption = "Overlaid Contour Plot - Options";
        break;
    }
    helpContext = settings.kind == 0 || settings.kind == 1 ? 1766 : 1696;
}

void CmPlotOptionsDlg::mEnableFields() {
    const bool x = host::isChecked(hwnd, kPPXDefine), y = host::isChecked(hwnd, kPPYDefine);
    for (uint32_t id : {kPPXMin, kPPXMax, kPPXMinLabel, kPPXMaxLabel})
        plotPageEnable(hwnd, id, x);
    for (uint32_t id : {kPPYMin, kPPYMax, kPPYMinLabel, kPPYMaxLabel})
        plotPageEnable(hwnd, id, y);
}

bool CmPlotOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const SurfacePlotSettings& s = m_settings;
    label(d, "X Axis");
    plotPageRadio(d, kPPXDefault, "Use de&faults");
    plotPageRadio(d, kPPXDefine, "&Define values");
    label(d, "Mi&nimum:", kPPXMinLabel);
    edit(d, kPPXMin, s.hasXMin ? numberText(s.xMin) : "");
    label(d, "&Maximum:", kPPXMaxLabel);
    edit(d, kPPXMax, s.hasXMax ? numberText(s.xMax) : "");
    label(d, "Y Axis");
    plotPageRadio(d, kPPYDefault, "Use defau&lts");
    plotPageRadio(d, kPPYDefine, "Define &values");
    label(d, "Minim&um:", kPPYMinLabel);
    edit(d, kPPYMin, s.hasYMin ? numberText(s.yMin) : "");
    label(d, "Ma&ximum:", kPPYMaxLabel);
    edit(d, kPPYMax, s.hasYMax ? numberText(s.yMax) : "");
    label(d, "&Title:");
    edit(d, kPPTitle, s.title.substr(0, kFieldText));
    endButtons(d);
    host::setCheck(d, s.hasXMin || s.hasXMax ? kPPXDefine : kPPXDefault, true);
    host::setCheck(d, s.hasYMin || s.hasYMax ? kPPYDefine : kPPYDefault, true);
    mEnableFields();
    return true;
}

void CmPlotOptionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (!closing && !skipValidation && id >= kPPXDefault && id <= kPPYDefine)
        mEnableFields();
}

bool mReadPlotAxisLimits(host::WindowId dialog, PlotAxisLimits (&axes)[2]) {
    struct Axis {
        uint32_t define, low, high;
        int message;
    };
    constexpr Axis kAxes[2] = {{kPPXDefine, kPPXMin, kPPXMax, MSG_PP_X_SCALE},
                               {kPPYDefine, kPPYMin, kPPYMax, MSG_PP_Y_SCALE}};
    for (std::size_t k = 0; k < 2; ++k) {
        const Axis& a = kAxes[k];
        PlotAxisLimits& limits = axes[k];
        limits = {};
        if (!host::isChecked(dialog, a.define))
            continue;
        const CmDlgEdit low(dialog, a.low), high(dialog, a.high);
        limits.hasLow = !low.mText().empty();
        limits.hasHigh = !high.mText().empty();
        if ((limits.hasLow && !low.mGetNumber(limits.low)) ||
            (limits.hasHigh && !high.mGetNumber(limits.high)))
            return false;
        if (limits.hasLow && limits.hasHigh && limits.low >= limits.high)
            return mDialogMessageFail(a.message);
    }
    return true;
}

bool CmPlotOptionsDlg::mOnOK() {
    PlotAxisLimits axes[2];
    if (!mReadPlotAxisLimits(hwnd, axes))
        return false;
    SurfacePlotSettings& s = m_settings;
    s.hasXMin = axes[0].hasLow;
    s.xMin = axes[0].hasLow ? axes[0].low : 0;
    s.hasXMax = axes[0].hasHigh;
    s.xMax = axes[0].hasHigh ? axes[0].high : 0;
    s.hasYMin = axes[1].hasLow;
    s.yMin = axes[1].hasLow ? axes[1].low : 0;
    s.hasYMax = axes[1].hasHigh;
    s.yMax = axes[1].hasHigh ? axes[1].high : 0;
    s.title = CmDlgEdit(hwnd, kPPTitle).mText().substr(0, 511);
    return true;
}

void CmPlotOptionsDlg::mResetDefaults() {
    for (uint32_t id : {kPPXMin, kPPXMax, kPPYMin, kPPYMax, kPPTitle})
        CmDlgEdit(hwnd, id).mSetText("");
    host::setCheck(hwnd, kPPXDefine, false);
    host::setCheck(hwnd, kPPYDefine, false);
    host::setCheck(hwnd, kPPXDefault, true);
    host::setCheck(hwnd, kPPYDefault, true);
    host::setFocus(host::childById(hwnd, kPPXDefault));
    mEnableFields();
}

// ---- Wireframe page ----

CmPlotWireframeDlg::CmPlotWireframeDlg(SurfacePlotSettings& settings) : m_settings(settings) {
    templateName = "RSPlotWireframe";
    caption = "Contour/Surface (Wireframe) Plots - Surface - Wireframe";
    helpContext = settings.kind == 3 ? 1694 : 1764;
}

bool CmPlotWireframeDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Wireframe color:");
    host::addControl(d, host::ControlKind::ListBox, kPPWireColor, "");
    label(d, "&Surface color:");
    host::addControl(d, host::ControlKind::ListBox, kPPSurfaceColor, "");
    endButtons(d);
    for (const char* colour : kColours) {
        host::listAddString(d, kPPWireColor, colour);
        host::listAddString(d, kPPSurfaceColor, colour);
    }
    host::listSetSelection(d, kPPWireColor, std::clamp(m_settings.edgeColor, 0, 15));
    host::listSetSelection(d, kPPSurfaceColor, std::clamp(m_settings.surfaceColor, 0, 15));
    return true;
}

bool CmPlotWireframeDlg::mOnOK() {
    m_settings.edgeColor = std::max(0, host::listSelection(hwnd, kPPWireColor));
    m_settings.surfaceColor = std::max(0, host::listSelection(hwnd, kPPSurfaceColor));
    return true;
}

void CmPlotWireframeDlg::mResetDefaults() {
    host::listSetSelection(hwnd, kPPWireColor, 1);
    host::listSetSelection(hwnd, kPPSurfaceColor, 0);
}

// ---- Hold settings page ----

CmPlotHoldSettingsDlg::CmPlotHoldSettingsDlg(const CmDesignBlock& design, SurfacePlotSettings& settings,
                                             INT4& holdSetting)
    : m_design(design), m_settings(settings), m_holdSetting(holdSetting) {
    m_surface = mDesignFamily(design.type) != DESIGN_FAMILY_FACTORIAL;
    templateName = m_surface ? "RSPlotSettings" : "OverlaidPlotSettings";
    const INT4 kind = settings.kind;
    caption = kind == 1 || kind == 3   ? "Contour/Surface (Wireframe) Plots - Surface - Settings"
              : kind == 0 || kind == 4 ? "Contour/Surface (Wireframe) Plots - Contour - Settings"
                                       : "Overlaid Contour Plot - Settings";
    helpContext = kind == 3 || kind == 4 ? 1695 : 1765;
}

double CmPlotHoldSettingsDlg::mHoldValue(const CmDesignFactor& f, INT4 choice) {
    if (f.text)
        return choice == 1 ? 1.0 : 0.0;
    return choice == 1 ? f.high : choice == 2 ? f.low : (f.low + f.high) / 2;
}

void CmPlotHoldSettingsDlg::mShowChoice(INT4 choice) {
    for (std::size_t i = 0; i < m_design.factors.size() && static_cast<INT4>(i) < m_factorTable.mRows();
         ++i) {
        const CmDesignFactor& f = m_design.factors[i];
        const double v = mHoldValue(f, choice);
        m_factorTable.mSetCell(kPPSettingColumn, static_cast<INT4>(i),
                               f.text ? (v != 0 ? f.highText : f.lowText) : numberText(v));
    }
    m_factorTable.mControl().mInvalidate();
}

// The covariate list kept in the settings, by column.
void CmPlotHoldSettingsDlg::mLoadCovariateHolds() {
    m_covariateHolds.clear();
    const SurfacePlotSettings& s = m_settings;
    for (std::size_t k = 0; k < s.covariateColumns.size() && s.covariateColumns[k] != 0; ++k)
        m_covariateHolds[s.covariateColumns[k]] = k < s.covariateHolds.size() ? s.covariateHolds[k] : 0.0;
}

// The covariates of the plotted responses' models: a new one is held by the checked choice, a
// known one keeps its value, one no model uses any more is dropped. At most 24 are kept, the
// room of the settings record.
void CmPlotHoldSettingsDlg::mCollectCovariates() {
    const INT4 choice = host::isChecked(hwnd, kPPCovHigh) ? 1 : host::isChecked(hwnd, kPPCovLow) ? 2 : 0;
    std::vector<INT4> responses;
    if (m_settings.kind == 2)
        responses = m_settings.responses;
    else if (m_settings.response != 0)
        responses.push_back(m_settings.response);
    std::vector<INT4> list;
    if (covariates.covariatesOf)
        for (INT4 r : responses)
            for (INT4 c : covariates.covariatesOf(r))
                if (c > 0 && std::find(list.begin(), list.end(), c) == list.end() && list.size() < 24)
                    list.push_back(c);
    for (INT4 c : list)
        if (m_covariateHolds.find(c) == m_covariateHolds.end())
            m_covariateHolds[c] = covariates.setting ? covariates.setting(c, choice) : 0.0;
    for (auto it = m_covariateHolds.begin(); it != m_covariateHolds.end();)
        it = std::find(list.begin(), list.end(), it->first) == list.end() ? m_covariateHolds.erase(it)
                                                                          : std::next(it);
}

void CmPlotHoldSettingsDlg::mApplyCovariateChoice(INT4 choice) {
    for (auto& [column, value] : m_covariateHolds)
        value = covariates.setting ? covariates.setting(column, choice) : 0.0;
    mShowCovariates();
}

// The covariates' hold values, all printed with the one format that shows each of them exactly.
void CmPlotHoldSettingsDlg::mShowCovariates() {
    std::vector<double> values;
    for (const auto& entry : m_covariateHolds)
        values.push_back(entry.second);
    std::string format;
    mGetCommonFormatString(values.data(), static_cast<INT4>(values.size()), format);
    INT4 row = 0;
    for (double v : values) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, format.c_str(), v);
        std::string text = buffer;
        text.erase(0, text.find_first_not_of(' '));
        m_covariateTable.mSetCell(kPPSettingColumn, row++, text);
    }
    m_covariateTable.mControl().mInvalidate();
}

// Every covariate's Setting cell must hold a number; the values replace the held ones in column
// order.
bool CmPlotHoldSettingsDlg::mReadCovariateTable() {
    std::vector<double> values;
    for (std::size_t k = 0; k < m_covariateHolds.size(); ++k) {
        const std::string text = m_covariateTable.mCell(kPPSettingColumn, static_cast<INT4>(k));
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || end == text.c_str() || *end != '\0') {
            mDialogMessageFail(MSG_PP_SETTING_NUMERIC);
            m_covariateTable.mFocusCell(kPPSettingColumn, static_cast<INT4>(k));
            return false;
        }
        values.push_back(value);
    }
    std::size_t k = 0;
    for (auto& entry : m_covariateHolds)
        entry.second = values[k++];
    m_settings.covariateHold = host::isChecked(hwnd, kPPCovHigh)  ? 1
                               : host::isChecked(hwnd, kPPCovLow) ? 2
                                                                  : 0;
    return true;
}

void CmPlotHoldSettingsDlg::mStoreCovariateHolds() {
    m_settings.covariateColumns.clear();
    m_settings.covariateHolds.clear();
    for (const auto& entry : m_covariateHolds) {
        m_settings.covariateColumns.push_back(entry.first);
        m_settings.covariateHolds.push_back(entry.second);
    }
}

// One row per factor (at most 50): its letter, its name and its hold value; a text factor's cell
// is a drop-down list of its two level texts (OK still checks the text). The first row's Setting
// cell takes the focus.
void CmPlotHoldSettingsDlg::mSetUpFactorTable() {
    const std::size_t rows = std::min<std::size_t>(m_design.factors.size(), 50);
    m_factorTable.mCreate(hwnd, kPPFactorTable,
                          {{mTableLabelText(7359, "Factor"), 60, true, 15},
                           {mTableLabelText(7360, "Name"), 120, true, 31},
                           {mTableLabelText(7361, "Setting"), 140, false, 80}},
                          static_cast<INT4>(rows), m_surface ? 8 : 4);
    for (std::size_t i = 0; i < rows; ++i) {
        const CmDesignFactor& f = m_design.factors[i];
        const auto row = static_cast<INT4>(i);
        std::string letter = mGetFactorLetter(row);
        letter.erase(0, letter.find_first_not_of(' '));
        m_factorTable.mSetCell(0, row, letter);
        m_factorTable.mSetCell(kPPNameColumn, row, f.name);
        const double v = i < m_settings.holds.size() ? m_settings.holds[i] : mHoldValue(f, m_holdSetting);
        m_factorTable.mSetCell(kPPSettingColumn, row,
                               f.text ? (v != 0 ? f.highText : f.lowText) : numberText(v));
        if (f.text) {
            m_factorTable.mControl().mSetComboboxChoice(kPPSettingColumn, row,
                                                        (f.lowText + "\n" + f.highText).c_str());
            m_factorTable.mControl().mSetCellStyle(kPPSettingColumn, row, TCS_DROPLIST);
        }
    }
    m_factorTable.mControl().mInvalidate();
    if (rows > 0)
        m_factorTable.mFocusCell(kPPSettingColumn, 0);
}

// One row per covariate, in column order, named in both the Factor and the Name column; without
// covariates three empty rows that take no input.
void CmPlotHoldSettingsDlg::mSetUpCovariateTable() {
    const bool none = m_covariateHolds.empty();
    const std::size_t rows = none ? 3 : m_covariateHolds.size();
    m_covariateTable.mCreate(hwnd, kPPCovariateTable,
                             {{mTableLabelText(7359, "Factor"), 60, true, 10},
                              {mTableLabelText(7360, "Name"), 120, true, 31},
                              {mTableLabelText(7361, "Setting"), 140, none, 80}},
                             static_cast<INT4>(rows), 4);
    INT4 row = 0;
    for (const auto& entry : m_covariateHolds) {
        const std::string name =
            covariates.name ? covariates.name(entry.first) : "C" + std::to_string(entry.first);
        m_covariateTable.mSetCell(0, row, name);
        m_covariateTable.mSetCell(kPPNameColumn, row, name);
        ++row;
    }
    mShowCovariates();
    if (!none)
        m_covariateTable.mFocusCell(kPPSettingColumn, 0);
}

bool CmPlotHoldSettingsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Hold extra factors at:");
    plotPageRadio(d, kPPHoldHigh, "&High settings");
    plotPageRadio(d, kPPHoldMiddle, "&Middle settings");
    plotPageRadio(d, kPPHoldLow, "&Low settings");
    label(d, "You may select one of the three choices for settings OR enter your own setting by typing a "
             "value in the table.  (Settings represent uncoded levels.)");
    mSetUpFactorTable();
    if (m_surface) {
        endButtons(d);
        mCheckFactorChoice();
        return false;
    }
    label(d, "Hold covariates at:", kPPCovariatesLabel);
    plotPageRadio(d, kPPCovHigh, "Hi&gh settings");
    plotPageRadio(d, kPPCovMiddle, "Mi&ddle settings");
    plotPageRadio(d, kPPCovLow, "Lo&w settings");
    const INT4 covChoice = m_settings.covariateHold;
    (void)KSX_CHECK(covChoice >= 0 && covChoice <= 2);
    host::setCheck(d, covChoice == 1 ? kPPCovHigh : covChoice == 2 ? kPPCovLow : kPPCovMiddle, true);
    mLoadCovariateHolds();
    mCollectCovariates();
    mSetUpCovariateTable();
    const bool none = m_covariateHolds.empty();
    for (uint32_t id : {kPPCovariatesLabel, kPPCovHigh, kPPCovMiddle, kPPCovLow, kPPCovariateTable})
        plotPageEnable(d, id, !none);
    endButtons(d);
    mCheckFactorChoice();
    return false;
}

void CmPlotHoldSettingsDlg::mCheckFactorChoice() {
    const INT4 choice = m_holdSetting;
    host::setCheck(hwnd, choice == 1 ? kPPHoldHigh : choice == 2 ? kPPHoldLow : kPPHoldMiddle, true);
    // A text factor has no middle setting.
    bool text = false;
    for (const CmDesignFactor& f : m_design.factors)
        text = text || f.text;
    plotPageEnable(hwnd, kPPHoldMiddle, !text);
}

void CmPlotHoldSettingsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id == kPPHoldHigh || id == kPPHoldMiddle || id == kPPHoldLow)
        mShowChoice(id == kPPHoldHigh ? 1 : id == kPPHoldMiddle ? 0 : 2);
    else if (id == kPPCovHigh || id == kPPCovMiddle || id == kPPCovLow)
        mApplyCovariateChoice(id == kPPCovHigh ? 1 : id == kPPCovMiddle ? 0 : 2);
}

bool CmPlotHoldSettingsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const std::size_t n =
        std::min<std::size_t>(m_design.factors.size(), static_cast<std::size_t>(m_factorTable.mRows()));
    std::vector<double> holds = m_settings.holds;
    holds.resize(std::max(holds.size(), n), 0.0);
    // Every row is checked before any value is kept; an empty numeric row keeps its value.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            const CmDesignFactor& f = m_design.factors[i];
            const auto row = static_cast<INT4>(i);
            const std::string text = m_factorTable.mCell(kPPSettingColumn, row);
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            const bool number = !text.empty() && end != text.c_str() && *end == '\0';
            if (pass == 0 && f.text && text != f.lowText && text != f.highText) {
                mDialogMessageFail(MSG_RSPLOT_TEXT_HOLD_LEVEL);
                m_factorTable.mFocusCell(kPPSettingColumn, row);
                return false;
            }
            if (pass == 0 && !f.text && !text.empty() && !number) {
                mDialogMessageFail(MSG_PP_SETTING_NUMERIC);
                m_factorTable.mFocusCell(kPPSettingColumn, row);
                return false;
            }
            if (pass == 1 && f.text)
                holds[i] = text == f.lowText ? 0.0 : 1.0;
            else if (pass == 1 && number)
                holds[i] = value;
        }
    m_settings.holds = holds;
    m_holdSetting = host::isChecked(d, kPPHoldHigh) ? 1 : host::isChecked(d, kPPHoldMiddle) ? 0 : 2;
    if (m_surface)
        return true;
    const bool covariatesRead = m_covariateHolds.empty() || mReadCovariateTable();
    // The covariate list is written either way: it drops the columns no model uses any more.
    mStoreCovariateHolds();
    return covariatesRead;
}

void CmPlotHoldSettingsDlg::mResetDefaults() {
    if (m_surface) {
        host::setCheck(hwnd, kPPHoldHigh, false);
        host::setCheck(hwnd, kPPHoldLow, false);
        host::setCheck(hwnd, kPPHoldMiddle, true);
        mShowChoice(0);
        m_factorTable.mFocusCell(kPPSettingColumn, 0);
        return;
    }
    host::setCheck(hwnd, kPPHoldHigh, false);
    host::setCheck(hwnd, kPPHoldMiddle, false);
    host::setCheck(hwnd, kPPHoldLow, true);
    host::setFocus(host::childById(hwnd, kPPHoldLow));
    host::setCheck(hwnd, kPPCovHigh, false);
    host::setCheck(hwnd, kPPCovLow, false);
    host::setCheck(hwnd, kPPCovMiddle, true);
    host::setFocus(host::childById(hwnd, kPPCovMiddle));
    mShowChoice(2);
    mApplyCovariateChoice(0);
}
