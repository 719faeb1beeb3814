// The Analyze Factorial Design dialog: the response columns of the worksheet's factorial design
// and what its pages hold (the effects plots with their alpha, the residuals and residual plots,
// the results stored). It edits the design's analysis settings; the menu entry keeps them with
// the worksheet and queues the analysis command (FFactorial, or GLM for a general full factorial).
// For a response-surface design it is Analyze Response Surface Design: no effects plots or
// effects, the choice of coded or uncoded units, and the command RSRegress.
#pragma once
#include "doe/analysis_command_text.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>

enum : uint32_t {
    kAFVariables = 7075,
    kAFSelect = 7017,
    kAFResponses = 7190,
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
    // Response-surface designs: the units the data are analysed in.
    kAFCodedUnits = 7135,
    kAFUncodedUnits = 7136,
};

// A response column offered or typed: its number, its name (empty without one), and the reason the
// column cannot serve (0 accepted; REFUSE_... of dialog_filters).
struct ResponseColumnFacts {
    std::function<INT4(const std::string&)> numberOfName; // 0: no such column
    std::function<std::string(INT4)> displayName;         // the column's name, else "Cn"
    std::function<INT4(INT4)> refusal;                    // 0: the column may be a response
    INT4 lastColumn = 0;                                  // the last column in use
    INT4 runs = 0;                                        // the design's run count
};

class CmAnalyzeDesignDlg : public CmModalDialog {
public:
    CmAnalyzeDesignDlg(const CmDesignBlock& design, CmDesignAnalysis& analysis, ResponseColumnFacts facts);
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
    const CmDesignBlock& m_design;
    bool m_surface = false; // a response-surface design
    CmDesignAnalysis& m_analysis;
    ResponseColumnFacts m_facts;
    std::vector<INT4> m_listed; // the columns of the variable list, in its order
};
