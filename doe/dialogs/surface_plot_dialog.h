// The Contour/Surface (Wireframe) Plots dialog of an analysed response-surface or factorial
// design: a contour plot and a surface plot, each requested by its check box and set up on its
// page (the response whose fitted model is drawn, the factors on the axes or all pairs of factors,
// coded or uncoded units); the other factors are held at the middle of their ranges (response
// surface) or at their low levels (factorial). The settings of each plot are kept with the
// worksheet in its plot settings record; the menu entry queues the plot commands.
#pragma once
#include "doe/core/design_block.h"
#include "doe/core/plot_command_text.h"
#include "doe/dialogs/modal_dialog.h"
#include "doe/dialogs/plot_pages.h"
#include "worksheet/doe_obj.h"

#include <functional>
#include <string>

enum : uint32_t {
    kSPContour = 7172,
    kSPSurface = 7173,
    kSPContourSetup = 7019,
    kSPSurfaceSetup = 7020,
    kSPSinglePair = 7117,
    kSPAllPairs = 7118,
    kSPResponse = 7068,
    kSPXAxis = 7069,
    kSPYAxis = 7070,
    kSPCoded = 7135,
    kSPUncoded = 7136,
    kSPContours = 7021, // "&Wireframe..." on the page of a surface plot
    kSPOptions = 7002,
    kSPSettings = 7022,
};

// The worksheet records of the contour and surface plots.
inline constexpr INT4 kContourPlotRecord = 25, kSurfacePlotRecord = 26;
inline constexpr INT4 kContourPlotRecordSize = 2128;

// One plot's settings record in plain values.
struct ContourPlotRecord {
    SurfacePlotSettings settings;
    INT4 holdSetting = 0; // other factors held at 0 the middle, 1 high, 2 low
    bool requested = false;
    bool holdsInitialised = false;
};
ContourPlotRecord mDecodeContourPlotRecord(const CmDOEBlock& record);
// The record of `plot` written over `base` (bytes not named here kept; empty: zeroes).
CmDOEBlock mEncodeContourPlotRecord(const ContourPlotRecord& plot, const CmDOEBlock& base);

class CmRSPlotDlg : public CmModalDialog {
public:
    CmRSPlotDlg(const CmDesignBlock& design, const CmDOEFittedModels& models, ContourPlotRecord& contour,
                ContourPlotRecord& surface, std::function<std::string(INT4)> columnLabel);
    // For the covariates of the response's models on the setup page's Settings page.
    PlotCovariateFacts covariates;

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    bool mCheckRecord(const ContourPlotRecord& plot, bool contour) const;
    const CmDesignBlock& m_design;
    const CmDOEFittedModels& m_models;
    ContourPlotRecord& m_contour;
    ContourPlotRecord& m_surface;
    std::function<std::string(INT4)> m_label;
};

class CmRSPlotSetupDlg : public CmModalDialog {
public:
    CmRSPlotSetupDlg(const CmDesignBlock& design, const CmDOEFittedModels& models, ContourPlotRecord& plot,
                     std::function<std::string(INT4)> columnLabel);
    // The hold value of each factor by the record's hold setting.
    static void mInitialiseHolds(const CmDesignBlock& design, ContourPlotRecord& plot);
    PlotCovariateFacts covariates;

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill();
    // The response chosen, refused (with its message) when its model has fewer than two factors.
    bool mCheckResponse(INT4& response);
    const CmDesignBlock& m_design;
    const CmDOEFittedModels& m_models;
    ContourPlotRecord& m_plot;
    std::function<std::string(INT4)> m_label;
    std::vector<INT4> m_responses; // the columns offered
    std::vector<INT4> m_factors;   // the factors offered (numbers from 1)
};
