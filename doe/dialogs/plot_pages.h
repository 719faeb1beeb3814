// The pages that edit parts of a design plot's settings: the contour levels and line styles of a
// contour plot, the axis limits and title of a contour, surface, overlaid contour or trace plot,
// and the colours of a surface (wireframe) plot. Each learns from the settings' plot kind which
// caption to show and changes the settings only on OK.
#pragma once
#include "doe/core/design_block.h"
#include "doe/core/plot_command_text.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

enum : uint32_t {
    // The contours page.
    kPPLevelsDefault = 7119,
    kPPLevelsNumber = 7120,
    kPPLevelsValues = 7121,
    kPPLevelCount = 7197,
    kPPLevelValues = 7198,
    kPPSolid = 7122,
    kPPTypes = 7123,
    kPPBlack = 7124,
    kPPColors = 7125,
    kPPLineStylesLabel = 7855,
    kPPLineColorsLabel = 7856,
    // The options page.
    kPPXDefault = 7129,
    kPPXDefine = 7130,
    kPPYDefault = 7131,
    kPPYDefine = 7132,
    kPPXMin = 7199,
    kPPXMax = 7200,
    kPPYMin = 7193,
    kPPYMax = 7194,
    kPPXMinLabel = 7498,
    kPPXMaxLabel = 7499,
    kPPYMinLabel = 7500,
    kPPYMaxLabel = 7501,
    kPPTitle = 7195,
    // The wireframe page.
    kPPWireColor = 7071,
    kPPSurfaceColor = 7072,
    // The hold settings page: the choices and the factors' table (Factor, Name, Setting).
    kPPHoldHigh = 7126,
    kPPHoldMiddle = 7127,
    kPPHoldLow = 7128,
    kPPFactorTable = 7222,
    // The covariates of the plotted responses' models: their choices and their table.
    kPPCovariatesLabel = 7796,
    kPPCovHigh = 7802,
    kPPCovMiddle = 7801,
    kPPCovLow = 7800,
    kPPCovariateTable = 7223,
};

// The columns of the hold settings page's tables.
enum : INT4 { kPPNameColumn = 1, kPPSettingColumn = 2 };

// What the hold settings page needs of the worksheet to hold covariates.
struct PlotCovariateFacts {
    // The covariate columns of the fitted models of a response (none when unset).
    std::function<std::vector<INT4>(INT4 response)> covariatesOf;
    // A column's mean (choice 0), largest (1) or smallest (2) non-missing value.
    std::function<double(INT4 column, INT4 choice)> setting;
    // A column's name, or its number (C12) when it has none.
    std::function<std::string(INT4 column)> name;
};

class CmPlotContoursDlg : public CmModalDialog {
public:
    explicit CmPlotContoursDlg(SurfacePlotSettings& settings);
    // Kind 10 (mixture contour plots): whether the line style and colour choices are offered.
    bool lineControls = true;

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mEnableFields();
    SurfacePlotSettings& m_settings;
};

class CmPlotOptionsDlg : public CmModalDialog {
public:
    explicit CmPlotOptionsDlg(SurfacePlotSettings& settings);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mEnableFields();
    SurfacePlotSettings& m_settings;
};

class CmPlotWireframeDlg : public CmModalDialog {
public:
    explicit CmPlotWireframeDlg(SurfacePlotSettings& settings);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    SurfacePlotSettings& m_settings;
};

// The hold settings of a contour or surface plot: the factors off the plot's axes held all at
// their high, middle or low settings, or each at a value typed in its row (uncoded levels; a text
// factor at one of its two level texts); for factorial designs likewise the
// covariates of the plotted responses' models, at their largest values, means or smallest values or
// as typed. OK stores the hold values and the choices; the covariates' holds go to the settings'
// covariate list in column order.
class CmPlotHoldSettingsDlg : public CmModalDialog {
public:
    // `holdSetting`: 0 middle, 1 high, 2 low.
    CmPlotHoldSettingsDlg(const CmDesignBlock& design, SurfacePlotSettings& settings, INT4& holdSetting);
    // The hold value of factor `i` for a choice.
    static double mHoldValue(const CmDesignFactor& f, INT4 choice);
    PlotCovariateFacts covariates;
    // The covariates the page shows, by column, with their hold values (after the page opened).
    const std::map<INT4, double>& mCovariateHolds() const { return m_covariateHolds; }

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShowChoice(INT4 choice);
    void mLoadCovariateHolds();
    void mCollectCovariates();
    void mApplyCovariateChoice(INT4 choice);
    void mShowCovariates();
    bool mReadCovariateTable();
    void mStoreCovariateHolds();
    void mSetUpFactorTable();
    void mSetUpCovariateTable();
    void mCheckFactorChoice();
    // A response-surface design's page: its factors only (its models have no covariates), up to
    // seven rows shown, Reset Defaults at the middle settings.
    bool m_surface = false;
    std::map<INT4, double> m_covariateHolds;
    CmDlgTable m_factorTable;
    CmDlgTable m_covariateTable;
    const CmDesignBlock& m_design;
    SurfacePlotSettings& m_settings;
    INT4& m_holdSetting;
};

// The X and Y axis limits typed on an options page: an axis whose Define box is checked may have
// a minimum and a maximum, either left empty.
struct PlotAxisLimits {
    bool hasLow = false, hasHigh = false;
    double low = 0, high = 0;
};
// Reads both axes' limits from the options page `dialog`; false after showing why when a field
// holds no number or a minimum is not below its maximum.
bool mReadPlotAxisLimits(host::WindowId dialog, PlotAxisLimits (&axes)[2]);
