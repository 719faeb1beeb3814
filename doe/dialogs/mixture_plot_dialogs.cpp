#include "doe/dialogs/mixture_plot_dialogs.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/core/design_block.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_utilities.h"
#include "doe/dialogs/plot_pages.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr double kEpsilon = 1e-12;

using dlg::label;

void mixturePlotRadio(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::RadioButton, id, t);
}

void mixturePlotCheck(host::WindowId d, uint32_t id, const std::string& t) {
    host::addControl(d, host::ControlKind::CheckBox, id, t);
}

// The plot dialogs' lists are drop-down lists.
void list(host::WindowId d, uint32_t id) {
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, id, ""), true);
}

void mixturePlotButtons(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

void mixturePlotEnable(host::WindowId d, uint32_t id, bool on) {
    if (const host::WindowId w = host::childById(d, id); w != 0)
        host::enableWindow(w, on);
}

std::string fixed(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return mTrimmed(buffer, " \t");
}

// The shortest text that shows the value.
std::string shortest(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

void fillComponents(host::WindowId d, uint32_t id, const CmDesignBlock& design) {
    for (std::size_t i = 0; i < design.factors.size(); ++i)
        host::listAddString(d, id,
                            mTrimmed(mGetFactorLetter(static_cast<INT4>(i), true), " \t") + ":" +
                                mTrimmed(design.factors[i].name, " \t"));
}

bool distinct(const std::vector<int>& picks) {
    for (std::size_t i = 0; i < picks.size(); ++i)
        for (std::size_t j = i + 1; j < picks.size(); ++j)
            if (picks[i] == picks[j])
                return false;
    return true;
}

// The total the design's component values sum to in its units: its first total when it is held
// in amounts, else 1.
double unitsTotal(const CmDesignBlock& design) {
    if (design.displayUnits == 2 && !design.mixtureTotals.empty())
        return design.mixtureTotals.front();
    return 1.0;
}

double meanTotal(const CmDesignBlock& design) {
    std::vector<double> totals = design.mixtureTotals;
    std::sort(totals.begin(), totals.end());
    totals.erase(std::unique(totals.begin(), totals.end()), totals.end());
    if (totals.empty())
        return 1.0;
    double sum = 0;
    for (double t : totals)
        sum += t;
    return sum / static_cast<double>(totals.size());
}

// The process variables held at their low settings (-1 coded) in the plots, the default choice.
void holdProcessVariablesLow(const CmDesignBlock& design, MixPlotRecord& plot) {
    plot.processHoldChoice = 2;
    plot.settings.processHolds.assign(7, 0.0);
    for (std::size_t j = 0; j < design.processVariables.size() && j < 7; ++j)
        plot.settings.processHolds[j] = -1.0;
}

// The components not on the axes held at their lower bounds, the default choice.
void holdComponentsLow(const CmDesignBlock& design, MixPlotRecord& plot) {
    plot.componentHoldChoice = 2;
    plot.settings.componentHolds.assign(50, 0.0);
    for (std::size_t i = 0; i < design.factors.size() && i < 50; ++i)
        plot.settings.componentHolds[i] = design.factors[i].low;
}

const uint32_t kTriplet[3] = {kMPX, kMPY, kMPZ};
const uint32_t kFour[4] = {kMPFour1, kMPFour2, kMPFour3, kMPFour4};

// The choice of the components on the axes: a triplet (its X, Y and Z lists), four for a matrix
// plot when `matrix` (their lists shown when there are four components to choose), or all
// triplets.
void componentChoiceControls(host::WindowId d, const CmDesignBlock& design, bool matrix) {
    mixturePlotRadio(d, kMPTriplet, "Select a trip&let of components for a single plot");
    label(d, "&X-Axis:");
    list(d, kMPX);
    label(d, "&Y-Axis:");
    list(d, kMPY);
    label(d, "&Z-Axis:");
    list(d, kMPZ);
    if (matrix) {
        mixturePlotRadio(d, kMPMatrix, "Select &four components for a matrix plot");
        if (design.factors.size() > 3)
            for (uint32_t id : kFour)
                list(d, id);
    }
    mixturePlotRadio(d, kMPAllTriplets, "&Generate plots for all triplets of components");
}

// The triplet's lists enabled with a triplet chosen and the four lists with a matrix plot, each
// back at the components in their order.
void resetComponentLists(host::WindowId d, bool triplet, bool matrix) {
    for (int a = 0; a < 3; ++a) {
        mixturePlotEnable(d, kTriplet[a], triplet);
        host::listSetSelection(d, kTriplet[a], a);
    }
    for (int a = 0; a < 4; ++a) {
        mixturePlotEnable(d, kFour[a], matrix);
        host::listSetSelection(d, kFour[a], a);
    }
}

// The components the settings put on the axes of a triplet or of a matrix plot, shown in its lists.
void showAxisComponents(host::WindowId d, const MixturePlotSettings& s, bool triplet, bool matrix) {
    if (triplet)
        for (int a = 0; a < 3; ++a)
            host::listSetSelection(d, kTriplet[a], s.axis[a] > 0 ? s.axis[a] - 1 : a);
    if (matrix) {
        const INT4 four[4] = {s.axis[0], s.axis[1], s.axis[2], s.fourth};
        for (int a = 0; a < 4; ++a)
            host::listSetSelection(d, kFour[a], four[a] > 0 ? four[a] - 1 : a);
    }
}

// Radio choices that are one choice, though the lists between them split the radios into groups
// of their own: the chosen one stays checked alone.
void keepOneChoice(host::WindowId d, uint32_t chosen, std::initializer_list<uint32_t> choices) {
    for (uint32_t r : choices)
        host::setCheck(d, r, r == chosen);
}

// The components of a single triplet or of a four-component matrix, when one of them is chosen,
// into the settings; the message when two axes name the same component, else 0.
UINT4 readComponentAxes(host::WindowId d, MixturePlotSettings& s) {
    if (host::isChecked(d, kMPTriplet)) {
        const std::vector<int> picks = {host::listSelection(d, kMPX), host::listSelection(d, kMPY),
                                        host::listSelection(d, kMPZ)};
        if (!distinct(picks))
            return MSG_MIX_AXES_UNIQUE;
        for (int a = 0; a < 3; ++a)
            s.axis[a] = picks[static_cast<std::size_t>(a)] + 1;
        s.singleTriplet = true;
    } else if (host::isChecked(d, kMPMatrix)) {
        std::vector<int> picks;
        for (uint32_t id : kFour)
            picks.push_back(host::listSelection(d, id));
        if (!distinct(picks))
            return MSG_MIX_MATRIX_UNIQUE;
        for (int a = 0; a < 3; ++a) {
            s.axis[a] = picks[static_cast<std::size_t>(a)] + 1;
            s.hasMin[a] = false;
        }
        s.fourth = picks[3] + 1;
        s.fourPlots = true;
    }
    return 0;
}

} // namespace

// ---- Simplex Design Plot ----

void mApplySimplexDefaults(const CmDesignBlock& design, MixPlotRecord& plot) {
    MixturePlotSettings& s = plot.settings;
    s.singleTriplet = true;
    s.hasGrid = true;
    s.grid = 0.1;
    s.processInPlot = design.processVariables.empty() ? 0 : 1;
    s.amountInPlot = design.mixtureTotals.size() > 1;
    holdProcessVariablesLow(design, plot);
    holdComponentsLow(design, plot);
    s.amountHold = design.mixtureTotals.empty() ? 1.0 : design.mixtureTotals.front();
    plot.defaultsApplied = true;
}

CmSimplexPlotDlg::CmSimplexPlotDlg(const CmDesignBlock& design, MixPlotRecord& plot)
    : m_design(design), m_plot(plot) {
    templateName = "MixPlotSimplex";
    caption = "Simplex Design Plot";
    helpContext = 1570;
}

bool CmSimplexPlotDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    componentChoiceControls(d, m_design, true);
    label(d, "Component Unit in Plots");
    mixturePlotRadio(d, kMPAmount, "A&mount");
    mixturePlotRadio(d, kMPProportion, "P&roportion");
    mixturePlotRadio(d, kMPPseudocomponent, "Pse&udocomponent");
    label(d, "Labels for Design Points");
    mixturePlotRadio(d, kMPLabelNone, "&None");
    mixturePlotRadio(d, kMPLabelRunOrder, "Run Or&der");
    mixturePlotRadio(d, kMPLabelReplicates, "R&eplicates");
    mixturePlotRadio(d, kMPLabelPointType, "Point &Type");
    mixturePlotCheck(d, kMPIncludeProcess, "&Include process variables");
    mixturePlotCheck(d, kMPIncludeAmount, "In&clude mixture amount variable");
    mixturePlotCheck(d, kMPAllLevels, "Plot all le&vel combinations");
    mixturePlotCheck(d, kMPAllAmounts, "Plot all mixture &amounts");
    host::addControl(d, host::ControlKind::Button, kMPSettings, "&Settings...");
    host::addControl(d, host::ControlKind::Button, kMPOptions, "O&ptions...");
    mixturePlotButtons(d);
    for (uint32_t id : kTriplet)
        fillComponents(d, id, m_design);
    if (m_design.factors.size() > 3)
        for (uint32_t id : kFour)
            fillComponents(d, id, m_design);
    if (!m_plot.defaultsApplied)
        mApplySimplexDefaults(m_design, m_plot);
    mShow();
    return true;
}

void CmSimplexPlotDlg::mShow() {
    const host::WindowId d = hwnd;
    const MixturePlotSettings& s = m_plot.settings;
    const std::size_t n = m_design.factors.size();
    mixturePlotEnable(d, kMPMatrix, n >= 4);
    mixturePlotEnable(d, kMPAllTriplets, n >= 4 && n <= 5);
    const uint32_t choice = s.singleTriplet ? kMPTriplet : s.fourPlots ? kMPMatrix : kMPAllTriplets;
    for (uint32_t id : {kMPTriplet, kMPMatrix, kMPAllTriplets})
        host::setCheck(d, id, id == choice);
    mOnComponentsChoice();
    showAxisComponents(d, s, s.singleTriplet, !s.singleTriplet && s.fourPlots);
    const uint32_t units[3] = {kMPAmount, kMPProportion, kMPPseudocomponent};
    for (int u = 0; u < 3; ++u)
        host::setCheck(d, units[u], s.plotUnits == u);
    const uint32_t labels[4] = {kMPLabelNone, kMPLabelRunOrder, kMPLabelReplicates, kMPLabelPointType};
    for (int l = 0; l < 4; ++l)
        host::setCheck(d, labels[l], s.labels == l);
    const bool process = !m_design.processVariables.empty();
    mixturePlotEnable(d, kMPIncludeProcess, process);
    host::setCheck(d, kMPIncludeProcess, process && s.processInPlot != 0);
    const bool amounts = m_design.mixtureTotals.size() > 1;
    mixturePlotEnable(d, kMPIncludeAmount, amounts && m_design.displayUnits != 2);
    host::setCheck(d, kMPIncludeAmount, amounts && (m_design.displayUnits == 2 || s.amountInPlot));
    mUpdatePlotAllBoxes();
    const bool triplet = host::isChecked(d, kMPTriplet);
    if (triplet && host::isChecked(d, kMPIncludeProcess) && m_design.processVariables.size() <= 3)
        host::setCheck(d, kMPAllLevels, s.processForm);
    if (triplet && host::isChecked(d, kMPIncludeAmount))
        host::setCheck(d, kMPAllAmounts, s.amountForm);
    mUpdateLabelRadios();
    mUpdateSettingsButton();
}

// With three components nothing is held but the process variables and the amount the plot
// includes, and neither is held when a plot is drawn for each of its levels or amounts.
void CmSimplexPlotDlg::mUpdateSettingsButton() {
    const host::WindowId d = hwnd;
    const bool process = host::isChecked(d, kMPIncludeProcess) && !host::isChecked(d, kMPAllLevels);
    const bool amount = host::isChecked(d, kMPIncludeAmount) && !host::isChecked(d, kMPAllAmounts);
    mixturePlotEnable(d, kMPSettings, m_design.factors.size() != 3 || process || amount);
}

