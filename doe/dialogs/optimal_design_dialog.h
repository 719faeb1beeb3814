// The Select Optimal Design dialog of response-surface and mixture designs: a subset of the
// design's runs chosen by D-optimality over the terms chosen on its Terms page, or by distance
// over typed design columns; or a design augmented or evaluated. Its Methods, Options and Results
// pages set the search, what is stored and what is printed. OK builds one OptDesign command (with
// a Name command before it when the selection indicator is kept); the menu entry queues them.
// The Terms page is the model page of the response-surface analysis or the terms page of the
// mixture analysis, in their Select Optimal Design form.
#pragma once
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "doe/core/mixture_analysis.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <string>
#include <vector>

enum : uint32_t {
    kODDOptimality = 7765,
    kODDistance = 7766,
    kODPoints = 7725,
    kODColumns = 7190,
    kODSelect = 7762,
    kODAugment = 7763,
    kODEvaluate = 7764,
    kODAugmentColumn = 7191,
    kODEvaluateColumn = 7192,
    kODUnitsLabel = 7776,
    kODProportions = 7585,
    kODPseudo = 7586,
    kODTerms = 7005,
    kODMethods = 7006,
    kODOptions = 7002,
    kODResults = 7000,
    // Methods page.
    kODSequential = 7768,
    kODGenerated = 7769,
    kODPercent = 7770,
    kODTrials = 7591,
    kODBase = 7725,
    kODExchange = 7811,
    kODFedorov = 7812,
    kODNone = 7813,
    kODExchangePoints = 7814,
    // Results page.
    kODBriefNone = 7772,
    // Options page.
    kODStoreIndicator = 7771,
    kODStoreRows = 7158,
    kODCopyAlso = 7159,
};

// What the dialog and its pages hold.
struct OptimalDesignSettings {
    bool distance = false; // distance-based optimality, else D-optimality
    INT4 task = 0;         // 0 select, 1 augment/improve, 2 evaluate
    INT4 points = 0;
    std::string designColumns, augmentColumn, evaluateColumn; // as typed
    bool pseudo = false;                                      // mixtures: pseudocomponents
    std::vector<bool> terms;  // one per candidate term of the design (see mCandidateTerms)
    bool termsChosen = false; // the Terms page was accepted: the model exists
    bool blocksInModel = false;
    bool termsShown = false; // the Terms page was shown since the settings were reset
    // Mixture designs: the terms the mixture terms page lists, the chosen ones marked, and the
    // page's orders and inverse box.
    std::vector<MixtureTerm> mixtureTerms;
    CmMixtureAnalysis mixture;
    // Methods page.
    bool methodsEmit = true;
    INT4 initial = 0; // 0 sequential, 1 generated
    INT4 search = 0;  // 0 exchange, 1 Fedorov, 2 none
    INT4 percent = 50, trials = 10, exchangePoints = 1;
    double base = 0;
    // Results page.
    bool resultsVisited = false;
    INT4 brief = 2;
    // Options page.
    bool storeIndicator = true, storeRows = true, copyAlso = false;
    std::string extraColumns;
};

// The worksheet as the dialog and its command text see it.
struct OptimalDesignColumns {
    bool mixture = false;
    std::vector<INT4> factors;     // factors or components, in order
    std::vector<INT4> process;     // process variables
    std::vector<bool> processText; // which process variables hold text (none when empty)
    INT4 amount = 0;               // mixtures with several totals
    INT4 blocks = 0;               // the blocks column, 0 without one
    INT4 blockCount = 1;
    std::vector<INT4> carried; // standard order and run order
    INT4 pointType = 0;        // mixtures: the point-type column, carried after the blocks
    INT4 runs = 0;
    std::function<std::string(INT4)> columnText;      // 'name' or Cn
    std::function<INT4(const std::string&)> numberOf; // 0: no column in use of that name
    std::function<bool(const std::string&)> nameUsed;
    INT4 freeColumn = 0; // the first free column after the ones in use
    // The columns of the design's length that are not all missing, as the variable lists offer
    // them, and whether each holds text.
    std::vector<CmVarListItem> listable;
    std::vector<bool> listableText;
    // The design's responses, which no column field takes (the lists leave them out).
    std::vector<INT4> responses;
    // The design the Terms page lists the terms of; without it the page is not shown.
    const CmDesignBlock* design = nullptr;
    // Mixture designs: the model text of the chosen terms (the terms separated by " &\n   ",
    // ending ";\n"), empty when the terms do not make a model.
    std::function<std::string(const std::vector<MixtureTerm>&)> mixtureModelText;
};

