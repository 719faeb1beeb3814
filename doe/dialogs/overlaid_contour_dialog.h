// The Overlaid Contour Plot dialog of an analysed response-surface or factorial design: the
// contours of up to ten responses, each between a low and a high value given on the Contours page,
// overlaid over two factors, the other factors held at the middle of their ranges (response
// surface) or at their low levels (factorial). The settings are kept with the worksheet in its
// overlaid plot record; the menu entry queues the plot.
#pragma once
#include "doe/core/design_block.h"
#include "doe/dialogs/modal_dialog.h"
#include "doe/dialogs/surface_plot_dialog.h"

#include <functional>
#include <string>
#include <vector>

enum : uint32_t {
    kOCResponses = 7077,
    kOCXAxis = 7069,
    kOCYAxis = 7070,
    kOCCoded = 7792,
    kOCUncoded = 7793,
    kOCContours = 7021,
    kOCSettings = 7022,
    kOCOptions = 7002,
    kOCLowFirst = 7202,
    kOCHighFirst = 7212,
};

inline constexpr INT4 kOverlaidPlotRecord = 27;

class CmRSPlotOptimizeDlg : public CmModalDialog {
public:
    // `numberOfName`: the column a typed name stands for (0: none); `columnLabel`: a column's name.
    CmRSPlotOptimizeDlg(const CmDesignBlock& design, const CmDOEFittedModels& models, ContourPlotRecord& plot,
                        std::function<INT4(const std::string&)> numberOfName,
                        std::function<std::string(INT4)> columnLabel);
    // For the covariates of the responses' models on the Settings page.
    PlotCovariateFacts covariates;

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    bool mCheckAndStore();
    const CmDesignBlock& m_design;
    const CmDOEFittedModels& m_models;
    ContourPlotRecord& m_plot;
    std::function<INT4(const std::string&)> m_numberOfName;
    std::function<std::string(INT4)> m_label;
    std::vector<INT4> m_factors;
    std::vector<bool> m_known; // the contours of each listed response were given
};

class CmRSPlotOptimizeContoursDlg : public CmModalDialog {
public:
    CmRSPlotOptimizeContoursDlg(const CmDesignBlock& design, ContourPlotRecord& plot,
                                std::vector<bool>& known, std::function<std::string(INT4)> columnLabel);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    ContourPlotRecord& m_plot;
    std::vector<bool>& m_known;
    std::function<std::string(INT4)> m_label;
};
