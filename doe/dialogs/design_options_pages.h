// The Options and Results pages of Create Factorial Design and Create Response Surface Design:
// folding and the fraction of a two-level design, randomization with its base, whether the design
// is stored in the worksheet, how much of the design the design command prints and the content of
// a two-level design's alias table. Each page edits the design record only on OK; the design
// command text (mBuildDesignCommandTexts) carries the fields as subcommands.
#pragma once
#include "doe/core/design_block.h"
#include "doe/dialogs/modal_dialog.h"

enum : uint32_t {
    // Options.
    kDONoFold = 7084,
    kDOFoldAll = 7085,
    kDOFoldOne = 7086,
    kDOFoldFactor = 7061,
    kDOFractionLabel = 7032,
    kDOPrincipal = 7087,
    kDOFractionNumber = 7088,
    kDOFraction = 7183,
    kDORandomize = 7146,
    kDOBaseLabel = 7033,
    kDOBase = 7182,
    kDOStore = 7148,
    // Results.
    kDRNone = 7090,
    kDRSummary = 7091,
    kDRAlias = 7089, // the response-surface page: summary table
    kDRData = 7092,  // the response-surface page uses 7091 for summary and data tables
    kDRRelation = 7093,
    kDRDefaultAlias = 7094,
    kDRAliasOrder = 7095,
    kDROrderList = 7062,
};

// The largest order of interactions an alias table of k factors may go up to.
INT4 mLargestAliasOrder(INT4 k);

// The options page of two-level factorial designs: fold, fraction, randomize, base, store.
class CmFactorialOptionsDlg : public CmModalDialog {
public:
    explicit CmFactorialOptionsDlg(CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    INT4 mFractions() const; // the number of fractions; 1 for a full factorial
    // The fractions the design command takes: folding doubles the base runs, so half as many.
    INT4 mFractions(bool folding) const;
    bool mFoldChosen() const;   // a fold radio button other than "Do not fold" is checked
    void mShowFractionChoice(); // enables the fraction controls by the fractions the fold leaves
    CmDesignBlock& m_design;
};

// The options page of Plackett-Burman, general full factorial and response-surface designs:
// randomize, base, store.
class CmDesignOptionsDlg : public CmModalDialog {
public:
    CmDesignOptionsDlg(CmDesignBlock& design, bool responseSurface);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmDesignBlock& m_design;
};

// The results page of two-level factorial designs: the printed results and the alias table's
// content.
class CmFactorialResultsDlg : public CmModalDialog {
public:
    explicit CmFactorialResultsDlg(CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmDesignBlock& m_design;
};

// The results page of response-surface designs: none, the summary table, or it and the data table.
class CmRSResultsDlg : public CmModalDialog {
public:
    explicit CmRSResultsDlg(CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmDesignBlock& m_design;
};
