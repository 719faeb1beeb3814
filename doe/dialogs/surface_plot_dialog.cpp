#include "doe/dialogs/surface_plot_dialog.h"

#include "doe/dialogs/plot_pages.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "doe/core/design_command_text.h"
#include "doe/core/fitted_models.h"
#include "doe/core/record_fields.h"
#include "host/bytes/little_endian.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using dlg::label;

using dlg::enable;
using namespace doe_record;

enum : std::size_t {
    KIND = 0,
    LEVELS_OPTION = 4,
    HOLD_SETTING = 8,
    CODED = 12,
    RESPONSE = 16,
    X_FACTOR = 18,
    Y_FACTOR = 20,
    EDGE_COLOR = 22,
    SURFACE_COLOR = 24,
    OVERLAID_COUNT = 28,
    OVERLAID_RESPONSES = 32,
    OVERLAID_LOW = 72,
    OVERLAID_HIGH = 152,
    MAX_OVERLAID = 10,
    HOLDS = 232,
    MAX_HOLDS = 50,
    LIMITS = 632,
    LEVELS_TEXT = 664,
    TITLE = 1176,
    TEXT_SIZE = 512,
    REQUESTED = 1688,
    HOLDS_INITIALISED = 1692,
    ALL_PAIRS = 1696,
    ONE_LINE_TYPE = 1700,
    ONE_COLOR = 1704,
    LIMITS_GIVEN = 1708,
    COVARIATE_HOLD = 1724,
    COVARIATE_HOLDS = 1728,
    COVARIATE_COLUMNS = 1928,
    MAX_COVARIATES = 25,
};

bool surfaceIsFactorialType(INT4 type) {
    return mDesignFamily(type) == DESIGN_FAMILY_FACTORIAL;
}

// The factors that may lie on the axes (numbers from 1): numeric ones only for factorial designs.
std::vector<INT4> axisFactors(const CmDesignBlock& d) {
    std::vector<INT4> out;
    for (std::size_t i = 0; i < d.factors.size(); ++i)
        if (!surfaceIsFactorialType(d.type) || !d.factors[i].text)
            out.push_back(static_cast<INT4>(i + 1));
    return out;
}

// The responses whose models may be drawn.
std::vector<INT4> plotResponses(const CmDesignBlock& d, const CmDOEFittedModels& models) {
    std::vector<INT4> out;
    for (const CmDOEFittedModel& m : models.entries)
        if (m.key > 0 && !(surfaceIsFactorialType(d.type) && m.secondFlag))
            out.push_back(m.key);
    return out;
}

INT4 numericFactorsInModel(const CmDesignBlock& d, const CmDOEFittedModels& models, INT4 response) {
    INT4 n = 0;
    for (INT4 f : axisFactors(d))
        n += mIsTermIncluded(models, response, f) ? 1 : 0;
    return n;
}

} // namespace