void CmSimplexPlotDlg::mOnComponentsChoice() {
    const host::WindowId d = hwnd;
    const bool triplet = host::isChecked(d, kMPTriplet), matrix = host::isChecked(d, kMPMatrix);
    resetComponentLists(d, triplet, matrix);
    mUpdatePlotAllBoxes();
    mUpdateLabelRadios();
    mUpdateSettingsButton();
}

void CmSimplexPlotDlg::mUpdatePlotAllBoxes() {
    const host::WindowId d = hwnd;
    const bool several = host::isChecked(d, kMPAllTriplets) || host::isChecked(d, kMPMatrix);
    const std::size_t p = m_design.processVariables.size();
    mixturePlotEnable(d, kMPAllLevels, !several && host::isChecked(d, kMPIncludeProcess) && p >= 1 && p <= 3);
    mixturePlotEnable(d, kMPAllAmounts, !several && host::isChecked(d, kMPIncludeAmount));
    host::setCheck(d, kMPAllLevels, false);
    host::setCheck(d, kMPAllAmounts, false);
}

void CmSimplexPlotDlg::mUpdateLabelRadios() {
    const host::WindowId d = hwnd;
    const bool plain = !host::isChecked(d, kMPMatrix) && !host::isChecked(d, kMPAllLevels) &&
                       !host::isChecked(d, kMPAllAmounts);
    for (uint32_t id : {kMPLabelRunOrder, kMPLabelReplicates, kMPLabelPointType})
        mixturePlotEnable(d, id, plain);
    if (!plain) {
        host::setCheck(d, kMPLabelNone, true);
        for (uint32_t id : {kMPLabelRunOrder, kMPLabelReplicates, kMPLabelPointType})
            host::setCheck(d, id, false);
    }
}

void CmSimplexPlotDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (closing)
        return;
    const host::WindowId d = hwnd;
    if (id == kMPTriplet || id == kMPMatrix || id == kMPAllTriplets) {
        keepOneChoice(d, id, {kMPTriplet, kMPMatrix, kMPAllTriplets});
        mOnComponentsChoice();
    } else if (id == kMPIncludeProcess || id == kMPIncludeAmount) {
        if (m_design.mixtureTotals.size() > 1 && m_design.displayUnits == 2) {
            host::setCheck(d, kMPIncludeAmount, true);
            return;
        }
        mUpdatePlotAllBoxes();
        mUpdateLabelRadios();
        mUpdateSettingsButton();
    } else if (id == kMPAllLevels || id == kMPAllAmounts) {
        mUpdateLabelRadios();
        mUpdateSettingsButton();
    } else if (id == kMPSettings) {
        // What the plot includes and whether the triplet puts every component on the axes go to
        // the record first: the page holds what is left.
        MixturePlotSettings& s = m_plot.settings;
        s.processInPlot = host::isChecked(d, kMPIncludeProcess) ? 1 : 0;
        s.amountInPlot = host::isChecked(d, kMPIncludeAmount);
        s.singleTriplet = host::isChecked(d, kMPTriplet);
        std::vector<INT4> all;
        for (std::size_t j = 0; j < m_design.processVariables.size() && j < 7; ++j)
            all.push_back(static_cast<INT4>(j));
        CmMixPlotSettingsDlg page(m_design, m_plot, all);
        page.allLevels = host::isChecked(d, kMPAllLevels);
        page.allAmounts = host::isChecked(d, kMPAllAmounts);
        page.helpContext = 1571;
        page.mDoModal(d);
    } else if (id == kMPOptions) {
        CmMixPlotOptionsDlg page(m_design, m_plot, host::isChecked(d, kMPTriplet));
        page.helpContext = 1572;
        page.mDoModal(d);
    }
}

bool CmSimplexPlotDlg::mOnOK() {
    const host::WindowId d = hwnd;
    MixturePlotSettings s = m_plot.settings;
    s.singleTriplet = s.allTriplets = s.fourPlots = false;
    if (const UINT4 message = readComponentAxes(d, s))
        return mDialogMessageFail(message);
    if (!s.singleTriplet && !s.fourPlots)
        s.allTriplets = true;
    s.plotUnits = host::isChecked(d, kMPAmount) ? 0 : host::isChecked(d, kMPProportion) ? 1 : 2;
    s.labels = host::isChecked(d, kMPLabelPointType)    ? 3
               : host::isChecked(d, kMPLabelRunOrder)   ? 1
               : host::isChecked(d, kMPLabelReplicates) ? 2
                                                        : 0;
    s.processInPlot = host::isChecked(d, kMPIncludeProcess) ? 1 : 0;
    s.amountInPlot = host::isChecked(d, kMPIncludeAmount);
    s.processForm = host::isChecked(d, kMPAllLevels);
    s.amountForm = host::isChecked(d, kMPAllAmounts);
    m_plot.settings = s;
    return true;
}

void CmSimplexPlotDlg::mResetDefaults() {
    MixPlotRecord fresh;
    fresh.settings.kind = 3;
    fresh.settings.axis[0] = fresh.settings.axis[1] = fresh.settings.axis[2] = 0;
    fresh.settings.fourth = 0;
    fresh.settings.plotUnits = 0;
    mApplySimplexDefaults(m_design, fresh);
    m_plot = fresh;
    mShow();
}

// ---- Response Trace Plot ----

void mApplyTraceDefaults(const CmDesignBlock& design, bool pseudo, MixPlotRecord& plot) {
    MixturePlotSettings& s = plot.settings;
    s.refitUnits = pseudo ? 4 : 3;
    holdProcessVariablesLow(design, plot);
    s.amountHold = meanTotal(design);
    plot.defaultsApplied = true;
}

CmTracePlotDlg::CmTracePlotDlg(const CmDesignBlock& design, MixPlotRecord& plot, TraceResponses responses)
    : m_design(design), m_plot(plot), m_responses(std::move(responses)) {
    templateName = "MixPlotTrace";
    caption = "Response Trace Plot";
    helpContext = 1580;
}

INT4 CmTracePlotDlg::mSelectedResponse() const {
    const int at = host::listSelection(hwnd, kMPResponse);
    return at >= 0 && static_cast<std::size_t>(at) < m_responses.columns.size()
               ? m_responses.columns[static_cast<std::size_t>(at)]
               : 0;
}

bool CmTracePlotDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Response:");
    list(d, kMPResponse);
    label(d, "Trace Direction");
    mixturePlotRadio(d, kMPCox, "&Cox (proportion)");
    mixturePlotRadio(d, kMPPiepel, "Piepe&l (pseudocomponent)");
    label(d, "Model Fitted in");
    mixturePlotRadio(d, kMPFitProportions, "Propor&tions");
    mixturePlotRadio(d, kMPFitPseudo, "Pse&udocomponents");
    label(d, "Reference Blend");
    mixturePlotRadio(d, kMPCentroid, "Ce&ntroid of vertices");
    mixturePlotRadio(d, kMPRowId, "Row &ID:");
    mixturePlotRadio(d, kMPCoordinates, "Coor&dinates:");
    // The fields follow the three radios, which stay one group.
    host::addControl(d, host::ControlKind::Edit, kMPRowField, "");
    host::addControl(d, host::ControlKind::Edit, kMPCoordinatesField, "");
    host::addControl(d, host::ControlKind::Button, kMPCurves, "Cur&ves...");
    host::addControl(d, host::ControlKind::Button, kMPSettings, "&Settings...");
    host::addControl(d, host::ControlKind::Button, kMPOptions, "O&ptions...");
    mixturePlotButtons(d);
    if (!m_plot.defaultsApplied)
        mApplyTraceDefaults(m_design, m_responses.analysedInPseudo, m_plot);
    int selected = 0;
    for (std::size_t i = 0; i < m_responses.columns.size(); ++i) {
        host::listAddString(d, kMPResponse, m_responses.name(m_responses.columns[i]).substr(0, 32));
        if (m_responses.columns[i] == m_plot.settings.response)
            selected = static_cast<int>(i);
    }
    host::listSetSelection(d, kMPResponse, selected);
    host::setCheck(d, m_plot.settings.traceDirection == 0 ? kMPCox : kMPPiepel, true);
    mUpdateModelUnits();
    const INT4 kind = m_plot.referenceKind;
    if (kind < 0 || kind > 2)
        mAssert("false", "CmTracePlotDlg", 0);
    host::setCheck(d, kMPCentroid, kind == 0);
    host::setCheck(d, kMPRowId, kind == 1);
    host::setCheck(d, kMPCoordinates, kind == 2);
    CmDlgEdit(d, kind == 1 ? kMPRowField : kMPCoordinatesField)
        .mSetText(kind == 1 || kind == 2 ? m_plot.settings.referenceText : "");
    mUpdateReferenceFields();
    mUpdateSettingsButton();
    return true;
}

// Settings holds process variables and the amount: of use only when the model has either.
void CmTracePlotDlg::mUpdateSettingsButton() {
    const INT4 response = mSelectedResponse();
    mixturePlotEnable(hwnd, kMPSettings,
                      response != 0 && m_responses.usesProcessOrAmount &&
                          m_responses.usesProcessOrAmount(response));
}

// The hold settings page for the process variables of the selected response's model.
void CmTracePlotDlg::mShowSettings() {
    std::vector<INT4> used;
    if (m_responses.modelProcessVars)
        used = m_responses.modelProcessVars(mSelectedResponse());
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    used.erase(std::remove_if(used.begin(), used.end(),
                              [this](INT4 j) {
                                  return j < 0 ||
                                         static_cast<std::size_t>(j) >= m_design.processVariables.size() ||
                                         j >= 7;
                              }),
               used.end());
    CmMixPlotSettingsDlg page(m_design, m_plot, used);
    page.helpContext = 1582;
    page.mDoModal(hwnd);
}

void CmTracePlotDlg::mUpdateModelUnits() {
    const host::WindowId d = hwnd;
    const INT4 response = mSelectedResponse();
    if (response != 0 && m_responses.hasInverse && m_responses.hasInverse(response)) {
        mixturePlotEnable(d, kMPFitPseudo, false);
        host::setCheck(d, kMPFitProportions, true);
        host::setCheck(d, kMPFitPseudo, false);
        return;
    }
    mixturePlotEnable(d, kMPFitPseudo, true);
    host::setCheck(d, kMPFitProportions, m_plot.settings.refitUnits != 4);
    host::setCheck(d, kMPFitPseudo, m_plot.settings.refitUnits == 4);
}

void CmTracePlotDlg::mUpdateReferenceFields() {
    mixturePlotEnable(hwnd, kMPRowField, host::isChecked(hwnd, kMPRowId));
    mixturePlotEnable(hwnd, kMPCoordinatesField, host::isChecked(hwnd, kMPCoordinates));
}

void CmTracePlotDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (closing)
        return;
    if (id == kMPCentroid || id == kMPRowId || id == kMPCoordinates) {
        mUpdateReferenceFields();
    } else if (id == kMPResponse) {
        mUpdateModelUnits();
        mUpdateSettingsButton();
    } else if ((id == kMPCurves || id == kMPSettings || id == kMPOptions) &&
               (static_cast<uint32_t>(wParam >> 16) != host::BN_CLICKED || !mOnOK())) {
        // A page opens only on what the dialog itself accepts (the response, the reference).
        return;
    } else if (id == kMPSettings) {
        mShowSettings();
    } else if (id == kMPCurves) {
        // The Curves page: solid or different line types, black or different colours.
        class CurvesPage : public CmModalDialog {
        public:
            explicit CurvesPage(MixturePlotSettings& s) : m_s(s) {
                templateName = "MixPlotTraceCurves";
                caption = "Response Trace Plot - Curves";
                helpContext = 1581;
            }

        protected:
            bool mOnInitDialog() override {
                mixturePlotRadio(hwnd, kMPSolid, "Make all lines &solid");
                mixturePlotRadio(hwnd, kMPTypes, "Use different &types");
                label(hwnd, "Line Colors");
                mixturePlotRadio(hwnd, kMPBlack, "Make all lines &black");
                mixturePlotRadio(hwnd, kMPColors, "Use different &colors");
                mixturePlotButtons(hwnd);
                host::setCheck(hwnd, m_s.oneLineType ? kMPSolid : kMPTypes, true);
                host::setCheck(hwnd, m_s.oneColor ? kMPBlack : kMPColors, true);
                return true;
            }
            void mOnCommand(host::WPARAM, host::LPARAM) override {}
            bool mOnOK() override {
                m_s.oneLineType = host::isChecked(hwnd, kMPSolid);
                m_s.oneColor = host::isChecked(hwnd, kMPBlack);
                return true;
            }
            void mResetDefaults() override {
                host::setCheck(hwnd, kMPTypes, true);
                host::setCheck(hwnd, kMPSolid, false);
                host::setCheck(hwnd, kMPColors, true);
                host::setCheck(hwnd, kMPBlack, false);
            }

        private:
            MixturePlotSettings& m_s;
        };
        CurvesPage page(m_plot.settings);
        page.mDoModal(hwnd);
    } else if (id == kMPOptions) {
        // The axis scaling and title: the options page of the other designs' plots, on a copy.
        SurfacePlotSettings copy = mCopyMixPlotToContourPlot(m_plot.settings, 12);
        CmPlotOptionsDlg page(copy);
        page.helpContext = 1583;
        if (page.mDoModal(hwnd))
            mCopyContourPlotToMixPlot(copy, m_plot.settings);
    }
}