// The candidate terms of the design, each as the indices of the factors it multiplies: the
// linear terms, then (response-surface designs) the squares, then the two-factor interactions.
std::vector<std::vector<INT4>> mCandidateTerms(const OptimalDesignColumns& columns);
// Parses a list of columns (names, quoted names, Cn; a dash between two of them gives every column
// between them); false with the unknown one in `bad`.
bool mParseOptimalColumns(const std::string& text, const OptimalDesignColumns& columns,
                          std::vector<INT4>& out, std::string& bad);
// The commands OK queues: the Name command (empty when none) and the OptDesign command.
struct OptimalDesignText {
    std::string name, command;
};
OptimalDesignText mBuildOptimalDesignText(const OptimalDesignSettings& s,
                                          const OptimalDesignColumns& columns);
// The dialog's checks at OK: 0 when the settings may run, else the message id (with the focus).
UINT4 mCheckOptimalDesign(const OptimalDesignSettings& s, const OptimalDesignColumns& columns,
                          uint32_t& focus, std::string& bad);

class CmSelectOptDesignDlg : public CmModalDialog {
public:
    CmSelectOptDesignDlg(OptimalDesignSettings& settings, const OptimalDesignColumns& columns);
    static OptimalDesignSettings mDefaults(const OptimalDesignColumns& columns);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

    void mFillVarList(uint32_t field) override;

private:
    // The field's columns parsed as it loses the focus; an unknown one is reported afterwards.
    void mCheckField(uint32_t field);
    void mShow(const OptimalDesignSettings& s);
    void mRead(OptimalDesignSettings& s) const;
    void mEnableControls();
    OptimalDesignSettings& m_settings;
    OptimalDesignSettings m_work; // the pages' settings while the dialog is up
    const OptimalDesignColumns& m_columns;
};

// Runs the Terms page of the design (the response-surface model page or the mixture terms page,
// captioned "Select Optimal Design - Terms") on the settings; true when it ended with OK.
bool mRunOptimalTermsPage(host::WindowId owner, OptimalDesignSettings& s,
                          const OptimalDesignColumns& columns);
// The mixture model kind the terms page offers: 1 with process variables, 2 with several totals
// (an amount column), else 0.
INT4 mOptimalMixtureKind(const OptimalDesignColumns& columns);

class CmSelectOptDesignMethodsDlg : public CmModalDialog {
public:
    CmSelectOptDesignMethodsDlg(OptimalDesignSettings& s, bool initialControls);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mEnableControls();
    OptimalDesignSettings& m_s;
    bool m_initial;
};

class CmSelectOptDesignResultsDlg : public CmModalDialog {
public:
    explicit CmSelectOptDesignResultsDlg(OptimalDesignSettings& s);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    OptimalDesignSettings& m_s;
};

class CmSelectOptDesignOptionsDlg : public CmModalDialog {
public:
    CmSelectOptDesignOptionsDlg(OptimalDesignSettings& s, const OptimalDesignColumns& columns);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;
    void mFillVarList(uint32_t field) override;

private:
    void mEnableControls();
    OptimalDesignSettings& m_s;
    const OptimalDesignColumns& m_columns;
};