ContourPlotRecord mDecodeContourPlotRecord(const CmDOEBlock& record) {
    CmDOEBlock b = record;
    b.resize(kContourPlotRecordSize, 0);
    ContourPlotRecord p;
    SurfacePlotSettings& s = p.settings;
    s.kind = getI4(b, KIND);
    s.levelsOption = getI4(b, LEVELS_OPTION);
    p.holdSetting = getI4(b, HOLD_SETTING);
    s.coded = getI4(b, CODED) == 1;
    s.response = getU2(b, RESPONSE);
    s.xFactor = getU2(b, X_FACTOR);
    s.yFactor = getU2(b, Y_FACTOR);
    s.edgeColor = getU2(b, EDGE_COLOR);
    s.surfaceColor = getU2(b, SURFACE_COLOR);
    const INT4 overlaid = std::clamp<INT4>(getI4(b, OVERLAID_COUNT), 0, MAX_OVERLAID);
    for (INT4 i = 0; i < overlaid; ++i) {
        const auto k = static_cast<std::size_t>(i);
        s.responses.push_back(getI4(b, OVERLAID_RESPONSES + 4 * k));
        s.lowerBounds.push_back(getF8(b, OVERLAID_LOW + 8 * k));
        s.upperBounds.push_back(getF8(b, OVERLAID_HIGH + 8 * k));
    }
    s.holds.clear();
    for (std::size_t i = 0; i < MAX_HOLDS; ++i)
        s.holds.push_back(getF8(b, HOLDS + 8 * i));
    s.xMin = getF8(b, LIMITS);
    s.xMax = getF8(b, LIMITS + 8);
    s.yMin = getF8(b, LIMITS + 16);
    s.yMax = getF8(b, LIMITS + 24);
    s.levelsText = getText(b, LEVELS_TEXT, TEXT_SIZE);
    s.title = getText(b, TITLE, TEXT_SIZE);
    p.requested = getI4(b, REQUESTED) != 0;
    p.holdsInitialised = getI4(b, HOLDS_INITIALISED) != 0;
    s.allPairs = getI4(b, ALL_PAIRS) != 0;
    s.oneLineType = getI4(b, ONE_LINE_TYPE) != 0;
    s.oneColor = getI4(b, ONE_COLOR) != 0;
    s.hasXMin = getI4(b, LIMITS_GIVEN) != 0;
    s.hasXMax = getI4(b, LIMITS_GIVEN + 4) != 0;
    s.hasYMin = getI4(b, LIMITS_GIVEN + 8) != 0;
    s.hasYMax = getI4(b, LIMITS_GIVEN + 12) != 0;
    s.covariateHold = getI4(b, COVARIATE_HOLD);
    // The covariate list ends at the first column 0.
    for (std::size_t k = 0; k < MAX_COVARIATES; ++k) {
        const double column = getF8(b, COVARIATE_COLUMNS + 8 * k);
        if (!(column >= 1 && column <= 4000))
            break;
        s.covariateColumns.push_back(static_cast<INT4>(column));
        s.covariateHolds.push_back(getF8(b, COVARIATE_HOLDS + 8 * k));
    }
    s.chosen = p.requested;
    return p;
}