bool CmTracePlotDlg::mCheckCoordinates(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> values;
    std::string token;
    while (in >> token) {
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        if (end == token.c_str() || *end != '\0' || !std::isfinite(v))
            return mDialogMessageFail(MSG_MIX_NOT_NUMERIC, {token});
        values.push_back(v);
    }
    const auto n = static_cast<INT4>(m_design.factors.size());
    if (static_cast<INT4>(values.size()) != n)
        return mDialogMessageFail(MSG_MIX_COORDINATE_COUNT, {n});
    double sum = 0;
    for (INT4 i = 0; i < n; ++i) {
        const CmDesignFactor& f = m_design.factors[static_cast<std::size_t>(i)];
        const double low = mMixtureValueInUnits(m_design, f.low, i);
        const double high = mMixtureValueInUnits(m_design, f.high, i);
        const double v = values[static_cast<std::size_t>(i)];
        if (v < low - kEpsilon || v > high + kEpsilon)
            return mDialogMessageFail(MSG_MIX_COORDINATE_RANGE, {fixed(low), fixed(high)});
        sum += v;
    }
    const double total = unitsTotal(m_design);
    if (std::fabs(sum - total) > kEpsilon)
        return mDialogMessageFail(MSG_MIX_COORDINATE_SUM, {fixed(total)});
    return true;
}

bool CmTracePlotDlg::mOnOK() {
    const host::WindowId d = hwnd;
    MixturePlotSettings& s = m_plot.settings;
    s.response = mSelectedResponse();
    if (s.response == 0)
        return mDialogMessageFail(MSG_MIX_NO_MODEL);
    if (m_design.displayUnits == 4 && m_responses.hasInverse && m_responses.hasInverse(s.response))
        return mDialogMessageFail(MSG_MIX_PSEUDO_INVERSE);
    s.traceDirection = host::isChecked(d, kMPCox) ? 0 : 1;
    s.refitUnits = host::isChecked(d, kMPFitProportions) ? 3 : 4;
    INT4 kind = 0;
    std::string reference;
    if (host::isChecked(d, kMPRowId)) {
        kind = 1;
        reference = CmDlgEdit(d, kMPRowField).mText();
        char* end = nullptr;
        const long row = std::strtol(reference.c_str(), &end, 10);
        if (reference.empty() || *end != '\0' || row < 0)
            return mDialogMessageFail(MSG_MIX_ROW_ID_INTEGER);
        const INT4 runs = m_responses.runs > 0 ? m_responses.runs : mGetDesignRunCount(m_design);
        if (row == 0 || row > runs)
            return mDialogMessageFail(MSG_MIX_ROW_ID, {1, runs});
    } else if (host::isChecked(d, kMPCoordinates)) {
        kind = 2;
        reference = CmDlgEdit(d, kMPCoordinatesField).mText();
        if (!mCheckCoordinates(reference))
            return false;
    }
    if (reference.size() > 79)
        reference.resize(79);
    m_plot.referenceKind = kind;
    s.reference = kind != 0;
    s.referenceText = reference;
    return true;
}

void CmTracePlotDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    MixPlotRecord fresh;
    fresh.settings.kind = 2;
    mApplyTraceDefaults(m_design, m_responses.analysedInPseudo, fresh);
    m_plot = fresh;
    host::setCheck(d, kMPCox, true);
    host::setCheck(d, kMPPiepel, false);
    host::setCheck(d, kMPCentroid, true);
    host::setCheck(d, kMPRowId, false);
    host::setCheck(d, kMPCoordinates, false);
    CmDlgEdit(d, kMPRowField).mSetText("");
    CmDlgEdit(d, kMPCoordinatesField).mSetText("");
    mUpdateReferenceFields();
    host::listSetSelection(d, kMPResponse, 0);
    host::setFocus(host::childById(d, kMPResponse));
    mUpdateModelUnits();
    mUpdateSettingsButton();
}

// ---- The hold settings page ----

CmMixPlotSettingsDlg::CmMixPlotSettingsDlg(const CmDesignBlock& design, MixPlotRecord& plot,
                                           std::vector<INT4> processVars)
    : m_design(design), m_plot(plot), m_processVars(std::move(processVars)) {
    const INT4 kind = plot.settings.kind;
    templateName = kind == 2   ? "MixPlotTraceSettings"
                   : kind == 3 ? "MixPlotSimpSettings"
                               : "MixPlotContSurfSettings";
    caption = kind == 2   ? "Response Trace Plot - Settings"
              : kind == 3 ? "Simplex Design Plot - Settings"
              : kind == 1 ? "Contour/Surface (Wireframe) Plots - Surface - Settings"
              : kind == 4 ? "Overlaid Contour Plot - Settings"
                          : "Contour/Surface (Wireframe) Plots - Contour - Settings";
    helpContext = 1565;
    m_totals = m_design.mixtureTotals;
    std::sort(m_totals.begin(), m_totals.end());
    m_totals.erase(std::unique(m_totals.begin(), m_totals.end()), m_totals.end());
}

// The simplex design plot holds what it includes; the other plots hold the process variables
// their models use and the amount of a design with several totals.
bool CmMixPlotSettingsDlg::mProcessApplies() const {
    if (m_plot.settings.kind == 3 && m_plot.settings.processInPlot == 0)
        return false;
    return !m_processVars.empty() && !allLevels;
}

bool CmMixPlotSettingsDlg::mAmountApplies() const {
    if (m_plot.settings.kind == 3)
        return m_plot.settings.amountInPlot && !m_totals.empty() && !allAmounts;
    return m_totals.size() > 1 && !allAmounts;
}

bool CmMixPlotSettingsDlg::mHasTextProcessVar() const {
    for (const CmDesignFactor& f : m_design.processVariables)
        if (f.text)
            return true;
    return false;
}

namespace {

// Values printed with the one format that shows each of them, leading blanks removed.
std::vector<std::string> commonTexts(const std::vector<double>& values) {
    std::string format;
    mGetCommonFormatString(values.data(), static_cast<INT4>(values.size()), format);
    std::vector<std::string> texts;
    for (double v : values) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, format.c_str(), v);
        texts.push_back(mTrimmed(buffer, " \t"));
    }
    return texts;
}

// The coded setting of a hold choice: 0 middle, 1 high, 2 low.
double codedSetting(INT4 choice) {
    return choice == 1 ? 1.0 : choice == 0 ? 0.0 : -1.0;
}

// A hold choice's radio and its code in the record (2 low, 0 middle, 1 high).
struct HoldRadio {
    uint32_t id;
    INT4 code;
    const char* text;
};

const std::vector<HoldRadio> kComponentRadios = {{kMPComponentLower, 2, "Lo&wer bound setting"},
                                                 {kMPComponentMiddle, 0, "Mi&ddle setting"},
                                                 {kMPComponentUpper, 1, "&Upper bound setting"}};
const std::vector<HoldRadio> kSimplexComponentRadios = {{kMPSimplexLower, 2, "Lo&wer bound setting"},
                                                        {kMPSimplexUpper, 1, "&Upper bound setting"}};
const std::vector<HoldRadio> kProcessRadios = {{kMPProcessLow, 2, "&Low setting"},
                                               {kMPProcessMiddle, 0, "&Middle setting"},
                                               {kMPProcessHigh, 1, "&High setting"}};
const std::vector<HoldRadio> kSimplexProcessRadios = {{kMPSimplexLow, 2, "&Low setting"},
                                                      {kMPSimplexHigh, 1, "&High setting"}};

// The code of the checked radio; 2 when none is.
INT4 checkedCode(host::WindowId d, const std::vector<HoldRadio>& radios) {
    for (const HoldRadio& r : radios)
        if (host::isChecked(d, r.id))
            return r.code;
    return 2;
}

void checkCode(host::WindowId d, const std::vector<HoldRadio>& radios, INT4 code) {
    for (const HoldRadio& r : radios)
        host::setCheck(d, r.id, r.code == code);
}

// The code of a radio among them; -1 when it is none of them.
INT4 codeOf(const std::vector<HoldRadio>& radios, uint32_t id) {
    for (const HoldRadio& r : radios)
        if (r.id == id)
            return r.code;
    return -1;
}

} // namespace

// The components are held unless the plot is the one triplet of a three-component design (every
// component is on the axes) or a trace (every component moves along the traces).
bool CmMixPlotSettingsDlg::mComponentApplies() const {
    const MixturePlotSettings& s = m_plot.settings;
    return s.kind != 2 && !m_design.factors.empty() && !(m_design.factors.size() == 3 && s.singleTriplet);
}

std::vector<double> CmMixPlotSettingsDlg::mComponentChoice(INT4 choice) const {
    std::vector<double> amounts;
    for (std::size_t i = 0; i < m_design.factors.size() && i < 50; ++i) {
        const CmDesignFactor& f = m_design.factors[i];
        if (!componentMode)
            amounts.push_back(i < firstRow.size() ? firstRow[i] : f.low);
        else
            amounts.push_back(choice == 1 ? f.high : choice == 0 ? (f.low + f.high) / 2 : f.low);
    }
    return amounts;
}

void CmMixPlotSettingsDlg::mShowComponentSettings(const std::vector<double>& amounts) {
    std::vector<double> values;
    for (std::size_t i = 0; i < amounts.size(); ++i)
        values.push_back(mMixtureValueInUnits(m_design, amounts[i], static_cast<INT4>(i)));
    const std::vector<std::string> texts = commonTexts(values);
    for (std::size_t i = 0; i < texts.size(); ++i)
        m_componentTable.mSetCell(kMPSettingColumn, static_cast<INT4>(i), texts[i]);
    m_componentTable.mControl().mInvalidate();
}

// Every component's setting, in the design's units, must be a number between the component's
// bounds; over process variables they must sum to the total. The settings go back in amounts.
bool CmMixPlotSettingsDlg::mReadComponentSettings(std::vector<double>& amounts) {
    double sum = 0;
    for (std::size_t i = 0; i < m_design.factors.size() && i < 50; ++i) {
        const auto c = static_cast<INT4>(i);
        const std::string text = m_componentTable.mCell(kMPSettingColumn, c);
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(v)) {
            mDialogMessageFail(MSG_MIX_COMPONENT_SETTING_NUMERIC);
            m_componentTable.mFocusCell(kMPSettingColumn, c);
            return false;
        }
        const CmDesignFactor& f = m_design.factors[i];
        const double low = mMixtureValueInUnits(m_design, f.low, c);
        const double high = mMixtureValueInUnits(m_design, f.high, c);
        if (v < low - kEpsilon || v > high + kEpsilon) {
            mDialogMessageFail(MSG_MIX_COMPONENT_SETTING_RANGE, {fixed(low), fixed(high)});
            m_componentTable.mFocusCell(kMPSettingColumn, c);
            return false;
        }
        // The units are a linear function of the amount.
        const double atZero = mMixtureValueInUnits(m_design, 0.0, c);
        const double slope = mMixtureValueInUnits(m_design, 1.0, c) - atZero;
        amounts.push_back(slope != 0.0 ? (v - atZero) / slope : v);
        sum += v;
    }
    const double total = unitsTotal(m_design);
    if (!componentMode && std::fabs(sum - total) > kEpsilon) {
        mDialogMessageFail(MSG_MIX_COMPONENT_SETTING_SUM, {fixed(total)});
        m_componentTable.mFocusCell(kMPSettingColumn, 0);
        return false;
    }
    return true;
}

