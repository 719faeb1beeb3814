// The Analyze Factorial Design dialog: the response columns of the worksheet's factorial design,
// with buttons that open its pages (terms, covariates, graphs, results, storage). It edits the
// design's analysis settings (pages edit a working copy, kept only when the dialog ends with OK);
// the menu entry keeps them with the worksheet and queues the analysis command (FFactorial, or GLM
// for a general full factorial). For a response-surface design it is Analyze Response Surface
// Design: no covariates, the choice of coded or uncoded units, and the command RSRegress. The same
// class serves the Covariates page and the Graphs pages (with the effects plots for two-level and
// Plackett-Burman designs, without them otherwise).
#pragma once
#include "doe/core/analysis_command_text.h"
#include "doe/dialogs/dialog_columns.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>

enum : uint32_t {
    kAFVariables = 7075,
    kAFSelect = 7017,
    kAFResponses = 7190,
    // The page buttons.
    kAFTerms = 7005,
    kAFCovariates = 7006,
    kAFGraphs = 7007,
    kAFResults = 7000,
    kAFStorage = 7008,
    // The Graphs page (the variables field is 7190).
    kAFVersusVariables = 7155,
    kAFNormal = 7149,
    kAFPareto = 7150,
    kAFAlpha = 7201,
    kAFRegular = 7108,
    kAFStandardized = 7109,
    kAFDeleted = 7110,
    kAFHistogram = 7151,
    kAFNormalPlot = 7152,
    kAFVersusFits = 7153,
    kAFVersusOrder = 7154,
    kAFStoreFits = 7156,
    kAFStoreResiduals = 7157,
    kAFStoreStandardized = 7158,
    kAFStoreDeleted = 7159,
    kAFStoreEffects = 7160,
    kAFStoreCoefficients = 7161,
    kAFStoreMatrix = 7162,
    kAFStoreLeverages = 7163,
    kAFStoreCook = 7164,
    kAFStoreDFITS = 7165,
    kAFStoreFactorial = 7179,
    kAFStoreModel = 7586,
    // Response-surface designs: the units the data are analysed in.
    kAFCodedUnits = 7135,
    kAFUncodedUnits = 7136,
};

// The columns of a typed response list, with each as a message names it (as typed) in `shown`;
// `unknown` gets the first item that names no column and does not read as a column number.
std::vector<INT4> mParseResponseList(const ResponseColumnFacts& facts, const std::string& text,
                                     std::vector<std::string>& shown, std::string& unknown);

// The code of a term of factors (numbered from 1), or 0 when no code writes them.
INT4 mTermCodeOfFactors(const std::vector<INT4>& factors);

// What one object of the dialog class shows: the dialog itself, its Covariates page or a Graphs page.
enum class AnalyzeDesignPage { Main, Covariates, Graphs };

class CmAnalyzeDesignDlg : public CmModalDialog {
public:
    // `design` is the working design: the Terms page of a factorial design rewrites its term list.
    CmAnalyzeDesignDlg(CmDesignBlock& design, CmDesignAnalysis& analysis, ResponseColumnFacts facts,
                       AnalyzeDesignPage page = AnalyzeDesignPage::Main);
    static CmDesignAnalysis mDefaultAnalysis(const CmDesignBlock& design);
    // The term codes of the design's default model (a two-level design with default generators
    // names its terms by letters: they are turned into codes here).
    static std::vector<INT4> mDefaultTermCodes(const CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill(const CmDesignAnalysis& a);
    // Places the controls of the main box and of the Covariates page.
    void mPlaceControls();
    // The labels of the field and of the units (0 when the box has none).
    host::WindowId m_fieldLabel = 0, m_unitsLabel = 0;
    void mFillGraphs(const CmDesignAnalysis& a);
    bool mNoEffectsPlots() const;
    void mEnableVariables(bool on);
    // The columns named in the variables field, checked for this object's use; false after a
    // message. `limit` columns at most; `needOne`: an empty field is refused.
    // `deferred`: the field is losing the focus, and a message is shown once that is over.
    bool mReadVariables(std::vector<INT4>& columns, INT4 limit, bool needOne, bool deferred = false);
    void mFillVarList(uint32_t field) override;
    INT4 mRefusal(INT4 column) const;
    bool mOKMain();
    void mOpenPage(uint32_t button);
    CmDesignBlock& m_design;
    AnalyzeDesignPage m_page = AnalyzeDesignPage::Main;
    bool m_surface = false; // a response-surface design
    CmDesignAnalysis& m_analysis;
    CmDesignAnalysis m_work;    // what the main dialog and its pages edit
    CmDesignBlock m_workDesign; // the design as the Terms page leaves it
    ResponseColumnFacts m_facts;
};