CmDOEBlock mEncodeContourPlotRecord(const ContourPlotRecord& p, const CmDOEBlock& base) {
    CmDOEBlock b = base;
    b.resize(kContourPlotRecordSize, 0);
    // Only the fields that differ from the base are written, so that the base keeps every byte
    // the plain values do not show (flags other than 0 and 1, the padding).
    const ContourPlotRecord old = mDecodeContourPlotRecord(b);
    const SurfacePlotSettings& s = p.settings;
    const SurfacePlotSettings& o = old.settings;
    auto i4 = [&b](std::size_t at, INT4 value, INT4 was) {
        if (value != was)
            putI4(b, at, value);
    };
    auto flag = [&b](std::size_t at, bool value, bool was) {
        if (value != was)
            putI4(b, at, value ? 1 : 0);
    };
    auto u2 = [&b](std::size_t at, INT4 value, INT4 was) {
        if (value != was)
            putI2(b, at, value);
    };
    auto f8 = [&b](std::size_t at, double value, double was) {
        if (std::memcmp(&value, &was, sizeof value) != 0)
            putF8(b, at, value);
    };
    i4(KIND, s.kind, o.kind);
    i4(LEVELS_OPTION, s.levelsOption, o.levelsOption);
    i4(HOLD_SETTING, p.holdSetting, old.holdSetting);
    flag(CODED, s.coded, o.coded);
    u2(RESPONSE, s.response, o.response);
    u2(X_FACTOR, s.xFactor, o.xFactor);
    u2(Y_FACTOR, s.yFactor, o.yFactor);
    u2(EDGE_COLOR, s.edgeColor, o.edgeColor);
    u2(SURFACE_COLOR, s.surfaceColor, o.surfaceColor);
    if (s.responses != o.responses || s.lowerBounds != o.lowerBounds || s.upperBounds != o.upperBounds) {
        const std::size_t n = std::min<std::size_t>(s.responses.size(), MAX_OVERLAID);
        putI4(b, OVERLAID_COUNT, static_cast<INT4>(n));
        for (std::size_t k = 0; k < MAX_OVERLAID; ++k) {
            putI4(b, OVERLAID_RESPONSES + 4 * k, k < n ? s.responses[k] : 0);
            putF8(b, OVERLAID_LOW + 8 * k, k < n && k < s.lowerBounds.size() ? s.lowerBounds[k] : 0.0);
            putF8(b, OVERLAID_HIGH + 8 * k, k < n && k < s.upperBounds.size() ? s.upperBounds[k] : 0.0);
        }
    }
    for (std::size_t i = 0; i < MAX_HOLDS; ++i)
        f8(HOLDS + 8 * i, i < s.holds.size() ? s.holds[i] : 0.0, o.holds[i]);
    f8(LIMITS, s.xMin, o.xMin);
    f8(LIMITS + 8, s.xMax, o.xMax);
    f8(LIMITS + 16, s.yMin, o.yMin);
    f8(LIMITS + 24, s.yMax, o.yMax);
    if (s.levelsText != o.levelsText)
        putText(b, LEVELS_TEXT, s.levelsText, TEXT_SIZE);
    if (s.title != o.title)
        putText(b, TITLE, s.title, TEXT_SIZE);
    flag(REQUESTED, p.requested, old.requested);
    flag(HOLDS_INITIALISED, p.holdsInitialised, old.holdsInitialised);
    flag(ALL_PAIRS, s.allPairs, o.allPairs);
    flag(ONE_LINE_TYPE, s.oneLineType, o.oneLineType);
    flag(ONE_COLOR, s.oneColor, o.oneColor);
    flag(LIMITS_GIVEN, s.hasXMin, o.hasXMin);
    flag(LIMITS_GIVEN + 4, s.hasXMax, o.hasXMax);
    flag(LIMITS_GIVEN + 8, s.hasYMin, o.hasYMin);
    flag(LIMITS_GIVEN + 12, s.hasYMax, o.hasYMax);
    i4(COVARIATE_HOLD, s.covariateHold, o.covariateHold);
    if (s.covariateColumns != o.covariateColumns || s.covariateHolds != o.covariateHolds) {
        // At most 24 columns, so that the list keeps its ending 0.
        std::size_t n = 0;
        while (n < s.covariateColumns.size() && n + 1 < MAX_COVARIATES && s.covariateColumns[n] != 0)
            ++n;
        for (std::size_t k = 0; k < MAX_COVARIATES; ++k) {
            putF8(b, COVARIATE_HOLDS + 8 * k,
                  k < n && k < s.covariateHolds.size() ? s.covariateHolds[k] : 0.0);
            putF8(b, COVARIATE_COLUMNS + 8 * k, k < n ? static_cast<double>(s.covariateColumns[k]) : 0.0);
        }
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// The dialog

CmRSPlotDlg::CmRSPlotDlg(const CmDesignBlock& design, const CmDOEFittedModels& models,
                         ContourPlotRecord& contour, ContourPlotRecord& surface,
                         std::function<std::string(INT4)> columnLabel)
    : m_design(design), m_models(models), m_contour(contour), m_surface(surface),
      m_label(std::move(columnLabel)) {
    templateName = "RSPlot";
    caption = "Contour/Surface (Wireframe) Plots";
    helpContext = surfaceIsFactorialType(design.type) ? 1690 : 1760;
}

bool CmRSPlotDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    host::addControl(d, host::ControlKind::CheckBox, kSPContour, "&Contour plot");
    host::addControl(d, host::ControlKind::Button, kSPContourSetup, "Se&tup...");
    host::addControl(d, host::ControlKind::CheckBox, kSPSurface, "&Surface (wireframe) plot");
    host::addControl(d, host::ControlKind::Button, kSPSurfaceSetup, "Setu&p...");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    host::setCheck(d, kSPContour, m_contour.requested);
    host::setCheck(d, kSPSurface, m_surface.requested);
    enable(d, kSPContourSetup, m_contour.requested);
    enable(d, kSPSurfaceSetup, m_surface.requested);
    return true;
}

void CmRSPlotDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const host::WindowId d = hwnd;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id == kSPContour || id == kSPSurface) {
        enable(d, id == kSPContour ? kSPContourSetup : kSPSurfaceSetup, host::isChecked(d, id));
        return;
    }
    if (id != kSPContourSetup && id != kSPSurfaceSetup)
        return;
    const bool factorial = surfaceIsFactorialType(m_design.type);
    if (factorial) {
        if (plotResponses(m_design, m_models).empty()) {
            mDialogFieldFail(d, 0, MSG_DOE_PLOTS_CENTER_TERM);
            return;
        }
        if (axisFactors(m_design).size() < 2) {
            mDialogFieldFail(d, 0, MSG_DOE_PLOTS_TWO_NUMERIC);
            return;
        }
    }
    ContourPlotRecord& plot = id == kSPContourSetup ? m_contour : m_surface;
    if (id == kSPContourSetup) {
        plot.settings.kind = factorial ? 4 : 0;
    } else {
        plot.settings.kind = factorial ? 3 : 1;
        if (factorial && !plot.holdsInitialised)
            plot.holdSetting = 2;
    }
    CmRSPlotSetupDlg page(m_design, m_models, plot, m_label);
    page.covariates = covariates;
    page.mDoModal(d);
}