// Each shown process variable's coded setting into its row: a two-way one (every one of the simplex
// design plot, a text one) -1 or 1, the others one common format.
void CmMixPlotSettingsDlg::mShowProcessSettings(const std::vector<double>& coded) {
    const std::vector<std::string> texts = commonTexts(coded);
    for (std::size_t k = 0; k < m_processVars.size(); ++k) {
        const bool choice = m_plot.settings.kind == 3 ||
                            m_design.processVariables[static_cast<std::size_t>(m_processVars[k])].text;
        m_processTable.mSetCell(kMPSettingColumn, static_cast<INT4>(k),
                                choice ? (coded[k] > 0 ? "1" : "-1") : texts[k]);
    }
    m_processTable.mControl().mInvalidate();
}

bool CmMixPlotSettingsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    MixturePlotSettings& s = m_plot.settings;
    s.processHolds.resize(std::max<std::size_t>(s.processHolds.size(), 7), 0.0);
    s.componentHolds.resize(std::max<std::size_t>(s.componentHolds.size(), 50), 0.0);
    const bool components = mComponentApplies();
    const std::vector<HoldRadio>& componentRadios = s.kind == 3 ? kSimplexComponentRadios : kComponentRadios;
    const std::vector<HoldRadio>& processRadios = s.kind == 3 ? kSimplexProcessRadios : kProcessRadios;
    if (s.kind != 2) {
        host::addControl(d, host::ControlKind::Static, kMPHoldComponentLabel, "Hold components at:");
        for (const HoldRadio& r : componentRadios)
            mixturePlotRadio(d, r.id, r.text);
        // One row per component; without held components three empty rows that take no input.
        const std::size_t rows = components ? std::min<std::size_t>(m_design.factors.size(), 50) : 3;
        m_componentTable.mCreate(d, kMPComponentTable,
                                 {{mTableLabelText(7358, "Component"), 96, true, 2},
                                  {mTableLabelText(7360, "Name"), 120, true, 31},
                                  {mTableLabelText(7361, "Setting"), 110, !components, 15}},
                                 static_cast<INT4>(rows), 4);
        for (std::size_t i = 0; components && i < rows; ++i) {
            m_componentTable.mSetCell(0, static_cast<INT4>(i),
                                      mTrimmed(mGetFactorLetter(static_cast<INT4>(i), true), " \t"));
            m_componentTable.mSetCell(1, static_cast<INT4>(i), mTrimmed(m_design.factors[i].name, " \t"));
        }
        mixturePlotEnable(d, kMPComponentTable, components);
        const INT4 choice = m_plot.componentHoldChoice;
        if (choice < 0 || choice > 2)
            mAssert("false", "CmMixPlotSettingsDlg", 0);
        checkCode(d, componentRadios, choice);
        mixturePlotEnable(d, kMPHoldComponentLabel, components);
        for (const HoldRadio& r : componentRadios)
            mixturePlotEnable(d, r.id, components && componentMode);
        if (components)
            mShowComponentSettings(std::vector<double>(
                s.componentHolds.begin(),
                s.componentHolds.begin() +
                    static_cast<std::ptrdiff_t>(std::min<std::size_t>(m_design.factors.size(), 50))));
    }
    host::addControl(d, host::ControlKind::Static, kMPHoldProcessLabel, "Hold process variables at:");
    for (const HoldRadio& r : processRadios)
        mixturePlotRadio(d, r.id, r.text);
    // One row per process variable shown; without any, three empty rows that take no input.
    const bool process = mProcessApplies();
    const std::size_t rows = process ? m_processVars.size() : 3;
    m_processTable.mCreate(d, kMPProcessTable,
                           {{mTableLabelText(7627, "Process Var."), 96, true, 2},
                            {mTableLabelText(7360, "Name"), 120, true, 31},
                            {mTableLabelText(7361, "Setting"), 110, !process, 15}},
                           static_cast<INT4>(rows), 4);
    for (std::size_t k = 0; process && k < rows; ++k) {
        const auto j = static_cast<std::size_t>(m_processVars[k]);
        const CmDesignFactor& f = m_design.processVariables[j];
        const auto row = static_cast<INT4>(k);
        m_processTable.mSetCell(0, row, "X" + std::to_string(j + 1));
        m_processTable.mSetCell(1, row, mTrimmed(f.name, " \t"));
        // A two-way setting (a text process variable, every one of the simplex design plot) is
        // chosen from a drop-down cell of -1 and 1.
        if (f.text || s.kind == 3) {
            m_processTable.mControl().mSetComboboxChoice(kMPSettingColumn, row, "-1\n1");
            m_processTable.mControl().mSetCellStyle(kMPSettingColumn, row, TCS_DROPLIST);
        }
    }
    mixturePlotEnable(d, kMPProcessTable, process);
    host::addControl(d, host::ControlKind::Static, kMPHoldAmountLabel, "Hold mixture &amount at:");
    list(d, kMPAmountHold);
    mixturePlotButtons(d);
    // Choices: 2 low, 0 middle, 1 high; without a middle for text process variables.
    const bool text = mHasTextProcessVar();
    INT4 choice = m_plot.processHoldChoice;
    if (choice < 0 || choice > 2)
        mAssert("false", "CmMixPlotSettingsDlg", 0);
    if ((text || s.kind == 3) && choice == 0)
        choice = 2;
    checkCode(d, processRadios, choice);
    mixturePlotEnable(d, kMPHoldProcessLabel, process);
    for (const HoldRadio& r : processRadios)
        mixturePlotEnable(d, r.id, process && !(text && r.code == 0));
    if (process) {
        std::vector<double> coded;
        for (INT4 j : m_processVars)
            coded.push_back(s.processHolds[static_cast<std::size_t>(j)]);
        mShowProcessSettings(coded);
    }
    // The amount: the mean of the distinct totals, then each total (the simplex plot: the totals).
    std::vector<double> items;
    if (s.kind != 3) {
        double sum = 0;
        for (double t : m_totals)
            sum += t;
        items.push_back(m_totals.empty() ? 1.0 : sum / static_cast<double>(m_totals.size()));
    }
    items.insert(items.end(), m_totals.begin(), m_totals.end());
    int selected = -1;
    const std::vector<std::string> texts = commonTexts(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        host::listAddString(d, kMPAmountHold, texts[i]);
        if (selected < 0 && std::fabs(items[i] - s.amountHold) <= kEpsilon)
            selected = static_cast<int>(i);
    }
    host::listSetSelection(d, kMPAmountHold, std::max(selected, 0));
    const bool amount = mAmountApplies();
    mixturePlotEnable(d, kMPHoldAmountLabel, amount);
    mixturePlotEnable(d, kMPAmountHold, amount);
    if (components) {
        m_componentTable.mFocusCell(kMPSettingColumn, 0);
        return false;
    }
    if (process) {
        m_processTable.mFocusCell(kMPSettingColumn, 0);
        return false;
    }
    return true;
}

void CmMixPlotSettingsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (closing)
        return;
    const bool simplex = m_plot.settings.kind == 3;
    if (const INT4 code = codeOf(simplex ? kSimplexComponentRadios : kComponentRadios, id); code >= 0) {
        if (mComponentApplies())
            mShowComponentSettings(mComponentChoice(code));
        commandResult = true;
        return;
    }
    const INT4 choice = codeOf(simplex ? kSimplexProcessRadios : kProcessRadios, id);
    if (choice < 0)
        return;
    if (mProcessApplies())
        mShowProcessSettings(std::vector<double>(m_processVars.size(), codedSetting(choice)));
    commandResult = true;
}

bool CmMixPlotSettingsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    MixturePlotSettings& s = m_plot.settings;
    std::vector<double> amounts;
    if (mComponentApplies() && !mReadComponentSettings(amounts))
        return false;
    std::vector<double> coded;
    if (mProcessApplies()) {
        // Every row is checked before anything is kept.
        for (std::size_t k = 0; k < m_processVars.size(); ++k) {
            const auto row = static_cast<INT4>(k);
            const std::string text = m_processTable.mCell(kMPSettingColumn, row);
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(v)) {
                mDialogMessageFail(MSG_MIX_SETTING_NUMERIC);
                m_processTable.mFocusCell(kMPSettingColumn, row);
                return false;
            }
            // The simplex design plot holds at either end only, and a text process variable has
            // no setting but its two levels.
            const bool twoWay =
                s.kind == 3 || m_design.processVariables[static_cast<std::size_t>(m_processVars[k])].text;
            if (twoWay && v != -1.0 && v != 1.0) {
                mDialogMessageFail(MSG_MIX_PV_SETTING_TWO_WAY);
                m_processTable.mFocusCell(kMPSettingColumn, row);
                return false;
            }
            if (v < -1.0 - kEpsilon || v > 1.0 + kEpsilon) {
                mDialogMessageFail(MSG_MIX_PV_SETTING_RANGE);
                m_processTable.mFocusCell(kMPSettingColumn, row);
                return false;
            }
            coded.push_back(v);
        }
    }
    const bool simplex = s.kind == 3;
    if (mComponentApplies() || m_reset)
        m_plot.componentHoldChoice = checkedCode(d, simplex ? kSimplexComponentRadios : kComponentRadios);
    s.componentHolds.resize(std::max<std::size_t>(s.componentHolds.size(), 50), 0.0);
    for (std::size_t i = 0; i < amounts.size(); ++i)
        s.componentHolds[i] = amounts[i];
    if (mProcessApplies() || m_reset)
        m_plot.processHoldChoice = checkedCode(d, simplex ? kSimplexProcessRadios : kProcessRadios);
    s.processHolds.resize(std::max<std::size_t>(s.processHolds.size(), 7), 0.0);
    for (std::size_t k = 0; k < coded.size(); ++k)
        s.processHolds[static_cast<std::size_t>(m_processVars[k])] = coded[k];
    // Item 0 is the mean of the totals, item k the k-th total; the simplex plot's items are the
    // totals alone.
    const int item = host::listSelection(d, kMPAmountHold);
    if (simplex) {
        if (item >= 0 && static_cast<std::size_t>(item) < m_totals.size())
            s.amountHold = m_totals[static_cast<std::size_t>(item)];
        else if (!m_totals.empty())
            s.amountHold = m_totals.front();
    } else if (item > 0 && static_cast<std::size_t>(item) <= m_totals.size())
        s.amountHold = m_totals[static_cast<std::size_t>(item - 1)];
    else if (!m_totals.empty())
        s.amountHold = meanTotal(m_design);
    return true;
}

void CmMixPlotSettingsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    m_reset = true;
    const bool simplex = m_plot.settings.kind == 3;
    if (m_plot.settings.kind != 2)
        checkCode(d, simplex ? kSimplexComponentRadios : kComponentRadios, 2);
    if (mComponentApplies())
        mShowComponentSettings(mComponentChoice(2));
    checkCode(d, simplex ? kSimplexProcessRadios : kProcessRadios, 2);
    if (mProcessApplies()) {
        mShowProcessSettings(std::vector<double>(m_processVars.size(), -1.0));
        m_processTable.mFocusCell(kMPSettingColumn, 0);
    }
    if (mComponentApplies())
        m_componentTable.mFocusCell(kMPSettingColumn, 0);
    if (m_totals.size() > 1)
        host::listSetSelection(d, kMPAmountHold, 0);
}

// ---- The options page ----

CmMixPlotOptionsDlg::CmMixPlotOptionsDlg(const CmDesignBlock& design, MixPlotRecord& plot, bool minimumsApply)
    : m_design(design), m_plot(plot), m_minimumsApply(minimumsApply) {
    const INT4 kind = plot.settings.kind;
    templateName = kind == 1 || kind == 4 ? "MixPlotSurfOpts" : "MixPlotContOpts";
    caption = kind == 3   ? "Simplex Design Plot - Options"
              : kind == 4 ? "Overlaid Contour Plot - Options"
              : kind == 1 ? "Contour/Surface (Wireframe) Plots - Surface - Options"
                          : "Contour/Surface (Wireframe) Plots - Contour - Options";
    helpContext = 1567;
}

