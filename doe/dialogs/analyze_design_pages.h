// The pages of Analyze Factorial and Analyze Response Surface Design that are not the dialog's own
// class: the model page of a response-surface analysis (a kind of model, the available and chosen
// terms, blocks in the model), the results pages of factorial analyses (how much is shown, the
// alias table, the terms whose least-squares means are shown), the results page of
// response-surface analyses, the storage page, and the terms page of factorial analyses, which
// rewrites the design's term list. Each edits the working analysis (and design) in place; the
// dialog that opened it keeps the changes only when it ends with OK.
#pragma once
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "doe/dialogs/modal_dialog.h"

#include <string>
#include <vector>

enum : uint32_t {
    // The list pair of the term pages.
    kATAvailable = 7076,
    kATSelected = 7077,
    kATAdd = 7009,
    kATAddAll = 7010,
    kATRemove = 7011,
    kATRemoveAll = 7012,
    kATAvailableLabel = 7731,
    // The model pages.
    kATOrder = 7062,
    kATCross = 7025,
    kATDefault = 7510,
    kATBlocks = 7166,
    kATCenter = 7180,
    // The results pages (two-level designs and response-surface designs).
    kARNoDisplay = 7108,
    kARCoefficients = 7109,
    kARUnusual = 7110,
    kARFullTable = 7111,
    kARAliasNone = 7105,
    kARAliasDefault = 7106,
    kARAliasOrder = 7107,
    kARAliasOrders = 7065,
    // The results page of general full factorial designs.
    kARGNoDisplay = 7105,
    kARGAnova = 7106,
    kARGCovariates = 7107,
    kARGAll = 7108,
};

// The text of term `index` of the design's term list: a main effect as its letter and name, any
// other term as the letters of its factors.
std::string mAnalysisTermText(const CmDesignBlock& design, std::size_t index);

enum class AnalyzeTermPage { SurfaceTerms, FactorialResults, GeneralResults, PlackettBurmanResults };

class CmAnalyzeTermPageDlg : public CmModalDialog {
public:
    CmAnalyzeTermPageDlg(AnalyzeTermPage kind, const CmDesignBlock& design, CmDesignAnalysis& analysis);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    struct Item {
        std::string text;
        std::size_t term = 0; // index in the design's term list
        bool chosen = false;
    };
    void mRefill();
    void mMove(bool toChosen, bool all);
    void mChooseByKind(int index);
    void mShowDisplay(INT4 level, INT4 alias, INT4 aliasOrder);
    AnalyzeTermPage m_kind;
    const CmDesignBlock& m_design;
    CmDesignAnalysis& m_analysis;
    std::vector<Item> m_items;
    std::vector<std::size_t> m_available, m_chosen; // items shown in each list, in list order
    int m_orders = 1;                               // items of the alias-order list
};

// Analyze Response Surface Design - Results: how much printed output the analysis shows.
class CmAnalyzeRSResultsDlg : public CmModalDialog {
public:
    CmAnalyzeRSResultsDlg(const CmDesignBlock& design, CmDesignAnalysis& analysis);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShow(INT4 level);
    const CmDesignBlock& m_design;
    CmDesignAnalysis& m_analysis;
};

// The storage page: which results the analysis command stores in the worksheet.
class CmAnalyzeStorageDlg : public CmModalDialog {
public:
    CmAnalyzeStorageDlg(const CmDesignBlock& design, CmDesignAnalysis& analysis);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShow(const CmDesignAnalysis& a);
    const CmDesignBlock& m_design;
    CmDesignAnalysis& m_analysis;
};

// Analyze Factorial Design - Terms: the model as main effects and interactions of the design's
// factors, chosen from the available terms, up through an order, by crossing main effects or as
// the design's default model. OK checks the model's hierarchy and rewrites the design's term list
// (main effects first, then the chosen interactions), the term flags and the least-squares-means
// flags.
class CmAnalyzeTermsDlg : public CmModalDialog {
public:
    CmAnalyzeTermsDlg(CmDesignBlock& design, CmDesignAnalysis& analysis);
    // The orders offered for n factors.
    static int mOrdersOffered(int n);
    // Every term of order 1 to k of n factors (factor numbers from 1), by order, then factors.
    static std::vector<std::vector<INT4>> mTermsUpThrough(int n, int k);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    using Term = std::vector<INT4>;
    std::string mText(const Term& t) const;
    void mShow();
    void mFromRecords();
    void mAvailableUpThrough(int k);
    void mInsertChosen(const Term& t);
    void mStates();
    CmDesignBlock& m_design;
    CmDesignAnalysis& m_analysis;
    int m_n = 0, m_offered = 1;
    std::vector<Term> m_selected, m_available;
};
