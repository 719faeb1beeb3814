// The plot dialogs of mixture designs that work on one mixture plot settings record: Simplex
// Design Plot (the triplet, matrix or all triplets of components, the unit, the point labels,
// process variables and the amount), Response Trace Plot (the response with a stored model, the
// direction, the units of the refit, the reference blend) with its Curves page, and the options
// page they share (axis minimums, grid lines, design points, title). The menu entries keep the
// record with the worksheet and queue the plot command made from it.
#pragma once
#include "doe/core/design_block.h"
#include "doe/core/mixture_plot_record.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <string>
#include <vector>

enum : uint32_t {
    kMPTriplet = 7837,
    kMPMatrix = 7838,
    kMPAllTriplets = 7839,
    kMPX = 7069,
    kMPY = 7070,
    kMPZ = 7071,
    kMPFour1 = 7850,
    kMPFour2 = 7851,
    kMPFour3 = 7852,
    kMPFour4 = 7853,
    kMPAmount = 7696,
    kMPProportion = 7697,
    kMPPseudocomponent = 7698,
    kMPLabelNone = 7846,
    kMPLabelRunOrder = 7847,
    kMPLabelReplicates = 7848,
    kMPLabelPointType = 7849,
    kMPIncludeProcess = 7693,
    kMPIncludeAmount = 7694,
    kMPAllLevels = 7824,
    kMPAllAmounts = 7823,
    kMPOptions = 7002,
    // Response Trace Plot.
    kMPResponse = 7068,
    kMPCox = 7624,
    kMPPiepel = 7625,
    kMPFitProportions = 7701,
    kMPFitPseudo = 7702,
    kMPCentroid = 7673,
    kMPRowId = 7674,
    kMPCoordinates = 7675,
    kMPRowField = 7632,
    kMPCoordinatesField = 7200,
    kMPCurves = 7028,
    kMPSolid = 7616,
    kMPTypes = 7617,
    kMPBlack = 7618,
    kMPColors = 7619,
    // The options page.
    kMPXLower = 7657,
    kMPXSpecify = 7658,
    kMPXMinimum = 7661,
    kMPYLower = 7659,
    kMPYSpecify = 7660,
    kMPYMinimum = 7201,
    kMPZLower = 7662,
    kMPZSpecify = 7663,
    kMPZMinimum = 7202,
    kMPGrid = 7664,
    kMPNoGrid = 7665,
    kMPInterval = 7715,
    kMPPointsShown = 7666,
    kMPPointsHidden = 7667,
    kMPTitle = 7195,
    // Contour/Surface (Wireframe) Plots.
    kMPContour = 7596,
    kMPSurface = 7597,
    kMPContourSetup = 7599,
    kMPSurfaceSetup = 7600,
    kMPPair = 7840,
    kMPAllPairs = 7841,
    kMPPairX = 7074,
    kMPPairY = 7717,
    // The overlaid contour plot.
    kMPAvailable = 7076,
    kMPChosen = 7077,
    kMPAdd = 7009,
    kMPAddAll = 7010,
    kMPRemove = 7011,
    kMPRemoveAll = 7012,
    kMPComponentAxes = 7815,
    kMPProcessAxes = 7816,
    kMPOverlaidProportions = 7817,
    kMPOverlaidPseudo = 7818,
    kMPUnitAmount = 7135,
    kMPUnitProportion = 7803,
    kMPUnitPseudo = 7804,
    kMPContours = 7021,
    // The contour-level page of a contour plot's setup, the wireframe page of a surface plot's.
    kMPContourLevels = 7676,
    // The contours page: the low and high contour of response k at 7900 + 2k and 7901 + 2k.
    kMPContourLow = 7900,
    // The hold settings page and the button that opens it.
    kMPSettings = 7022,
    kMPHoldProcessLabel = 7720,
    kMPProcessLow = 7648,
    kMPProcessMiddle = 7649,
    kMPProcessHigh = 7650,
    kMPHoldAmountLabel = 7721,
    kMPAmountHold = 7633,
    // The process-variable table (Process Var., Name, Setting; a text process variable's setting,
    // and every one of the simplex design plot, is -1 or 1).
    kMPProcessTable = 7729,
    // The components' part of the page and its table (Component, Name, Setting).
    kMPHoldComponentLabel = 7719,
    kMPComponentLower = 7651,
    kMPComponentMiddle = 7652,
    kMPComponentUpper = 7653,
    kMPComponentTable = 7730,
    // The settings column of both tables.
    kMPSettingColumn = 2,
    // The simplex design plot's page: two-way choices.
    kMPSimplexLower = 7706,
    kMPSimplexUpper = 7707,
    kMPSimplexLow = 7708,
    kMPSimplexHigh = 7709,
};

