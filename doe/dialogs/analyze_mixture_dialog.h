// Analyze Mixture Design: the response columns of the worksheet's mixture design, the type of
// model, the units of the components and the model fitting method, with its pages: the terms of
// the model (and, for the term-selection methods, their options: alphas, forced terms, the
// number of alternative terms), the residual graphs, the results shown and the results stored.
// The dialog edits the design's analysis settings and the chosen terms; the menu entry turns
// them into the MixRegress command and the stored mixture models of the responses.
#pragma once
#include "doe/core/mixture_analysis.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <vector>

enum : uint32_t {
    kAMComponentsOnly = 7570,
    kAMWithProcess = 7571,
    kAMAmount = 7573,
    kAMProportions = 7585,
    kAMPseudo = 7586,
    kAMMethod = 7789,
    kAMTerms = 7005,
    kAMGraphs = 7007,
    kAMResults = 7000,
    kAMStorage = 7008,
    // The terms page.
    kAMOrder = 7558,
    kAMInverse = 7555,
    kAMSecondOrder = 7557,
    kAMAvailable = 7076,
    kAMSelected = 7077,
    kAMAdd = 7009,
    kAMAddAll = 7010,
    kAMRemove = 7011,
    kAMRemoveAll = 7012,
    kAMBlocks = 7166,
    kAMOptions = 7002,
    // The options page.
    kAMAlphaEnter = 7725,
    kAMAlphaRemove = 7726,
    kAMBest = 7727,
    // The stepwise options page's terms to begin with.
    kAMStartAvailable = 7079,
    kAMStarting = 7080,
    kAMStartAdd = 7013,
    kAMStartAddAll = 7014,
    kAMStartRemove = 7015,
    kAMStartRemoveAll = 7016,
    // The results page.
    kAMNoDisplay = 7108,
    kAMCoefficients = 7109,
    kAMUnusual = 7110,
    kAMFullTable = 7111,
    // The storage page.
    kAMStoreFits = 7156,
    kAMStoreResiduals = 7157,
    kAMStoreStandardized = 7158,
    kAMStoreDeleted = 7159,
    kAMStoreCoefficients = 7161,
    kAMStoreMatrix = 7162,
    kAMStoreModel = 7586,
    kAMStoreLeverages = 7163,
    kAMStoreCook = 7164,
    kAMStoreDFITS = 7165,
    // The graphs page.
    kAMRegular = 7108,
    kAMStandardized = 7109,
    kAMDeleted = 7110,
    kAMHistogram = 7151,
    kAMNormalPlot = 7152,
    kAMVersusFits = 7153,
    kAMVersusOrder = 7154,
};

// What the analysis dialog and its pages edit: the analysis settings, the mixture settings and the
// terms offered with the chosen ones (empty until a model was chosen).
struct MixtureAnalysisState {
    CmDesignAnalysis analysis;
    CmMixtureAnalysis mixture;
    std::vector<MixtureTerm> terms;
};

class CmAnalyzeMixDsgnDlg : public CmModalDialog {
public:
    CmAnalyzeMixDsgnDlg(const CmDesignBlock& design, MixtureAnalysisState& state, ResponseColumnFacts facts);
    // The terms of the default model: linear and two-component blending terms, with the
    // first-order process-variable or amount terms the type of model asks for.
    static std::vector<MixtureTerm> mDefaultTerms(const CmDesignBlock& design, INT4 modelKind);
    // The check a term-selection method makes of the responses (none is constant); it reports
    // its own message. Without one every response passes.
    std::function<bool(const std::vector<INT4>&)> checkResponses;

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    INT4 mGetModelType() const;
    // Reads the type of model, the units and the responses; false after a message.
    bool mGatherMainFields();
    // The columns of the responses field, checked; false after the message (`deferred`: shown
    // once the field has lost the focus). `needOne`: an empty field is refused.
    bool mReadResponses(std::vector<INT4>& columns, bool needOne, bool deferred);
    void mFillVarList(uint32_t field) override;
    // The method or the type of model changed: every earlier setting goes.
    void mClearSettings(INT4 modelKind, INT4 method);
    const CmDesignBlock& m_design;
    MixtureAnalysisState& m_state;
    ResponseColumnFacts m_facts;
    INT4 m_method = 0;
    bool m_firstAnalysis = false;
};

// The terms page: the component model, inverse terms, the process-variable or amount order, the
// available and selected terms, blocks in the model; Options opens the options page of the
// term-selection methods.
class CmAnalyzeMixDsgnTermsDlg : public CmModalDialog {
public:
    CmAnalyzeMixDsgnTermsDlg(const CmDesignBlock& design, MixtureAnalysisState& state, bool firstAnalysis);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFillLists();
    // Applies a changed order choice (the list rebuilt with its default terms); true when done.
    bool mTakeOrders();
    void mMove(bool toSelected, bool all);
    const CmDesignBlock& m_design;
    MixtureAnalysisState& m_state;
    std::vector<MixtureTerm> m_terms;
    INT4 m_order = 2, m_secondOrder = 1;
    bool m_inverse = false;
    bool m_firstAnalysis = false;
};

// The options page of stepwise, forward selection and backward elimination: the alphas, the
// number of alternative terms to show, the terms forced into every model and (stepwise) the terms
// the search begins with; no term is both forced and one to begin with.
class CmAnalyzeMixDsgnOptionsDlg : public CmModalDialog {
public:
    CmAnalyzeMixDsgnOptionsDlg(const CmDesignBlock& design, MixtureAnalysisState& state,
                               std::vector<MixtureTerm> chosen);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill(const CmMixtureAnalysis& m);
    const CmDesignBlock& m_design;
    MixtureAnalysisState& m_state;
    std::vector<MixtureTerm> m_chosen;
    std::vector<bool> m_forced;
    std::vector<bool> m_starting;
};
