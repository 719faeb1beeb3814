#include "doe/dialogs/overlaid_contour_dialog.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_utilities.h"
#include "doe/core/dialog_filters.h"
#include "doe/core/fitted_models.h"
#include "doe/dialogs/dialog_columns.h"
#include "doe/dialogs/plot_pages.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kMaxResponses = 10;

using dlg::label;

bool isFactorialType(INT4 type) {
    return mDesignFamily(type) == DESIGN_FAMILY_FACTORIAL;
}

// "C" and the column's number.
std::string columnText(INT4 c) {
    char number[16];
    std::snprintf(number, sizeof number, "C%d", static_cast<int>(c));
    return number;
}

std::string responseItem(INT4 c, const std::function<std::string(INT4)>& label) {
    char number[16];
    std::snprintf(number, sizeof number, "C%-5d", static_cast<int>(c));
    return number + (label ? label(c).substr(0, 9) : std::string());
}

} // namespace

CmRSPlotOptimizeDlg::CmRSPlotOptimizeDlg(const CmDesignBlock& design, const CmDOEFittedModels& models,
                                         ContourPlotRecord& plot,
                                         std::function<INT4(const std::string&)> numberOfName,
                                         std::function<std::string(INT4)> columnLabel)
    : m_design(design), m_models(models), m_plot(plot), m_numberOfName(std::move(numberOfName)),
      m_label(std::move(columnLabel)) {
    templateName = "RSPlotOptimize";
    caption = "Overlaid Contour Plot";
    helpContext = isFactorialType(design.type) ? 1784 : 1780;
    for (std::size_t i = 0; i < design.factors.size(); ++i)
        if (!isFactorialType(design.type) || !design.factors[i].text)
            m_factors.push_back(static_cast<INT4>(i + 1));
}

bool CmRSPlotOptimizeDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Responses to include (1 to 10):");
    host::addControl(d, host::ControlKind::Edit, kOCResponses, "");
    for (const CmDOEFittedModel& m : m_models.entries)
        if (m.key > 0 && !(isFactorialType(m_design.type) && m.secondFlag))
            label(d, "  " + responseItem(m.key, m_label));
    label(d, "&X Axis:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kOCXAxis, ""), true);
    label(d, "&Y Axis:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kOCYAxis, ""), true);
    label(d, "Display plots using");
    host::addControl(d, host::ControlKind::RadioButton, kOCCoded, "&Coded units");
    host::addControl(d, host::ControlKind::RadioButton, kOCUncoded, "&Uncoded units");
    host::addControl(d, host::ControlKind::Button, kOCContours, "Con&tours...");
    host::addControl(d, host::ControlKind::Button, kOCSettings, "&Settings...");
    host::addControl(d, host::ControlKind::Button, kOCOptions, "O&ptions...");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    for (INT4 f : m_factors) {
        const std::string item =
            mGetFactorLetter(f - 1) + ":" + m_design.factors[static_cast<std::size_t>(f - 1)].name;
        host::listAddString(d, kOCXAxis, item);
        host::listAddString(d, kOCYAxis, item);
    }
    SurfacePlotSettings& s = m_plot.settings;
    host::listSetSelection(d, kOCXAxis, s.xFactor > 0 ? s.xFactor - 1 : 0);
    host::listSetSelection(d, kOCYAxis, s.yFactor > 0 ? s.yFactor - 1 : 1);
    std::string names;
    for (INT4 c : s.responses) {
        std::string name = m_label ? m_label(c) : std::string();
        if (name.empty())
            name = columnText(c);
        else if (name.find_first_of(" -") != std::string::npos)
            name = "'" + name + "'";
        names.append(names.empty() ? "" : " ").append(name);
    }
    CmDlgEdit(d, kOCResponses).mSetText(names);
    if (!m_plot.holdsInitialised) {
        if (m_design.type <= DESIGN_PLACKETT_BURMAN)
            m_plot.holdSetting = 2;
        CmRSPlotSetupDlg::mInitialiseHolds(m_design, m_plot);
    }
    m_known.assign(s.responses.size(), true);
    host::setCheck(d, kOCCoded, s.coded);
    host::setCheck(d, kOCUncoded, !s.coded);
    return true;
}

bool CmRSPlotOptimizeDlg::mCheckAndStore() {
    const host::WindowId d = hwnd;
    std::vector<INT4> chosen;
    std::string unknown;
    const std::string text = CmDlgEdit(d, kOCResponses).mText();
    if (const INT4 dash = mVarListDashFault(text, unknown))
        return mDialogFieldFail(d, kOCResponses, mVarListDashMessage(dash), {unknown});
    std::vector<std::string> shownAs; // each column as the message names it (as typed)
    const std::vector<INT4> typed = mParseVarList(
        text,
        [this, &unknown](const std::string& name) {
            const INT4 n = m_numberOfName ? m_numberOfName(name) : 0;
            if (n == 0 && unknown.empty() && !(name.size() > 1 && (name[0] == 'C' || name[0] == 'c')))
                unknown = name;
            return n;
        },
        shownAs);
    if (!unknown.empty())
        return mDialogFieldFail(d, kOCResponses, MSG_DOE_NOT_A_FITTED_RESPONSE, {unknown});
    for (std::size_t k = 0; k < typed.size(); ++k) {
        const INT4 c = typed[k];
        const CmDOEFittedModel* m = mFindFittedModel(m_models, c);
        if (m == nullptr || m->key != c || (isFactorialType(m_design.type) && m->secondFlag))
            return mDialogFieldFail(d, kOCResponses, MSG_DOE_NOT_A_FITTED_RESPONSE,
                                    {k < shownAs.size() ? shownAs[k] : columnText(c)});
        if (std::find(chosen.begin(), chosen.end(), c) == chosen.end())
            chosen.push_back(c);
    }
    for (INT4 c : chosen)
        if (!mHasSeveralTerms(m_models, m_design, c))
            return mDialogFieldFail(d, kOCResponses, MSG_DOE_MODEL_FEW_FACTORS);
    if (chosen.empty() || chosen.size() > kMaxResponses)
        return mDialogFieldFail(d, kOCResponses, MSG_DOE_OVERLAID_RESPONSE_COUNT);
    const int x = std::max(host::listSelection(d, kOCXAxis), 0),
              y = std::max(host::listSelection(d, kOCYAxis), 0);
    if (x == y)
        return mDialogFieldFail(d, kOCYAxis, MSG_DOE_AXES_DIFFERENT);
    auto factorAt = [this](int item) {
        return item < static_cast<int>(m_factors.size()) ? m_factors[static_cast<std::size_t>(item)] : 0;
    };
    bool hasX = false, hasY = false;
    for (INT4 c : chosen) {
        hasX = hasX || mIsTermIncluded(m_models, c, factorAt(x));
        hasY = hasY || mIsTermIncluded(m_models, c, factorAt(y));
    }
    if (!hasX)
        return mDialogFieldFail(d, kOCXAxis, MSG_DOE_MODEL_NO_X);
    if (!hasY)
        return mDialogFieldFail(d, kOCYAxis, MSG_DOE_MODEL_NO_Y);
    SurfacePlotSettings& s = m_plot.settings;
    s.xFactor = x + 1;
    s.yFactor = y + 1;
    // The contours of a response that stays in the list stay with it.
    std::vector<double> low(chosen.size(), 0.0), high(chosen.size(), 0.0);
    std::vector<bool> known(chosen.size(), false);
    for (std::size_t k = 0; k < chosen.size(); ++k)
        for (std::size_t j = 0; j < s.responses.size(); ++j)
            if (s.responses[j] == chosen[k] && j < m_known.size() && m_known[j]) {
                low[k] = j < s.lowerBounds.size() ? s.lowerBounds[j] : 0.0;
                high[k] = j < s.upperBounds.size() ? s.upperBounds[j] : 0.0;
                known[k] = true;
            }
    s.responses = chosen;
    s.lowerBounds = low;
    s.upperBounds = high;
    m_known = known;
    s.coded = host::isChecked(d, kOCCoded);
    return true;
}

void CmRSPlotOptimizeDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id == kOCSettings && static_cast<uint32_t>(wParam >> 16) == host::BN_CLICKED) {
        // The factors off the axes and where they are held; the covariates held go by the
        // responses chosen, which are checked and kept first.
        if (!mCheckAndStore())
            return;
        const INT4 kind = m_plot.settings.kind;
        m_plot.settings.kind = 2; // the page's caption goes by the kind
        CmPlotHoldSettingsDlg page(m_design, m_plot.settings, m_plot.holdSetting);
        page.covariates = covariates;
        page.helpContext = isFactorialType(m_design.type) ? 1786 : 1782;
        page.mDoModal(hwnd);
        m_plot.settings.kind = kind;
        return;
    }
    if (id == kOCOptions && static_cast<uint32_t>(wParam >> 16) == host::BN_CLICKED) {
        const INT4 kind = m_plot.settings.kind;
        m_plot.settings.kind = 2; // the page's caption goes by the kind
        CmPlotOptionsDlg page(m_plot.settings);
        page.helpContext = isFactorialType(m_design.type) ? 1787 : 1783;
        page.mDoModal(hwnd);
        m_plot.settings.kind = kind;
        return;
    }
    if (id != kOCContours || !mCheckAndStore())
        return;
    CmRSPlotOptimizeContoursDlg page(m_design, m_plot, m_known, m_label);
    page.mDoModal(hwnd);
}

