// The Analyze Taguchi Design dialog and its pages: the response columns on the dialog itself; the
// main-effects and interaction plots, the response tables, the signal-to-noise ratio or reference
// point and the results to store on the Graphs, Tables, Options and Storage pages, the
// interactions to plot on the Graphs page's Interactions page. Every page edits a copy of the
// analysis settings and writes it back on its OK; the menu entry stores the accepted settings and
// queues the %ROBUST call.
#pragma once
#include "doe/dialogs/modal_dialog.h"
#include "doe/taguchi/taguchi_objects.h"

#include <functional>
#include <string>
#include <vector>

enum : uint32_t {
    kTARResponses = 7190,
    kTAGraphs = 7007,
    kTATables = 7000,
    kTAOptions = 7002,
    kTAStorage = 7008,
    // Graphs
    kTAGraphSN = 7727,
    kTAGraphMeans = 7729,
    kTAGraphStdevs = 7731,
    kTAGraphSlopes = 7736,
    kTAScatter = 7737,
    kTAInteractions = 7546,
    // Tables
    kTATableSN = 7174,
    kTATableStdevs = 7176,
    kTATableMeans = 7740,
    kTATableSlopes = 7738,
    // Options
    kTALarger = 7142,
    kTANominal1 = 7143,
    kTANominal2 = 7144,
    kTASmaller = 7145,
    kTAUseReference = 7864,
    kTANoReference = 7865,
    kTAYRef = 7739,
    kTASRef = 7726,
    kTALogStd = 7177,
    // Storage
    kTAStoreSN = 7174,
    kTAStoreMeans = 7175,
    kTAStoreStdevs = 7176,
    kTAStoreCv = 7178,
    kTAStoreLnStdevs = 7857,
    kTAStoreSlopes = 7738,
    kTAStoreIntercepts = 7866,
    // Interactions (plots)
    kTATermsAvailable = 7076,
    kTATermsSelected = 7077,
    kTATermsAdd = 7009,
    kTATermsAddAll = 7010,
    kTATermsRemove = 7011,
    kTATermsRemoveAll = 7012,
    kTATermsFactors = 7705,
    kTAMatrixLayout = 7791,
    kTASeparateLayout = 7778,
};

// What the dialog needs of the worksheet: the number of columns a typed response list names
// (false after a message), and whether an item names a variable in use.
struct TaguchiAnalyzeWorksheet {
    std::function<bool(const std::string&, INT4&)> parseResponses;
    std::function<bool(const std::string&)> isVariableName;
    // The columns the variable list offers: numeric, not all missing, of the design's length,
    // neither a factor nor the signal column.
    std::function<std::vector<CmVarListItem>()> responseColumns;
};

class CmTaguchiAnalyzeDlg : public CmModalDialog {
public:
    // `design` is the worksheet's design: the Interactions page changes its selected interactions.
    CmTaguchiAnalyzeDlg(CmTaguchiDesign& design, CmTaguchiAnalysis& settings,
                        TaguchiAnalyzeWorksheet worksheet);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;
    void mFillVarList(uint32_t field) override;

private:
    CmTaguchiDesign& m_design;
    CmTaguchiAnalysis m_working;
    CmTaguchiAnalysis& m_caller;
    TaguchiAnalyzeWorksheet m_worksheet;
};

// One page of check boxes and radio buttons over a copy of the settings (Graphs, Tables, Options
// and Storage; the kind of page picks its controls).
class CmTaguchiAnalyzePage : public CmModalDialog {
public:
    enum Kind { Graphs, Tables, Options, Storage };
    CmTaguchiAnalyzePage(Kind kind, CmTaguchiDesign& design, CmTaguchiAnalysis& settings);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    // The check boxes of the page and the flags they show.
    std::vector<std::pair<uint32_t, bool CmTaguchiAnalysis::*>> mBoxes() const;
    void mShow();
    void mEnable();
    Kind m_kind;
    CmTaguchiDesign& m_design;
    CmTaguchiAnalysis m_copy;
    CmTaguchiAnalysis& m_caller;
};

// The interactions to plot: ordered pairs of factors, and whether each plot has its own graph.
class CmTaguchiAnalyzeTermsDlg : public CmModalDialog {
public:
    CmTaguchiAnalyzeTermsDlg(CmTaguchiDesign& design, CmTaguchiAnalysis& settings);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mBuild();
    void mShowTerms();
    void mMove(bool toSelected, bool all, bool current);
    CmTaguchiDesign& m_design;
    CmTaguchiAnalysis& m_settings;
    std::vector<CmTaguchiTermRec> m_terms;
    std::vector<std::string> m_selected; // texts in the selected list's order
};
