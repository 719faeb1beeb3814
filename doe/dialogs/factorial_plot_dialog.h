// The Factorial Plots dialog of a factorial design: the main effects, interaction and cube plots,
// each requested by its check box and set up on its page (the responses, the factors to include,
// for the first two a title), drawn from data means or from the fitted means of the models the
// analysis fitted. The settings of each plot are kept with the worksheet in its plot record; the
// menu entry queues the plot macros.
#pragma once
#include "doe/core/design_block.h"
#include "doe/core/plot_command_text.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/modal_dialog.h"
#include "worksheet/doe_obj.h"

enum : uint32_t {
    kFPMain = 7169,
    kFPInteraction = 7170,
    kFPCube = 7171,
    kFPMainSetup = 7014,
    kFPInteractionSetup = 7015,
    kFPCubeSetup = 7016,
    kFPDataMeans = 7483,
    kFPFittedMeans = 7484,
    kFPResponses = 7190,
    // The list pair of the setup pages: the factors (or process variables) available and chosen,
    // the four move buttons, and the label over the pair (7860 plus the plot kind).
    kFPAvailable = 7076,
    kFPFactors = 7077,
    kFPAdd = 7009,
    kFPAddAll = 7010,
    kFPRemove = 7011,
    kFPRemoveAll = 7012,
    kFPPairLabel = 7860,
    kFPTitle = 7195,
    kFPOptions = 7002,
    kFPFullMatrix = 7167,
    kFPYMin = 7193,
    kFPYMax = 7194,
};

// The worksheet records of the three plots (main effects, interaction, cube).
inline constexpr INT4 kFactorialPlotRecords[3] = {22, 23, 24};
inline constexpr INT4 kFactorialPlotRecordSize = 1376;

FactorialPlotSettings mDecodeFactorialPlotRecord(const CmDOEBlock& record);
// The record of `plot` written over `base` (bytes the plain values do not show are kept).
CmDOEBlock mEncodeFactorialPlotRecord(const FactorialPlotSettings& plot, const CmDOEBlock& base);

class CmFactPlotDlg : public CmModalDialog {
public:
    // `plots`: the main effects, interaction and cube settings.
    CmFactPlotDlg(const CmDesignBlock& design, const CmDOEFittedModels& models, FactorialPlotSettings* plots,
                  ResponseColumnFacts facts);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    bool mGeneral() const { return m_design.type == DESIGN_GENERAL_FULL; }
    // A mixture design: the plots are over its process variables, from data means.
    bool mMixture() const;
    const CmDesignBlock& m_design;
    const CmDOEFittedModels& m_models;
    FactorialPlotSettings* m_plots;
    ResponseColumnFacts m_facts;
};

class CmFactPlotSetupDlg : public CmModalDialog {
public:
    CmFactPlotSetupDlg(const CmDesignBlock& design, const CmDOEFittedModels& models,
                       FactorialPlotSettings& plot, bool fittedMeans, const ResponseColumnFacts& facts);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;
    // The columns the responses field may take: those the worksheet offers as responses (with
    // fitted means, only those with a fitted model).
    void mFillVarList(uint32_t field) override;

private:
    // One entry of the list pair: "letter:name" and whether it is chosen.
    struct Item {
        std::string text;
        bool chosen = false;
    };
    bool mMixture() const;
    // Why column `c` cannot be a response of the plot (0: it can).
    INT4 mRefusal(INT4 c) const;
    // The response columns typed in the field, checked against the worksheet; false after the
    // message (shown now, or after the focus change when `deferred`).
    bool mReadResponses(std::vector<INT4>& columns, bool deferred);
    // Both lists refilled from the items, each in the items' order.
    void mShowItems();
    // The marked items of one list (all of them, or the one double-clicked) moved to the other.
    void mMove(bool toChosen, bool all, bool current);
    // The factors offered ("A", "B", ...) or, for a mixture design, its process variables ("X1", ...).
    std::vector<std::string> mItemLetters() const;
    std::vector<std::string> mItemNames() const;
    const CmDesignBlock& m_design;
    const CmDOEFittedModels& m_models;
    FactorialPlotSettings& m_plot;
    bool m_fitted;
    const ResponseColumnFacts& m_facts;
    INT4 m_fewestResponses = 1, m_fewestFactors = 2, m_mostFactors = 50;
    // The page's copy of the record (its Options page edits it too): the record takes it on OK,
    // so that a Cancel after Reset Defaults keeps the title and the Y scale.
    FactorialPlotSettings m_work;
    std::vector<Item> m_items;
};

// The Options page of the main effects and interaction plots: the Y scale's limits (either may be
// left empty), the full interaction plot matrix and the title.
class CmFactPlotOptionsDlg : public CmModalDialog {
public:
    explicit CmFactPlotOptionsDlg(FactorialPlotSettings& plot);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    FactorialPlotSettings& m_plot;
};

// Whether every response of the plot has a fitted model of the same factors as the first one's,
// which includes every chosen factor.
bool mFactorialPlotFitsModels(const CmDesignBlock& design, const CmDOEFittedModels& models,
                              const FactorialPlotSettings& plot);