bool CmRSPlotDlg::mCheckRecord(const ContourPlotRecord& plot, bool contour) const {
    const SurfacePlotSettings& s = plot.settings;
    if (s.response == 0)
        return mDialogFieldFail(hwnd, contour ? kSPContourSetup : kSPSurfaceSetup,
                                contour ? MSG_DOE_CONTOUR_NOT_SET_UP : MSG_DOE_SURFACE_NOT_SET_UP);
    if (!mHasSeveralTerms(m_models, m_design, s.response))
        return mDialogFieldFail(hwnd, 0, MSG_DOE_MODEL_FEW_FACTORS);
    if (s.allPairs) {
        if (numericFactorsInModel(m_design, m_models, s.response) < 2)
            return mDialogFieldFail(hwnd, 0, MSG_DOE_PLOTS_TWO_NUMERIC);
        return true;
    }
    const std::vector<INT4> factors = axisFactors(m_design);
    auto factorAt = [&factors](INT4 position) {
        return position >= 1 && position <= static_cast<INT4>(factors.size())
                   ? factors[static_cast<std::size_t>(position - 1)]
                   : 0;
    };
    if (!mIsTermIncluded(m_models, s.response, factorAt(s.xFactor)))
        return mDialogFieldFail(hwnd, 0, MSG_DOE_MODEL_NO_X);
    if (!mIsTermIncluded(m_models, s.response, factorAt(s.yFactor)))
        return mDialogFieldFail(hwnd, 0, MSG_DOE_MODEL_NO_Y);
    return true;
}

bool CmRSPlotDlg::mOnOK() {
    m_contour.requested = host::isChecked(hwnd, kSPContour);
    m_surface.requested = host::isChecked(hwnd, kSPSurface);
    m_contour.settings.chosen = m_contour.requested;
    m_surface.settings.chosen = m_surface.requested;
    if (m_contour.requested && !mCheckRecord(m_contour, true))
        return false;
    return !m_surface.requested || mCheckRecord(m_surface, false);
}

void CmRSPlotDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    host::setCheck(d, kSPContour, false);
    host::setCheck(d, kSPSurface, false);
    enable(d, kSPContourSetup, false);
    enable(d, kSPSurfaceSetup, false);
    m_contour = ContourPlotRecord{};
    m_surface = ContourPlotRecord{};
}

// ---------------------------------------------------------------------------------------------
// The setup page

CmRSPlotSetupDlg::CmRSPlotSetupDlg(const CmDesignBlock& design, const CmDOEFittedModels& models,
                                   ContourPlotRecord& plot, std::function<std::string(INT4)> columnLabel)
    : m_design(design), m_models(models), m_plot(plot), m_label(std::move(columnLabel)) {
    templateName = "RSPlotContour";
    const bool surface = plot.settings.kind == 1 || plot.settings.kind == 3;
    caption = surface ? "Contour/Surface (Wireframe) Plots - Surface"
                      : "Contour/Surface (Wireframe) Plots - Contour";
    const INT4 k = plot.settings.kind;
    helpContext = k == 4 ? 1691 : k == 3 ? 1693 : k == 1 ? 1763 : 1761;
}