namespace {

struct Axis {
    const char* title;
    uint32_t lower, specify, field;
    const char* lowerText;
    const char* specifyText;
};

const Axis kAxes[3] = {
    {"X-Axis Minimum", kMPXLower, kMPXSpecify, kMPXMinimum, "&Use lower bound", "&Specify:"},
    {"Y-Axis Minimum", kMPYLower, kMPYSpecify, kMPYMinimum, "Use lo&wer bound", "S&pecify:"},
    {"Z-Axis Minimum", kMPZLower, kMPZSpecify, kMPZMinimum, "Use lower &bound", "Spe&cify:"},
};

const double kIntervals[5] = {0.05, 0.10, 0.20, 0.25, 0.50};

} // namespace

bool CmMixPlotOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const INT4 kind = m_plot.settings.kind;
    for (const Axis& a : kAxes) {
        label(d, a.title);
        mixturePlotRadio(d, a.lower, a.lowerText);
        mixturePlotRadio(d, a.specify, a.specifyText);
        host::addControl(d, host::ControlKind::Edit, a.field, "");
    }
    if (kind == 0 || kind == 3) {
        label(d, "Grid Lines");
        mixturePlotRadio(d, kMPGrid, "At &intervals");
        mixturePlotRadio(d, kMPNoGrid, "&None");
        list(d, kMPInterval);
        for (double v : kIntervals) {
            char text[16];
            std::snprintf(text, sizeof text, "%4.2f", v);
            host::listAddString(d, kMPInterval, text);
        }
    }
    if (kind == 0) {
        label(d, "Design Points");
        mixturePlotRadio(d, kMPPointsShown, "Disp&layed on the plot");
        mixturePlotRadio(d, kMPPointsHidden, "Not displa&yed on the plot");
    }
    label(d, "&Title:");
    host::addControl(d, host::ControlKind::Edit, kMPTitle, "");
    mixturePlotButtons(d);
    mShow(m_plot.settings);
    return true;
}

void CmMixPlotOptionsDlg::mShow(const MixturePlotSettings& s) {
    const host::WindowId d = hwnd;
    for (int a = 0; a < 3; ++a) {
        const Axis& axis = kAxes[a];
        for (uint32_t id : {axis.lower, axis.specify, axis.field})
            mixturePlotEnable(d, id, m_minimumsApply);
        const bool given = m_minimumsApply && s.hasMin[a];
        host::setCheck(d, axis.specify, given);
        host::setCheck(d, axis.lower, !given);
        CmDlgEdit(d, axis.field).mSetText(given ? shortest(s.min[a]) : "");
        mixturePlotEnable(d, axis.field, given);
    }
    if (host::childById(d, kMPGrid) != 0) {
        host::setCheck(d, kMPGrid, s.hasGrid);
        host::setCheck(d, kMPNoGrid, !s.hasGrid);
        int item = 1;
        for (int i = 0; i < 5; ++i)
            if (std::fabs(kIntervals[i] - s.grid) < 1e-9)
                item = i;
        host::listSetSelection(d, kMPInterval, item);
        mixturePlotEnable(d, kMPInterval, s.hasGrid);
    }
    if (host::childById(d, kMPPointsShown) != 0) {
        host::setCheck(d, kMPPointsShown, s.points);
        host::setCheck(d, kMPPointsHidden, !s.points);
    }
    CmDlgEdit(d, kMPTitle).mSetText(s.title);
}

void CmMixPlotOptionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (closing)
        return;
    for (const Axis& a : kAxes)
        if (id == a.lower || id == a.specify)
            mixturePlotEnable(hwnd, a.field, host::isChecked(hwnd, a.specify));
    if (id == kMPGrid || id == kMPNoGrid)
        mixturePlotEnable(hwnd, kMPInterval, host::isChecked(hwnd, kMPGrid));
}

bool CmMixPlotOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    MixturePlotSettings s = m_plot.settings;
    const double total = unitsTotal(m_design);
    double sum = 0;
    const UINT4 messages[3] = {MSG_MIX_X_MINIMUM, MSG_MIX_Y_MINIMUM, MSG_MIX_Z_MINIMUM};
    for (int a = 0; a < 3; ++a) {
        s.hasMin[a] = false;
        if (!m_minimumsApply || !host::isChecked(d, kAxes[a].specify) ||
            CmDlgEdit(d, kAxes[a].field).mText().empty())
            continue;
        double v = 0;
        if (!CmDlgEdit(d, kAxes[a].field).mGetNumber(v))
            return false;
        if (v < -kEpsilon || v >= total - kEpsilon)
            return mDialogMessageFail(messages[a], {fixed(total)});
        s.hasMin[a] = true;
        s.min[a] = v;
        sum += v;
    }
    if (sum + kEpsilon >= total)
        return mDialogMessageFail(MSG_MIX_MINIMUM_SUM, {fixed(total)});
    if (host::childById(d, kMPGrid) != 0) {
        s.hasGrid = host::isChecked(d, kMPGrid);
        const int item = host::listSelection(d, kMPInterval);
        if (item >= 0 && item < 5)
            s.grid = kIntervals[item];
    }
    if (host::childById(d, kMPPointsShown) != 0)
        s.points = host::isChecked(d, kMPPointsShown);
    s.title = CmDlgEdit(d, kMPTitle).mText().substr(0, 511);
    m_plot.settings = s;
    return true;
}

void CmMixPlotOptionsDlg::mResetDefaults() {
    MixturePlotSettings s = m_plot.settings;
    for (int a = 0; a < 3; ++a)
        s.hasMin[a] = false;
    s.hasGrid = true;
    s.grid = 0.10;
    s.points = true;
    s.title.clear();
    mShow(s);
}

// ---- The overlaid contour plot's options over process variables ----

CmMixOverlaidOptionsDlg::CmMixOverlaidOptionsDlg(MixPlotRecord& plot) : m_plot(plot) {
    templateName = "MixOverlaidPlotOptions";
    caption = "Overlaid Contour Plot - Options";
}

void CmMixOverlaidOptionsDlg::mEnableFields() {
    const host::WindowId d = hwnd;
    const bool x = host::isChecked(d, kPPXDefine), y = host::isChecked(d, kPPYDefine);
    for (uint32_t id : {kPPXMin, kPPXMax, kPPXMinLabel, kPPXMaxLabel})
        mixturePlotEnable(d, id, x);
    for (uint32_t id : {kPPYMin, kPPYMax, kPPYMinLabel, kPPYMaxLabel})
        mixturePlotEnable(d, id, y);
}

bool CmMixOverlaidOptionsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const MixturePlotSettings& s = m_plot.settings;
    label(d, "X-Axis Scaling");
    mixturePlotRadio(d, kPPXDefault, "U&se defaults");
    mixturePlotRadio(d, kPPXDefine, "&Define values");
    host::addControl(d, host::ControlKind::Static, kPPXMinLabel, "Mi&nimum:");
    host::addControl(d, host::ControlKind::Edit, kPPXMin, "");
    host::addControl(d, host::ControlKind::Static, kPPXMaxLabel, "&Maximum:");
    host::addControl(d, host::ControlKind::Edit, kPPXMax, "");
    label(d, "Y-Axis Scaling");
    mixturePlotRadio(d, kPPYDefault, "Use de&faults");
    mixturePlotRadio(d, kPPYDefine, "Define &values");
    host::addControl(d, host::ControlKind::Static, kPPYMinLabel, "Minim&um:");
    host::addControl(d, host::ControlKind::Edit, kPPYMin, "");
    host::addControl(d, host::ControlKind::Static, kPPYMaxLabel, "Ma&ximum:");
    host::addControl(d, host::ControlKind::Edit, kPPYMax, "");
    label(d, "&Title:");
    host::addControl(d, host::ControlKind::Edit, kPPTitle, "");
    mixturePlotButtons(d);
    const uint32_t fields[2][2] = {{kPPXMin, kPPXMax}, {kPPYMin, kPPYMax}};
    for (int a = 0; a < 2; ++a) {
        const bool given = s.hasMin[a] || s.hasMax[a];
        host::setCheck(d, a == 0 ? kPPXDefine : kPPYDefine, given);
        host::setCheck(d, a == 0 ? kPPXDefault : kPPYDefault, !given);
        CmDlgEdit(d, fields[a][0]).mSetText(s.hasMin[a] ? shortest(s.min[a]) : "");
        CmDlgEdit(d, fields[a][1]).mSetText(s.hasMax[a] ? shortest(s.max[a]) : "");
    }
    CmDlgEdit(d, kPPTitle).mSetText(s.title.substr(0, 80));
    mEnableFields();
    return true;
}

void CmMixOverlaidOptionsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (closing || skipValidation)
        return;
    if (id >= kPPXDefault && id <= kPPYDefine) {
        mEnableFields();
        commandResult = true;
    }
}

bool CmMixOverlaidOptionsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    PlotAxisLimits scales[2];
    if (!mReadPlotAxisLimits(d, scales))
        return false;
    MixturePlotSettings& s = m_plot.settings;
    for (std::size_t a = 0; a < 2; ++a) {
        s.hasMin[a] = scales[a].hasLow;
        s.min[a] = scales[a].hasLow ? scales[a].low : 0.0;
        s.hasMax[a] = scales[a].hasHigh;
        s.max[a] = scales[a].hasHigh ? scales[a].high : 0.0;
    }
    s.title = CmDlgEdit(d, kPPTitle).mText().substr(0, 511);
    return true;
}

void CmMixOverlaidOptionsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    for (uint32_t id : {kPPXMin, kPPXMax, kPPYMin, kPPYMax, kPPTitle})
        CmDlgEdit(d, id).mSetText("");
    host::setCheck(d, kPPXDefine, false);
    host::setCheck(d, kPPYDefine, false);
    host::setCheck(d, kPPXDefault, true);
    host::setCheck(d, kPPYDefault, true);
    host::setFocus(host::childById(d, kPPXDefault));
    mEnableFields();
}

// ---- Contour/Surface (Wireframe) Plots ----

void mApplyContourSurfaceDefaults(const CmDesignBlock& design, bool pseudo, MixPlotRecord& plot) {
    MixturePlotSettings& s = plot.settings;
    s.refitUnits = pseudo ? 4 : 3;
    s.singleTriplet = design.factors.size() >= 3;
    s.singlePair = !s.singleTriplet;
    if (s.kind == 0) {
        s.hasGrid = true;
        s.grid = 0.1;
        s.points = true;
    } else {
        s.edgeColor = 1;
    }
    holdProcessVariablesLow(design, plot);
    holdComponentsLow(design, plot);
    s.amountHold = meanTotal(design);
    plot.defaultsApplied = true;
}

CmMixPlotDlg::CmMixPlotDlg(const CmDesignBlock& design, MixPlotRecord& contour, MixPlotRecord& surface,
                           TraceResponses responses)
    : m_design(design), m_contour(contour), m_surface(surface), m_responses(std::move(responses)) {
    templateName = "MixPlot";
    caption = "Contour/Surface (Wireframe) Plots";
    helpContext = 1560;
}

bool CmMixPlotDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    mixturePlotCheck(d, kMPContour, "&Contour plot");
    host::addControl(d, host::ControlKind::Button, kMPContourSetup, "Se&tup...");
    mixturePlotCheck(d, kMPSurface, "&Surface (wireframe) plot");
    host::addControl(d, host::ControlKind::Button, kMPSurfaceSetup, "Setu&p...");
    mixturePlotButtons(d);
    const bool usable = !m_responses.columns.empty() &&
                        (m_design.factors.size() > 2 ||
                         (m_design.factors.size() == 2 && m_design.processVariables.size() >= 2));
    mixturePlotEnable(d, kMPContour, usable);
    mixturePlotEnable(d, kMPSurface, usable);
    host::setCheck(d, kMPContour, usable && m_contour.chosen);
    host::setCheck(d, kMPSurface, usable && m_surface.chosen);
    mixturePlotEnable(d, kMPContourSetup, usable && m_contour.chosen);
    mixturePlotEnable(d, kMPSurfaceSetup, usable && m_surface.chosen);
    return true;
}

void CmMixPlotDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (closing)
        return;
    const host::WindowId d = hwnd;
    if (id == kMPContour)
        mixturePlotEnable(d, kMPContourSetup, host::isChecked(d, kMPContour));
    else if (id == kMPSurface)
        mixturePlotEnable(d, kMPSurfaceSetup, host::isChecked(d, kMPSurface));
    else if (id == kMPContourSetup || id == kMPSurfaceSetup) {
        MixPlotRecord& plot = id == kMPContourSetup ? m_contour : m_surface;
        plot.settings.kind = id == kMPContourSetup ? 0 : 1;
        CmMixPlotSetupDlg page(m_design, plot, m_responses);
        page.helpContext = id == kMPContourSetup ? 1561 : 1563;
        page.mDoModal(d);
    }
}

bool CmMixPlotDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const bool contour = host::isChecked(d, kMPContour), surface = host::isChecked(d, kMPSurface);
    if (contour && m_contour.settings.response == 0)
        return mDialogMessageFail(MSG_MIX_CONTOUR_NOT_SET_UP);
    if (surface && m_surface.settings.response == 0)
        return mDialogMessageFail(MSG_MIX_SURFACE_NOT_SET_UP);
    m_contour.chosen = m_contour.settings.chosen = contour;
    m_surface.chosen = m_surface.settings.chosen = surface;
    return true;
}

void CmMixPlotDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    for (uint32_t id : {kMPContour, kMPSurface})
        host::setCheck(d, id, false);
    mixturePlotEnable(d, kMPContourSetup, false);
    mixturePlotEnable(d, kMPSurfaceSetup, false);
    MixPlotRecord contour, surface;
    contour.settings.kind = 0;
    surface.settings.kind = 1;
    for (MixPlotRecord* r : {&contour, &surface}) {
        r->settings.axis[0] = r->settings.axis[1] = r->settings.axis[2] = 0;
        r->settings.fourth = 0;
        r->settings.plotUnits = 0;
        r->settings.edgeColor = r->settings.surfaceColor = 0;
    }
    m_contour = contour;
    m_surface = surface;
}

CmMixPlotSetupDlg::CmMixPlotSetupDlg(const CmDesignBlock& design, MixPlotRecord& plot,
                                     const TraceResponses& responses)
    : m_design(design), m_plot(plot), m_responses(responses), m_contour(plot.settings.kind == 0) {
    templateName = m_contour ? "MixPlotContour" : "MixPlotSurface";
    caption = m_contour ? "Contour/Surface (Wireframe) Plots - Contour"
                        : "Contour/Surface (Wireframe) Plots - Surface";
    helpContext = m_contour ? 1561 : 1563;
}

INT4 CmMixPlotSetupDlg::mSelectedResponse() const {
    const int at = host::listSelection(hwnd, kMPResponse);
    return at >= 0 && static_cast<std::size_t>(at) < m_responses.columns.size()
               ? m_responses.columns[static_cast<std::size_t>(at)]
               : 0;
}

bool CmMixPlotSetupDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Response:");
    list(d, kMPResponse);
    componentChoiceControls(d, m_design, m_contour);
    mixturePlotRadio(d, kMPPair, "Select a pair of numeric process &variables for a single plot");
    label(d, "X-&Axis:");
    list(d, kMPPairX);
    label(d, "Y-Ax&is:");
    list(d, kMPPairY);
    mixturePlotRadio(d, kMPAllPairs, "Generate plots &for all pairs of numeric process variables");
    label(d, "Model Fitted in");
    mixturePlotRadio(d, kMPFitProportions, "Propor&tions");
    mixturePlotRadio(d, kMPFitPseudo, "Pse&udocomponents");
    label(d, "Component Unit in Plot(s)");
    mixturePlotRadio(d, kMPAmount, "A&mount");
    mixturePlotRadio(d, kMPProportion, "Proportio&n");
    mixturePlotRadio(d, kMPPseudocomponent, "Pseu&docomponent");
    if (m_contour) {
        mixturePlotCheck(d, kMPAllLevels, "Plot all level com&binations");
        mixturePlotCheck(d, kMPAllAmounts, "Plot all mixtur&e amounts");
    }
    host::addControl(d, host::ControlKind::Button, kMPContourLevels,
                     m_contour ? "&Contours..." : "&Wireframe...");
    host::addControl(d, host::ControlKind::Button, kMPSettings, "&Settings...");
    host::addControl(d, host::ControlKind::Button, kMPOptions, "O&ptions...");
    mixturePlotButtons(d);
    for (uint32_t id : kTriplet)
        fillComponents(d, id, m_design);
    if (m_contour && m_design.factors.size() > 3)
        for (uint32_t id : kFour)
            fillComponents(d, id, m_design);
    for (std::size_t j = 0; j < m_design.processVariables.size(); ++j)
        for (uint32_t id : {kMPPairX, kMPPairY})
            host::listAddString(d, id,
                                "X" + std::to_string(j + 1) + ":" +
                                    mTrimmed(m_design.processVariables[j].name, " \t"));
    for (INT4 c : m_responses.columns)
        host::listAddString(d, kMPResponse, m_responses.name(c).substr(0, 32));
    if (!m_plot.defaultsApplied) {
        mApplyContourSurfaceDefaults(m_design, m_responses.analysedInPseudo, m_plot);
        // Without the triplet plot the components are held at the first row's blend.
        if (!m_plot.settings.singleTriplet && m_responses.firstRow.size() >= m_design.factors.size())
            for (std::size_t i = 0; i < m_design.factors.size() && i < 50; ++i)
                m_plot.settings.componentHolds[i] = m_responses.firstRow[i];
    }
    mShow();
    m_componentHolds =
        host::isChecked(d, kMPTriplet) || host::isChecked(d, kMPMatrix) || host::isChecked(d, kMPAllTriplets);
    return true;
}

void CmMixPlotSetupDlg::mShow() {
    const host::WindowId d = hwnd;
    const MixturePlotSettings& s = m_plot.settings;
    int selected = 0;
    for (std::size_t i = 0; i < m_responses.columns.size(); ++i)
        if (m_responses.columns[i] == s.response)
            selected = static_cast<int>(i);
    host::listSetSelection(d, kMPResponse, selected);
    const std::size_t n = m_design.factors.size(), p = m_design.processVariables.size();
    mixturePlotEnable(d, kMPTriplet, n >= 3);
    mixturePlotEnable(d, kMPMatrix, n >= 4);
    mixturePlotEnable(d, kMPAllTriplets, n >= 4 && n <= 5);
    mixturePlotEnable(d, kMPPair, p >= 2);
    mixturePlotEnable(d, kMPAllPairs, p >= 3);
    const uint32_t choice = s.singleTriplet && n >= 3  ? kMPTriplet
                            : s.fourPlots && m_contour ? kMPMatrix
                            : s.allTriplets            ? kMPAllTriplets
                            : s.singlePair && p >= 2   ? kMPPair
                            : s.allPairs               ? kMPAllPairs
                            : n >= 3                   ? kMPTriplet
                                                       : kMPPair;
    for (uint32_t id : {kMPTriplet, kMPMatrix, kMPAllTriplets, kMPPair, kMPAllPairs})
        host::setCheck(d, id, id == choice);
    mSetRadioDependents();
    showAxisComponents(d, s, choice == kMPTriplet, choice == kMPMatrix);
    if (s.singlePair) {
        host::listSetSelection(d, kMPPairX, s.axis[0] > 0 ? s.axis[0] - 1 : 0);
        host::listSetSelection(d, kMPPairY, s.axis[1] > 0 ? s.axis[1] - 1 : 1);
    }
    const uint32_t units[3] = {kMPAmount, kMPProportion, kMPPseudocomponent};
    for (int u = 0; u < 3; ++u)
        host::setCheck(d, units[u], s.plotUnits == u);
    host::setCheck(d, kMPAllLevels, s.processForm);
    host::setCheck(d, kMPAllAmounts, s.amountForm);
    mUpdateFittedUnits();
    mUpdateSettingsButton();
}

// With three components a single triplet leaves nothing to hold but the process variables and
// the amount, which a plot of every level combination or every amount does not hold either.
void CmMixPlotSetupDlg::mUpdateSettingsButton() {
    const host::WindowId d = hwnd;
    bool on = true;
    if (m_design.factors.size() == 3) {
        const INT4 response = mSelectedResponse();
        on = response != 0 && m_responses.usesProcessOrAmount && m_responses.usesProcessOrAmount(response) &&
             !host::isChecked(d, kMPAllLevels) && !host::isChecked(d, kMPAllAmounts);
    }
    mixturePlotEnable(d, kMPSettings, on);
}

void CmMixPlotSetupDlg::mSwitchComponentHolds(MixturePlotSettings& s, bool components) {
    if (components == m_componentHolds)
        return;
    s.componentHolds.resize(std::max<std::size_t>(s.componentHolds.size(), 50), 0.0);
    for (std::size_t i = 0; i < m_design.factors.size() && i < 50; ++i)
        s.componentHolds[i] = components || i >= m_responses.firstRow.size() ? m_design.factors[i].low
                                                                             : m_responses.firstRow[i];
    m_componentHolds = components;
}

void CmMixPlotSetupDlg::mSetRadioDependents() {
    const host::WindowId d = hwnd;
    const bool triplet = host::isChecked(d, kMPTriplet), matrix = host::isChecked(d, kMPMatrix);
    const bool components = triplet || matrix || host::isChecked(d, kMPAllTriplets);
    for (uint32_t id : {kMPAmount, kMPProportion, kMPPseudocomponent})
        mixturePlotEnable(d, id, components);
    resetComponentLists(d, triplet, matrix);
    const bool pair = host::isChecked(d, kMPPair);
    mixturePlotEnable(d, kMPPairX, pair);
    mixturePlotEnable(d, kMPPairY, pair);
    host::listSetSelection(d, kMPPairX, 0);
    host::listSetSelection(d, kMPPairY, 1);
    const std::size_t p = m_design.processVariables.size();
    mixturePlotEnable(d, kMPAllLevels, triplet && p >= 1 && p <= 3);
    mixturePlotEnable(d, kMPAllAmounts, triplet && m_design.mixtureTotals.size() > 1);
    host::setCheck(d, kMPAllLevels, false);
    host::setCheck(d, kMPAllAmounts, false);
    mUpdateSettingsButton();
}

void CmMixPlotSetupDlg::mUpdateFittedUnits() {
    const host::WindowId d = hwnd;
    const INT4 response = mSelectedResponse();
    const bool inverse = response != 0 && m_responses.hasInverse && m_responses.hasInverse(response);
    mixturePlotEnable(d, kMPFitPseudo, !inverse);
    host::setCheck(d, kMPFitProportions, inverse || m_plot.settings.refitUnits != 4);
    host::setCheck(d, kMPFitPseudo, !inverse && m_plot.settings.refitUnits == 4);
}

void CmMixPlotSetupDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (closing)
        return;
    const host::WindowId d = hwnd;
    if (id == kMPTriplet || id == kMPMatrix || id == kMPAllTriplets || id == kMPPair || id == kMPAllPairs) {
        keepOneChoice(d, id, {kMPTriplet, kMPMatrix, kMPAllTriplets, kMPPair, kMPAllPairs});
        mSetRadioDependents();
    } else if (id == kMPResponse) {
        mUpdateFittedUnits();
        mUpdateSettingsButton();
    } else if (id == kMPAllLevels || id == kMPAllAmounts) {
        mUpdateSettingsButton();
    } else if (id == kMPSettings && static_cast<uint32_t>(wParam >> 16) == host::BN_CLICKED) {
        // The hold values belong to the axes now chosen; the page learns whether every component
        // is on the axes from the triplet radio.
        const bool components = host::isChecked(d, kMPTriplet) || host::isChecked(d, kMPMatrix) ||
                                host::isChecked(d, kMPAllTriplets);
        mSwitchComponentHolds(m_plot.settings, components);
        m_plot.settings.singleTriplet = host::isChecked(d, kMPTriplet);
        const INT4 response = mSelectedResponse();
        std::vector<INT4> used;
        if (m_responses.modelProcessVars && response != 0)
            used = m_responses.modelProcessVars(response);
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        used.erase(std::remove_if(used.begin(), used.end(),
                                  [this](INT4 j) {
                                      return j < 0 ||
                                             static_cast<std::size_t>(j) >=
                                                 m_design.processVariables.size() ||
                                             j >= 7;
                                  }),
                   used.end());
        CmMixPlotSettingsDlg page(m_design, m_plot, used);
        page.allLevels = host::isChecked(d, kMPAllLevels);
        page.allAmounts = host::isChecked(d, kMPAllAmounts);
        page.componentMode = m_componentHolds;
        page.firstRow = m_responses.firstRow;
        page.mDoModal(d);
    } else if ((id == kMPContourLevels || id == kMPOptions) &&
               (static_cast<uint32_t>(wParam >> 16) != host::BN_CLICKED || !mOnOK())) {
        // A page opens only on what the setup page accepts (the response, distinct axes).
        return;
    } else if (id == kMPContourLevels) {
        // The contour levels and line styles (the styles only for a single plot) of a contour
        // plot, the colours of a surface plot: the pages the other designs' plots use, on a copy.
        SurfacePlotSettings copy = mCopyMixPlotToContourPlot(m_plot.settings, m_contour ? 10 : 11);
        bool accepted = false;
        if (m_contour) {
            CmPlotContoursDlg page(copy);
            page.lineControls = !host::isChecked(d, kMPMatrix);
            page.helpContext = 1562;
            accepted = page.mDoModal(d);
        } else {
            CmPlotWireframeDlg page(copy);
            page.helpContext = 1564;
            accepted = page.mDoModal(d);
        }
        if (accepted)
            mCopyContourPlotToMixPlot(copy, m_plot.settings);
    } else if (id == kMPOptions) {
        const bool components = host::isChecked(d, kMPTriplet) || host::isChecked(d, kMPMatrix) ||
                                host::isChecked(d, kMPAllTriplets);
        if (!components) {
            // Process variables on the axes: the axis scaling and title of the other designs' plots.
            SurfacePlotSettings copy = mCopyMixPlotToContourPlot(m_plot.settings, m_contour ? 10 : 11);
            CmPlotOptionsDlg page(copy);
            page.helpContext = 1566;
            if (page.mDoModal(d))
                mCopyContourPlotToMixPlot(copy, m_plot.settings);
            return;
        }
        CmMixPlotOptionsDlg page(m_design, m_plot,
                                 !host::isChecked(d, kMPMatrix) && !host::isChecked(d, kMPAllTriplets));
        page.helpContext = m_contour ? 1566 : 1567;
        page.mDoModal(d);
    }
}

bool CmMixPlotSetupDlg::mOnOK() {
    const host::WindowId d = hwnd;
    MixturePlotSettings s = m_plot.settings;
    s.singleTriplet = s.allTriplets = s.singlePair = s.allPairs = s.fourPlots = false;
    s.response = mSelectedResponse();
    if (s.response == 0)
        return mDialogMessageFail(MSG_MIX_NO_MODEL);
    if (m_design.displayUnits == 4 && m_responses.hasInverse && m_responses.hasInverse(s.response))
        return mDialogMessageFail(MSG_MIX_PSEUDO_INVERSE);
    if (const UINT4 message = readComponentAxes(d, s))
        return mDialogMessageFail(message);
    if (s.fourPlots)
        s.oneLineType = s.oneColor = false;
    if (s.singleTriplet || s.fourPlots) {
        // the components' axes are read
    } else if (host::isChecked(d, kMPAllTriplets)) {
        s.allTriplets = true;
    } else if (host::isChecked(d, kMPPair)) {
        const int x = host::listSelection(d, kMPPairX), y = host::listSelection(d, kMPPairY);
        if (x == y)
            return mDialogMessageFail(MSG_MIX_PROCESS_UNIQUE);
        s.axis[0] = x + 1;
        s.axis[1] = y + 1;
        s.axis[2] = 0;
        s.singlePair = true;
    } else {
        s.allPairs = true;
    }
    s.refitUnits = host::isChecked(d, kMPFitProportions) ? 3 : 4;
    const bool components = s.singleTriplet || s.fourPlots || s.allTriplets;
    s.plotUnits = !components                         ? 0
                  : host::isChecked(d, kMPAmount)     ? 0
                  : host::isChecked(d, kMPProportion) ? 1
                                                      : 2;
    s.processForm = host::isChecked(d, kMPAllLevels);
    s.amountForm = host::isChecked(d, kMPAllAmounts);
    // Component axes hold the other components at their lower bounds; process-variable axes hold
    // every component at the first row's blend, which sums to the total.
    mSwitchComponentHolds(s, components);
    m_plot.settings = s;
    return true;
}

void CmMixPlotSetupDlg::mResetDefaults() {
    MixPlotRecord fresh;
    fresh.settings.kind = m_plot.settings.kind;
    fresh.settings.axis[0] = fresh.settings.axis[1] = fresh.settings.axis[2] = 0;
    fresh.settings.fourth = 0;
    fresh.settings.plotUnits = 0;
    fresh.settings.edgeColor = fresh.settings.surfaceColor = 0;
    mApplyContourSurfaceDefaults(m_design, m_responses.analysedInPseudo, fresh);
    if (!fresh.settings.singleTriplet && m_responses.firstRow.size() >= m_design.factors.size())
        for (std::size_t i = 0; i < m_design.factors.size() && i < 50; ++i)
            fresh.settings.componentHolds[i] = m_responses.firstRow[i];
    m_plot = fresh;
    mShow();
    m_componentHolds = fresh.settings.singleTriplet;
}

// ---- Overlaid Contour Plot ----

void mApplyOverlaidDefaults(const CmDesignBlock& design, MixPlotRecord& plot) {
    MixturePlotSettings& s = plot.settings;
    holdComponentsLow(design, plot);
    holdProcessVariablesLow(design, plot);
    s.amountHold = meanTotal(design);
    plot.defaultsApplied = true;
}

CmMixOverlaidContourDlg::CmMixOverlaidContourDlg(const CmDesignBlock& design, MixPlotRecord& plot,
                                                 TraceResponses responses)
    : m_design(design), m_plot(plot), m_responses(std::move(responses)) {
    templateName = "MixOverlaidContourPlot";
    caption = "Overlaid Contour Plot";
    helpContext = 1788;
    m_plot.settings.kind = 4;
}

void CmMixOverlaidContourDlg::mFillAxes(bool components, bool restore) {
    const host::WindowId d = hwnd;
    for (uint32_t id : kTriplet)
        while (host::listCount(d, id) > 0)
            host::listDeleteString(d, id, 0);
    const MixturePlotSettings& s = m_plot.settings;
    if (components) {
        for (uint32_t id : kTriplet)
            fillComponents(d, id, m_design);
        for (int a = 0; a < 3; ++a)
            host::listSetSelection(d, kTriplet[a], restore && s.axis[a] > 0 ? s.axis[a] - 1 : a);
    } else {
        for (INT4 p : m_processOnAxes)
            for (uint32_t id : {kMPX, kMPY})
                host::listAddString(
                    d, id,
                    "X" + std::to_string(p) + ":" +
                        mTrimmed(m_design.processVariables[static_cast<std::size_t>(p - 1)].name, " \t"));
        for (int a = 0; a < 2; ++a) {
            int at = a;
            if (restore)
                for (std::size_t k = 0; k < m_processOnAxes.size(); ++k)
                    if (m_processOnAxes[k] == s.axis[a])
                        at = static_cast<int>(k);
            host::listSetSelection(d, kTriplet[a], at);
        }
    }
    mixturePlotEnable(d, kMPZ, components);
    for (uint32_t id : {kMPUnitAmount, kMPUnitProportion, kMPUnitPseudo})
        mixturePlotEnable(d, id, components);
}

void CmMixOverlaidContourDlg::mFillResponses() {
    const host::WindowId d = hwnd;
    for (uint32_t id : {kMPAvailable, kMPChosen})
        while (host::listCount(d, id) > 0)
            host::listDeleteString(d, id, 0);
    for (std::size_t i = 0; i < m_responses.columns.size(); ++i) {
        const INT4 c = m_responses.columns[i];
        host::listAddString(d, m_chosen[i] ? kMPChosen : kMPAvailable,
                            "C" + std::to_string(c) + " " + m_responses.name(c).substr(0, 9));
    }
}

bool CmMixOverlaidContourDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Available:");
    list(d, kMPAvailable);
    host::addControl(d, host::ControlKind::Button, kMPAdd, ">");
    host::addControl(d, host::ControlKind::Button, kMPAddAll, ">>");
    host::addControl(d, host::ControlKind::Button, kMPRemove, "<");
    host::addControl(d, host::ControlKind::Button, kMPRemoveAll, "<<");
    label(d, "Se&lected:");
    list(d, kMPChosen);
    label(d, "Axes");
    mixturePlotRadio(d, kMPComponentAxes, "&3 Components");
    mixturePlotRadio(d, kMPProcessAxes, "&2 process variables");
    label(d, "&X Axis:");
    list(d, kMPX);
    label(d, "&Y Axis:");
    list(d, kMPY);
    label(d, "&Z Axis:");
    list(d, kMPZ);
    label(d, "Model Fitted in");
    mixturePlotRadio(d, kMPOverlaidProportions, "Propo&rtion");
    mixturePlotRadio(d, kMPOverlaidPseudo, "Pse&udocomponents");
    label(d, "Component Unit in Plot(s)");
    mixturePlotRadio(d, kMPUnitAmount, "A&mount");
    mixturePlotRadio(d, kMPUnitProportion, "Propor&tion");
    mixturePlotRadio(d, kMPUnitPseudo, "Pseudocompo&nent");
    host::addControl(d, host::ControlKind::Button, kMPContours, "&Contours...");
    host::addControl(d, host::ControlKind::Button, kMPSettings, "&Settings...");
    host::addControl(d, host::ControlKind::Button, kMPOptions, "O&ptions...");
    mixturePlotButtons(d);
    // The numeric process variables some stored model uses may be on the axes.
    std::vector<bool> used(m_design.processVariables.size(), false);
    if (m_responses.modelProcessVars)
        for (INT4 r : m_responses.columns)
            for (INT4 j : m_responses.modelProcessVars(r))
                if (j >= 0 && static_cast<std::size_t>(j) < used.size())
                    used[static_cast<std::size_t>(j)] = true;
    for (std::size_t j = 0; j < used.size(); ++j)
        if (used[j] && !m_design.processVariables[j].text)
            m_processOnAxes.push_back(static_cast<INT4>(j) + 1);
    const MixturePlotSettings& s = m_plot.settings;
    const bool stored = s.axis[0] != 0;
    const bool components = stored ? s.axis[2] != 0 : m_design.factors.size() > 2;
    host::setCheck(d, kMPComponentAxes, components);
    host::setCheck(d, kMPProcessAxes, !components);
    mFillAxes(components, stored);
    mixturePlotEnable(d, kMPComponentAxes, m_design.factors.size() >= 3);
    mixturePlotEnable(d, kMPProcessAxes, m_processOnAxes.size() >= 2);
    const bool pseudo = stored ? s.refitUnits == 4 : m_responses.analysedInPseudo;
    host::setCheck(d, kMPOverlaidPseudo, pseudo);
    host::setCheck(d, kMPOverlaidProportions, !pseudo);
    host::setCheck(d, kMPUnitPseudo, stored && s.pseudo);
    host::setCheck(d, kMPUnitProportion, stored && !s.pseudo && s.proportion);
    host::setCheck(d, kMPUnitAmount, !stored || (!s.pseudo && !s.proportion));
    m_chosen.assign(m_responses.columns.size(), false);
    for (std::size_t i = 0; i < m_responses.columns.size(); ++i)
        m_chosen[i] =
            std::find(s.responses.begin(), s.responses.end(), m_responses.columns[i]) != s.responses.end();
    mFillResponses();
    if (!m_plot.defaultsApplied) {
        mApplyOverlaidDefaults(m_design, m_plot);
        if (m_design.factors.size() <= 2)
            mSwitchComponentHolds(false);
    }
    m_componentHolds = components;
    m_contoursGiven.assign(10, false);
    for (std::size_t k = 0; k < s.responses.size() && k < 10; ++k)
        m_contoursGiven[k] = true;
    mUpdateSettingsButton();
    return true;
}