// The first-use defaults of the simplex design plot record.
void mApplySimplexDefaults(const CmDesignBlock& design, MixPlotRecord& plot);

class CmSimplexPlotDlg : public CmModalDialog {
public:
    CmSimplexPlotDlg(const CmDesignBlock& design, MixPlotRecord& plot);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShow();
    void mOnComponentsChoice();
    void mUpdatePlotAllBoxes();
    void mUpdateLabelRadios();
    void mUpdateSettingsButton();
    const CmDesignBlock& m_design;
    MixPlotRecord& m_plot;
};

// What the trace dialog needs of the worksheet: the responses with a stored model, a column's
// name, whether a response's model has an inverse term, uses process variables or the amount.
struct TraceResponses {
    std::vector<INT4> columns;
    std::function<std::string(INT4)> name;
    std::function<bool(INT4)> hasInverse;
    std::function<bool(INT4)> usesProcessOrAmount;
    bool analysedInPseudo = false;
    INT4 runs = 0; // the design's total run count
    // Whether a response's model uses a column; the process variables (from 0) it uses.
    std::function<bool(INT4, INT4)> modelUsesColumn;
    std::function<std::vector<INT4>(INT4)> modelProcessVars;
    // Each component column's value in the first row, in amounts (the hold values of plots over
    // process variables, which need a blend that sums to the total).
    std::vector<double> firstRow;
};

void mApplyTraceDefaults(const CmDesignBlock& design, bool pseudo, MixPlotRecord& plot);

class CmTracePlotDlg : public CmModalDialog {
public:
    CmTracePlotDlg(const CmDesignBlock& design, MixPlotRecord& plot, TraceResponses responses);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    INT4 mSelectedResponse() const;
    void mUpdateModelUnits();
    void mUpdateSettingsButton();
    void mShowSettings();
    void mUpdateReferenceFields();
    bool mCheckCoordinates(const std::string& text);
    const CmDesignBlock& m_design;
    MixPlotRecord& m_plot;
    TraceResponses m_responses;
};

// The hold settings page of a mixture plot: the process variables the plotted responses' models
// use, held all at their low, middle or high settings (coded -1, 0 and 1) or each at a coded value
// typed in its row (a text process variable at -1 or 1), and the mixture amount held at the mean
// of the design's totals or at one of them, when the design has several. It serves the response
// trace plot, whose components all move along the traces and so are held at nothing, and the
// contour, surface and overlaid contour plots, whose components off the axes are held too: at
// their lower bounds, middles or upper bounds, or as typed, in the design's units (over process
// variables, every component is off the axes and the settings must sum to the total), and the
// simplex design plot, which holds at either end only (process variables at -1 or 1, the amount at
// one of the totals) what the plot includes. OK checks every row first and then keeps the hold
// values and the choices in the record.
class CmMixPlotSettingsDlg : public CmModalDialog {
public:
    // `processVars`: the process variables (from 0) that the plotted responses' models use.
    CmMixPlotSettingsDlg(const CmDesignBlock& design, MixPlotRecord& plot, std::vector<INT4> processVars);
    // Set by the caller: the plot draws every level combination, every mixture amount.
    bool allLevels = false, allAmounts = false;
    // Set by the caller: components are on the plot's axes (else process variables are), and each
    // component column's value in the first row, in amounts (the blend held over process variables).
    bool componentMode = true;
    std::vector<double> firstRow;

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    bool mProcessApplies() const;
    bool mAmountApplies() const;
    bool mHasTextProcessVar() const;
    void mShowProcessSettings(const std::vector<double>& coded);
    bool mComponentApplies() const;
    // Each component's hold value (amounts) of a choice: 2 lower bound, 0 middle, 1 upper bound;
    // outside component mode the first row's blend.
    std::vector<double> mComponentChoice(INT4 choice) const;
    void mShowComponentSettings(const std::vector<double>& amounts);
    bool mReadComponentSettings(std::vector<double>& amounts);
    const CmDesignBlock& m_design;
    MixPlotRecord& m_plot;
    std::vector<INT4> m_processVars;
    std::vector<double> m_totals; // the design's distinct totals, ascending
    bool m_reset = false;
    CmDlgTable m_componentTable;
    CmDlgTable m_processTable;
};