void CmRSPlotSetupDlg::mInitialiseHolds(const CmDesignBlock& d, ContourPlotRecord& plot) {
    SurfacePlotSettings& s = plot.settings;
    s.holds.assign(d.factors.size(), 0.0);
    for (std::size_t i = 0; i < d.factors.size(); ++i) {
        const CmDesignFactor& f = d.factors[i];
        if (f.text)
            s.holds[i] = plot.holdSetting == 1 ? 1 : 0;
        else
            s.holds[i] = plot.holdSetting == 2   ? f.low
                         : plot.holdSetting == 1 ? f.high
                                                 : (f.low + f.high) / 2;
    }
    s.edgeColor = 1;
    if (s.surfaceColor == 0)
        s.surfaceColor = 1;
    plot.holdsInitialised = true;
}

bool CmRSPlotSetupDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const bool factorial = surfaceIsFactorialType(m_design.type);
    host::addControl(d, host::ControlKind::RadioButton, kSPSinglePair,
                     "Se&lect a pair of factors for a single plot");
    host::addControl(d, host::ControlKind::RadioButton, kSPAllPairs,
                     factorial ? "&Generate plots for all pairs of numeric factors"
                               : "&Generate plots for all pairs of factors");
    label(d, "&Response:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kSPResponse, ""), true);
    label(d, "&X Axis:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kSPXAxis, ""), true);
    label(d, "&Y Axis:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kSPYAxis, ""), true);
    label(d, "Display plots using:");
    host::addControl(d, host::ControlKind::RadioButton, kSPCoded, "&Coded units");
    host::addControl(d, host::ControlKind::RadioButton, kSPUncoded, "&Uncoded units");
    const bool surface = m_plot.settings.kind == 1 || m_plot.settings.kind == 3;
    host::addControl(d, host::ControlKind::Button, kSPContours, surface ? "&Wireframe..." : "Con&tours...");
    host::addControl(d, host::ControlKind::Button, kSPSettings, "&Settings...");
    host::addControl(d, host::ControlKind::Button, kSPOptions, "O&ptions...");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    m_responses = plotResponses(m_design, m_models);
    m_factors = axisFactors(m_design);
    for (INT4 c : m_responses) {
        char number[16];
        std::snprintf(number, sizeof number, "C%-5d", static_cast<int>(c));
        host::listAddString(d, kSPResponse, number + (m_label ? m_label(c) : std::string()));
    }
    for (INT4 f : m_factors) {
        const std::string item =
            mGetFactorLetter(f - 1) + ":" + m_design.factors[static_cast<std::size_t>(f - 1)].name;
        host::listAddString(d, kSPXAxis, item);
        host::listAddString(d, kSPYAxis, item);
    }
    if (!m_plot.holdsInitialised)
        mInitialiseHolds(m_design, m_plot);
    mFill();
    return true;
}

void CmRSPlotSetupDlg::mFill() {
    const host::WindowId d = hwnd;
    const SurfacePlotSettings& s = m_plot.settings;
    host::setCheck(d, kSPAllPairs, s.allPairs);
    host::setCheck(d, kSPSinglePair, !s.allPairs);
    enable(d, kSPXAxis, !s.allPairs);
    enable(d, kSPYAxis, !s.allPairs);
    const auto at = std::find(m_responses.begin(), m_responses.end(), s.response);
    host::listSetSelection(d, kSPResponse,
                           at == m_responses.end() ? 0 : static_cast<int>(at - m_responses.begin()));
    host::listSetSelection(d, kSPXAxis, s.xFactor > 0 ? s.xFactor - 1 : 0);
    host::listSetSelection(d, kSPYAxis, s.yFactor > 0 ? s.yFactor - 1 : 1);
    host::setCheck(d, kSPCoded, s.coded);
    host::setCheck(d, kSPUncoded, !s.coded);
}

void CmRSPlotSetupDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id == kSPSinglePair || id == kSPAllPairs) {
        const bool single = host::isChecked(hwnd, kSPSinglePair);
        enable(hwnd, kSPXAxis, single);
        enable(hwnd, kSPYAxis, single);
    } else if (id == kSPContours && static_cast<uint32_t>(wParam >> 16) == host::BN_CLICKED) {
        // The contour levels of a contour plot, the colours of a surface plot; like every page,
        // only after the setup page accepts what it shows.
        if (!mOnOK())
            return;
        SurfacePlotSettings& s = m_plot.settings;
        if (s.kind == 1 || s.kind == 3) {
            CmPlotWireframeDlg page(s);
            page.mDoModal(hwnd);
        } else {
            CmPlotContoursDlg page(s);
            page.mDoModal(hwnd);
        }
    } else if (id == kSPSettings && static_cast<uint32_t>(wParam >> 16) == host::BN_CLICKED) {
        // The covariates held go by the response chosen: for a factorial design it is checked
        // and kept first; a response that cannot be plotted is reported and the page opens all
        // the same, on the response kept before. The axes are checked only by OK.
        INT4 response = 0;
        if (surfaceIsFactorialType(m_design.type) && mCheckResponse(response))
            m_plot.settings.response = response;
        CmPlotHoldSettingsDlg page(m_design, m_plot.settings, m_plot.holdSetting);
        page.covariates = covariates;
        page.mDoModal(hwnd);
    } else if (id == kSPOptions && static_cast<uint32_t>(wParam >> 16) == host::BN_CLICKED) {
        if (!mOnOK())
            return;
        CmPlotOptionsDlg page(m_plot.settings);
        page.mDoModal(hwnd);
    }
}