// Settings needs a chosen response; with three components, one whose model holds the process
// variables or the amount (the three components are on the axes).
void CmMixOverlaidContourDlg::mUpdateSettingsButton() {
    bool chosen = false, holds = false;
    for (std::size_t i = 0; i < m_chosen.size(); ++i)
        if (m_chosen[i]) {
            chosen = true;
            holds = holds || (m_responses.usesProcessOrAmount &&
                              m_responses.usesProcessOrAmount(m_responses.columns[i]));
        }
    mixturePlotEnable(hwnd, kMPSettings, chosen && (m_design.factors.size() != 3 || holds));
}

void CmMixOverlaidContourDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>(wParam >> 16);
    if (closing)
        return;
    const host::WindowId d = hwnd;
    const bool add = id == kMPAdd || id == kMPAddAll || (id == kMPAvailable && code == host::LBN_DBLCLK);
    const bool back = id == kMPRemove || id == kMPRemoveAll || (id == kMPChosen && code == host::LBN_DBLCLK);
    if (add || back) {
        const bool all = id == kMPAddAll || id == kMPRemoveAll;
        const std::vector<int> picked = host::listSelectedItems(d, add ? kMPAvailable : kMPChosen);
        int index = 0;
        for (std::size_t i = 0; i < m_chosen.size(); ++i) {
            if (m_chosen[i] == add)
                continue;
            if (all || std::find(picked.begin(), picked.end(), index) != picked.end())
                m_chosen[i] = add;
            ++index;
        }
        mFillResponses();
        mUpdateSettingsButton();
    } else if (id == kMPComponentAxes || id == kMPProcessAxes) {
        mFillAxes(id == kMPComponentAxes, false);
    } else if (id == kMPContours) {
        if (!mCheckAndStore())
            return;
        // The Contours page: the low and high contour of each chosen response.
        class ContoursPage : public CmModalDialog {
        public:
            ContoursPage(MixturePlotSettings& s, std::vector<std::string> names)
                : m_s(s), m_names(std::move(names)) {
                templateName = "RSPlotOptimizeContours";
                caption = "Overlaid Contour Plot - Contours";
                helpContext = 1789;
            }

        protected:
            bool mOnInitDialog() override {
                for (std::size_t k = 0; k < m_names.size(); ++k) {
                    label(hwnd, m_names[k] + " low:");
                    host::addControl(hwnd, host::ControlKind::Edit,
                                     kMPContourLow + 2 * static_cast<uint32_t>(k), "");
                    label(hwnd, m_names[k] + " high:");
                    host::addControl(hwnd, host::ControlKind::Edit,
                                     kMPContourLow + 2 * static_cast<uint32_t>(k) + 1, "");
                }
                mixturePlotButtons(hwnd);
                for (std::size_t k = 0; k < m_names.size(); ++k) {
                    const auto low = kMPContourLow + 2 * static_cast<uint32_t>(k);
                    if (k < m_s.lowerBounds.size() && (m_s.lowerBounds[k] != 0 || m_s.upperBounds[k] != 0)) {
                        CmDlgEdit(hwnd, low).mSetText(shortest(m_s.lowerBounds[k]));
                        CmDlgEdit(hwnd, low + 1).mSetText(shortest(m_s.upperBounds[k]));
                    }
                }
                return true;
            }
            void mOnCommand(host::WPARAM, host::LPARAM) override {}
            bool mOnOK() override {
                std::vector<double> lows, highs;
                for (std::size_t k = 0; k < m_names.size(); ++k) {
                    const auto low = kMPContourLow + 2 * static_cast<uint32_t>(k);
                    double lo = 0, hi = 0;
                    if (CmDlgEdit(hwnd, low).mText().empty() || CmDlgEdit(hwnd, low + 1).mText().empty())
                        return mDialogMessageFail(MSG_MIX_CONTOUR_VALUE);
                    if (!CmDlgEdit(hwnd, low).mGetNumber(lo) || !CmDlgEdit(hwnd, low + 1).mGetNumber(hi))
                        return false;
                    lows.push_back(lo);
                    highs.push_back(hi);
                }
                m_s.lowerBounds = lows;
                m_s.upperBounds = highs;
                return true;
            }
            void mResetDefaults() override {
                for (std::size_t k = 0; k < 2 * m_names.size(); ++k)
                    CmDlgEdit(hwnd, kMPContourLow + static_cast<uint32_t>(k)).mSetText("");
            }

        private:
            MixturePlotSettings& m_s;
            std::vector<std::string> m_names;
        };
        std::vector<std::string> names;
        for (INT4 r : m_plot.settings.responses)
            names.push_back(m_responses.name(r));
        ContoursPage page(m_plot.settings, names);
        if (page.mDoModal(d)) {
            m_contoursMissing = false;
            m_contoursGiven.assign(10, true);
        }
    } else if (id == kMPSettings) {
        // The hold values of what is off the axes, for the process variables of every chosen
        // response's model; the check and store has switched the component holds to the axes.
        if (!mCheckAndStore())
            return;
        std::vector<INT4> used;
        if (m_responses.modelProcessVars)
            for (INT4 r : m_plot.settings.responses)
                for (INT4 j : m_responses.modelProcessVars(r))
                    if (j >= 0 && static_cast<std::size_t>(j) < m_design.processVariables.size() && j < 7)
                        used.push_back(j);
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        CmMixPlotSettingsDlg page(m_design, m_plot, used);
        page.componentMode = m_componentHolds;
        page.firstRow = m_responses.firstRow;
        page.helpContext = 1790;
        page.mDoModal(d);
    } else if (id == kMPOptions) {
        if (!mCheckAndStore())
            return;
        if (!host::isChecked(d, kMPComponentAxes)) {
            CmMixOverlaidOptionsDlg page(m_plot);
            page.helpContext = 1791;
            page.mDoModal(d);
            return;
        }
        CmMixPlotOptionsDlg page(m_design, m_plot, true);
        page.helpContext = 1791;
        page.mDoModal(d);
    }
}

bool CmMixOverlaidContourDlg::mCheckAndStore() {
    const host::WindowId d = hwnd;
    MixturePlotSettings& s = m_plot.settings;
    const std::vector<INT4> keptResponses = s.responses;
    const std::vector<double> keptLow = s.lowerBounds, keptHigh = s.upperBounds;
    const std::vector<bool> keptGiven = m_contoursGiven;
    std::vector<INT4> chosen;
    for (std::size_t i = 0; i < m_chosen.size(); ++i)
        if (m_chosen[i])
            chosen.push_back(m_responses.columns[i]);
    if (chosen.empty() || chosen.size() > 10)
        return mDialogMessageFail(MSG_MIX_OVERLAID_RESPONSES);
    const bool pseudo = host::isChecked(d, kMPOverlaidPseudo);
    if ((pseudo || m_design.displayUnits == 4) && m_responses.hasInverse)
        for (INT4 r : chosen)
            if (m_responses.hasInverse(r))
                return mDialogMessageFail(MSG_MIX_PSEUDO_INVERSE);
    s.responses = chosen;
    const bool components = host::isChecked(d, kMPComponentAxes);
    if (!components) {
        bool two = false;
        for (INT4 r : chosen) {
            INT4 numeric = 0;
            if (m_responses.modelProcessVars)
                for (INT4 j : m_responses.modelProcessVars(r))
                    numeric += j >= 0 && static_cast<std::size_t>(j) < m_design.processVariables.size() &&
                                       !m_design.processVariables[static_cast<std::size_t>(j)].text
                                   ? 1
                                   : 0;
            two = two || numeric >= 2;
        }
        if (!two)
            return mDialogMessageFail(MSG_MIX_OVERLAID_TWO_PROCESS);
    }
    const int x = host::listSelection(d, kMPX), y = host::listSelection(d, kMPY),
              z = host::listSelection(d, kMPZ);
    if (x == y || (components && (x == z || y == z)))
        return mDialogMessageFail(components ? MSG_MIX_AXES_UNIQUE : MSG_MIX_PROCESS_UNIQUE);
    INT4 axes[3] = {0, 0, 0};
    INT4 columns[3] = {0, 0, 0};
    const INT4 firstComponent = mDesignFirstFactorColumn(m_design);
    const INT4 firstProcess = firstComponent + static_cast<INT4>(m_design.factors.size());
    if (components) {
        const int picks[3] = {x, y, z};
        for (int a = 0; a < 3; ++a) {
            axes[a] = picks[a] + 1;
            columns[a] = mFactorColumn(m_design, picks[a]);
        }
    } else {
        for (int a = 0; a < 2; ++a) {
            const int pick = a == 0 ? x : y;
            axes[a] = pick >= 0 && static_cast<std::size_t>(pick) < m_processOnAxes.size()
                          ? m_processOnAxes[static_cast<std::size_t>(pick)]
                          : 0;
            columns[a] = firstProcess + axes[a] - 1;
        }
    }
    const UINT4 missing[3] = {MSG_MIX_MODEL_NO_X, MSG_MIX_MODEL_NO_Y, MSG_MIX_MODEL_NO_Z};
    for (int a = 0; a < (components ? 3 : 2); ++a) {
        bool found = false;
        for (INT4 r : chosen)
            found = found || !m_responses.modelUsesColumn || m_responses.modelUsesColumn(r, columns[a]);
        if (!found)
            return mDialogMessageFail(missing[a]);
    }
    // A response keeps its contours while it stays chosen.
    std::vector<double> low, high;
    std::vector<bool> given(10, false);
    m_contoursMissing = false;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const auto it = std::find(keptResponses.begin(), keptResponses.end(), chosen[k]);
        const auto at = static_cast<std::size_t>(it - keptResponses.begin());
        if (it != keptResponses.end() && at < keptGiven.size() && keptGiven[at] && at < keptLow.size()) {
            low.push_back(keptLow[at]);
            high.push_back(keptHigh[at]);
            given[k] = true;
        } else {
            low.push_back(0.0);
            high.push_back(0.0);
            m_contoursMissing = true;
        }
    }
    s.lowerBounds = low;
    s.upperBounds = high;
    m_contoursGiven = given;
    s.refitUnits = pseudo ? 4 : 3;
    s.pseudo = components && host::isChecked(d, kMPUnitPseudo);
    s.proportion = components && host::isChecked(d, kMPUnitProportion);
    s.axis[0] = axes[0];
    s.axis[1] = axes[1];
    s.axis[2] = components ? axes[2] : 0;
    s.singleTriplet = components;
    if (components != m_componentHolds)
        mSwitchComponentHolds(components);
    return true;
}

bool CmMixOverlaidContourDlg::mOnOK() {
    if (!mCheckAndStore())
        return false;
    if (m_contoursMissing)
        return mDialogMessageFail(MSG_MIX_CONTOURS_MISSING);
    return true;
}

void CmMixOverlaidContourDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    m_chosen.assign(m_responses.columns.size(), false);
    mFillResponses();
    const bool components = m_design.factors.size() > 2;
    host::setCheck(d, kMPComponentAxes, components);
    host::setCheck(d, kMPProcessAxes, !components);
    mFillAxes(components, false);
    host::setCheck(d, kMPOverlaidPseudo, m_responses.analysedInPseudo);
    host::setCheck(d, kMPOverlaidProportions, !m_responses.analysedInPseudo);
    host::setCheck(d, kMPUnitAmount, true);
    host::setCheck(d, kMPUnitProportion, false);
    host::setCheck(d, kMPUnitPseudo, false);
    MixPlotRecord fresh;
    fresh.settings.kind = 4;
    fresh.settings.axis[0] = fresh.settings.axis[1] = fresh.settings.axis[2] = 0;
    fresh.settings.fourth = 0;
    fresh.settings.plotUnits = 0;
    mApplyOverlaidDefaults(m_design, fresh);
    m_plot = fresh;
    if (!components)
        mSwitchComponentHolds(false);
    m_componentHolds = components;
    m_contoursGiven.assign(10, false);
    mixturePlotEnable(d, kMPSettings, false);
}

void CmMixOverlaidContourDlg::mSwitchComponentHolds(bool components) {
    std::vector<double>& holds = m_plot.settings.componentHolds;
    holds.resize(std::max<std::size_t>(holds.size(), 50), 0.0);
    for (std::size_t i = 0; i < m_design.factors.size() && i < 50; ++i)
        holds[i] = components || i >= m_responses.firstRow.size() ? m_design.factors[i].low
                                                                  : m_responses.firstRow[i];
    m_componentHolds = components;
}
