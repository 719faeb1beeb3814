// The pages that edit parts of a design plot's settings: the contour levels and line styles of a
// contour plot, the axis limits and title of a contour, surface, overlaid contour or trace plot,
// and the colours of a surface (wireframe) plot. Each learns from the settings' plot kind which
// caption to show and changes the settings only on OK.
#pragma once
#include "doe/design_block.h"
#include "doe/dialogs/modal_dialog.h"
#include "doe/plot_command_text.h"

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
    // The hold settings page: the choices and one setting field per factor.
    kPPHoldHigh = 7126,
    kPPHoldMiddle = 7127,
    kPPHoldLow = 7128,
    kPPFactorSetting = 8500,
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
// factor at one of its two level texts). OK stores the hold values and the choice.
class CmPlotHoldSettingsDlg : public CmModalDialog {
public:
    // `holdSetting`: 0 middle, 1 high, 2 low.
    CmPlotHoldSettingsDlg(const CmDesignBlock& design, SurfacePlotSettings& settings, INT4& holdSetting);
    // The hold value of factor `i` for a choice.
    static double mHoldValue(const CmDesignFactor& f, INT4 choice);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShowChoice(INT4 choice);
    const CmDesignBlock& m_design;
    SurfacePlotSettings& m_settings;
    INT4& m_holdSetting;
};