bool CmRSPlotSetupDlg::mCheckResponse(INT4& response) {
    const host::WindowId d = hwnd;
    const int r = host::listSelection(d, kSPResponse);
    response =
        r >= 0 && r < static_cast<int>(m_responses.size()) ? m_responses[static_cast<std::size_t>(r)] : 0;
    if (response == 0 || !mHasSeveralTerms(m_models, m_design, response))
        return mDialogFieldFail(d, kSPResponse, MSG_DOE_MODEL_FEW_FACTORS);
    return true;
}

bool CmRSPlotSetupDlg::mOnOK() {
    const host::WindowId d = hwnd;
    INT4 response = 0;
    if (!mCheckResponse(response))
        return false;
    SurfacePlotSettings& s = m_plot.settings;
    if (host::isChecked(d, kSPSinglePair)) {
        const int x = std::max(host::listSelection(d, kSPXAxis), 0),
                  y = std::max(host::listSelection(d, kSPYAxis), 0);
        if (x == y)
            return mDialogFieldFail(d, kSPYAxis, MSG_DOE_AXES_DIFFERENT);
        auto factorAt = [this](int item) {
            return item < static_cast<int>(m_factors.size()) ? m_factors[static_cast<std::size_t>(item)] : 0;
        };
        if (!mIsTermIncluded(m_models, response, factorAt(x)))
            return mDialogFieldFail(d, kSPXAxis, MSG_DOE_MODEL_NO_X);
        if (!mIsTermIncluded(m_models, response, factorAt(y)))
            return mDialogFieldFail(d, kSPYAxis, MSG_DOE_MODEL_NO_Y);
        s.xFactor = x + 1;
        s.yFactor = y + 1;
        s.allPairs = false;
    } else {
        s.allPairs = true;
    }
    s.response = response;
    s.coded = host::isChecked(d, kSPCoded);
    return true;
}

void CmRSPlotSetupDlg::mResetDefaults() {
    const INT4 kind = m_plot.settings.kind;
    m_plot = ContourPlotRecord{};
    m_plot.settings.kind = kind;
    m_plot.settings.xFactor = 1;
    m_plot.settings.yFactor = 2;
    if (surfaceIsFactorialType(m_design.type))
        m_plot.holdSetting = 2;
    mInitialiseHolds(m_design, m_plot);
    mFill();
    host::listSetSelection(hwnd, kSPResponse, 0);
}