bool CmRSPlotOptimizeDlg::mOnOK() {
    if (!mCheckAndStore())
        return false;
    if (std::find(m_known.begin(), m_known.end(), false) != m_known.end())
        return mDialogFieldFail(hwnd, kOCContours, MSG_DOE_OVERLAID_CONTOURS_MISSING);
    m_plot.settings.kind = 2;
    m_plot.requested = true;
    m_plot.settings.chosen = true;
    return true;
}

void CmRSPlotOptimizeDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::listSetSelection(d, kOCXAxis, 0);
    host::listSetSelection(d, kOCYAxis, 1);
    CmDlgEdit(d, kOCResponses).mSetText("");
    host::setCheck(d, kOCUncoded, true);
    host::setCheck(d, kOCCoded, false);
    m_plot = ContourPlotRecord{};
    m_plot.settings.kind = 2;
    if (m_design.type <= DESIGN_PLACKETT_BURMAN)
        m_plot.holdSetting = 2;
    CmRSPlotSetupDlg::mInitialiseHolds(m_design, m_plot);
    m_known.clear();
}

// ---------------------------------------------------------------------------------------------
// The Contours page

CmRSPlotOptimizeContoursDlg::CmRSPlotOptimizeContoursDlg(const CmDesignBlock& design, ContourPlotRecord& plot,
                                                         std::vector<bool>& known,
                                                         std::function<std::string(INT4)> columnLabel)
    : m_plot(plot), m_known(known), m_label(std::move(columnLabel)) {
    templateName = "RSPlotOptimizeContours";
    caption = "Overlaid Contour Plot - Contours";
    helpContext = isFactorialType(design.type) ? 1785 : 1781;
}

bool CmRSPlotOptimizeContoursDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const SurfacePlotSettings& s = m_plot.settings;
    for (std::size_t i = 0; i < s.responses.size() && i < kMaxResponses; ++i) {
        const auto id = static_cast<uint32_t>(i);
        label(d, responseItem(s.responses[i], m_label));
        label(d, "Low:");
        host::addControl(d, host::ControlKind::Edit, kOCLowFirst + id, "");
        label(d, "High:");
        host::addControl(d, host::ControlKind::Edit, kOCHighFirst + id, "");
        if (i < m_known.size() && m_known[i]) {
            CmDlgEdit(d, kOCLowFirst + id).mSetText(mTrimmed(mFormatWithCommonFormat(s.lowerBounds[i])));
            CmDlgEdit(d, kOCHighFirst + id).mSetText(mTrimmed(mFormatWithCommonFormat(s.upperBounds[i])));
        }
    }
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    return true;
}

bool CmRSPlotOptimizeContoursDlg::mOnOK() {
    const host::WindowId d = hwnd;
    SurfacePlotSettings& s = m_plot.settings;
    const std::size_t n = std::min(s.responses.size(), kMaxResponses);
    std::vector<double> low(n), high(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto id = static_cast<uint32_t>(i);
        if (!CmDlgEdit(d, kOCLowFirst + id).mGetNumber(low[i]) ||
            !CmDlgEdit(d, kOCHighFirst + id).mGetNumber(high[i]))
            return false;
        if (low[i] >= high[i])
            return mDialogFieldFail(d, kOCHighFirst + id, MSG_DOE_HIGH_ABOVE_LOW);
    }
    s.lowerBounds = low;
    s.upperBounds = high;
    m_known.assign(n, true);
    return true;
}

void CmRSPlotOptimizeContoursDlg::mResetDefaults() {
    for (std::size_t i = 0; i < std::min(m_plot.settings.responses.size(), kMaxResponses); ++i) {
        CmDlgEdit(hwnd, kOCLowFirst + static_cast<uint32_t>(i)).mSetText("");
        CmDlgEdit(hwnd, kOCHighFirst + static_cast<uint32_t>(i)).mSetText("");
    }
}