// The options page of the contour and simplex design plots: axis minimums (when they apply),
// grid lines, design points (contour plots) and the title.
class CmMixPlotOptionsDlg : public CmModalDialog {
public:
    CmMixPlotOptionsDlg(const CmDesignBlock& design, MixPlotRecord& plot, bool minimumsApply);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShow(const MixturePlotSettings& s);
    const CmDesignBlock& m_design;
    MixPlotRecord& m_plot;
    bool m_minimumsApply;
};

// The options page of the overlaid contour plot over two process variables: the X and Y axis
// scaling (defaults, or a minimum and a maximum, either may stay empty) and the title.
class CmMixOverlaidOptionsDlg : public CmModalDialog {
public:
    explicit CmMixOverlaidOptionsDlg(MixPlotRecord& plot);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mEnableFields();
    MixPlotRecord& m_plot;
};

// The first-use defaults of a mixture contour (kind 0) or surface (kind 1) plot record.
void mApplyContourSurfaceDefaults(const CmDesignBlock& design, bool pseudo, MixPlotRecord& plot);

// Contour/Surface (Wireframe) Plots of a mixture design: which of the two plots are drawn, each
// set up on its page.
class CmMixPlotDlg : public CmModalDialog {
public:
    CmMixPlotDlg(const CmDesignBlock& design, MixPlotRecord& contour, MixPlotRecord& surface,
                 TraceResponses responses);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    const CmDesignBlock& m_design;
    MixPlotRecord& m_contour;
    MixPlotRecord& m_surface;
    TraceResponses m_responses;
};

// The setup page of one contour or surface plot: the response, the components or process
// variables on the axes, the units; Options opens the options page.
class CmMixPlotSetupDlg : public CmModalDialog {
public:
    CmMixPlotSetupDlg(const CmDesignBlock& design, MixPlotRecord& plot, const TraceResponses& responses);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShow();
    void mSetRadioDependents();
    void mUpdateFittedUnits();
    void mUpdateSettingsButton();
    // The component hold values for component axes (the lower bounds) or process-variable axes
    // (the first row's blend), when the axes changed kind.
    void mSwitchComponentHolds(MixturePlotSettings& s, bool components);
    INT4 mSelectedResponse() const;
    const CmDesignBlock& m_design;
    MixPlotRecord& m_plot;
    const TraceResponses& m_responses;
    bool m_contour;
    bool m_componentHolds = true; // the component hold values belong to component axes
};

// The first-use defaults of the mixture overlaid contour plot record; `firstRow` gives the value
// of a component's column in the first row, in amounts.
void mApplyOverlaidDefaults(const CmDesignBlock& design, MixPlotRecord& plot);

// Overlaid Contour Plot of a mixture design: one to ten responses with stored models, the axes
// (three components or two numeric process variables), the units; Contours takes each response's
// low and high contour, Options the axis minimums and title.
class CmMixOverlaidContourDlg : public CmModalDialog {
public:
    CmMixOverlaidContourDlg(const CmDesignBlock& design, MixPlotRecord& plot, TraceResponses responses);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFillAxes(bool components, bool restore);
    void mFillResponses();
    bool mCheckAndStore();
    void mUpdateSettingsButton();
    // The component hold values for component axes (the lower bounds) or process-variable axes
    // (the first row's blend).
    void mSwitchComponentHolds(bool components);
    const CmDesignBlock& m_design;
    MixPlotRecord& m_plot;
    TraceResponses m_responses;
    std::vector<bool> m_chosen;        // per offered response
    std::vector<INT4> m_processOnAxes; // the process variables offered (from 1)
    std::vector<bool> m_contoursGiven; // per response slot of the record
    bool m_contoursMissing = false;
    bool m_componentHolds = true; // the component hold values belong to component axes
};
