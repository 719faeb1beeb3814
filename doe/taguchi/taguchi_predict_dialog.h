// The Predict Taguchi Results dialog and its pages: the characteristics to predict and whether the
// predictions are stored on the dialog itself; the main effects and interactions of the model on
// the Terms page; the new factor levels on the Levels page, as worksheet columns or constants, or
// chosen from each factor's levels, in coded or uncoded units. Every page edits a copy of the
// predict settings and writes it back on its OK; the menu entry stores the accepted settings and
// queues the %ROBUST and %PREDICT calls.
#pragma once
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"
#include "doe/taguchi/taguchi_objects.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum : uint32_t {
    kTPSN = 7174,
    kTPMean = 7740,
    kTPStdev = 7176,
    kTPLnStdev = 7857,
    kTPStore = 7548,
    kTPTerms = 7005,
    kTPLevels = 7759,
    // Terms
    kTPAvailable = 7076,
    kTPSelected = 7077,
    kTPAdd = 7009,
    kTPAddAll = 7010,
    kTPRemove = 7011,
    kTPRemoveAll = 7012,
    // Levels: a table with a row per factor of the chosen main effects
    kTPUncoded = 7514,
    kTPCoded = 7513,
    kTPVariables = 7706,
    kTPList = 7707,
    kTPLevelTable = 7222,
};
// The columns of the levels table: the factor (read-only) and its new levels (a variable's name,
// or in the list method a choice of the factor's levels).
enum : INT4 {
    kTPFactorColumn = 0,
    kTPLevelsColumn = 1,
};

// The check of the Levels page's cells against the worksheet: one column or constant per factor
// record, every value a level of the factor; false after a message with `bad` the failing row.
using TaguchiLevelCheck = std::function<bool(const std::vector<CmTaguchiFactorRec>& factors,
                                             const std::vector<std::string>& cells, bool coded, INT4& bad)>;

// What the Levels page's variable list needs of the worksheet: the columns and stored constants
// that pass the filter flags with the row count (in coded units also without the columns that
// cannot hold level numbers), and the kind of data of the variable a cell names (0: it names none
// in use, 1 numbers, 2 text).
struct TaguchiLevelVariables {
    std::function<std::vector<CmVarListItem>(INT4 flags, INT4 rows, bool coded)> items;
    std::function<INT4(const std::string&)> namedKind;
};

// The text of a factor in the terms lists: its name, or its column.
std::string mTaguchiFactorShown(const CmTaguchiFactorRec& f);
// The main-effect term of factor i ("A:Name") and the interaction term of factors i and j ("AB").
CmTaguchiTermRec mTaguchiMainTerm(const CmTaguchiDesign& design, INT4 i);
CmTaguchiTermRec mTaguchiPairTerm(const CmTaguchiDesign& design, INT4 i, INT4 j);

class CmTaguchiPredictDlg : public CmModalDialog {
public:
    CmTaguchiPredictDlg(const CmTaguchiDesign& design, const CmTaguchiAnalysis& analysis,
                        CmTaguchiPredict& settings, TaguchiLevelCheck checkLevels,
                        TaguchiLevelVariables variables = {});

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShow();
    bool mOneResponse() const { return m_analysis.m_i4ResponseCount == 1; }
    void mOpenTerms();
    void mOpenLevels();
    const CmTaguchiDesign& m_design;
    const CmTaguchiAnalysis& m_analysis;
    CmTaguchiPredict m_working;
    CmTaguchiPredict& m_caller;
    TaguchiLevelCheck m_checkLevels;
    TaguchiLevelVariables m_variables;
};

class CmTaguchiPredictTermsDlg : public CmModalDialog {
public:
    CmTaguchiPredictTermsDlg(const CmTaguchiDesign& design, CmTaguchiPredict& settings);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShowTerms();
    void mMove(bool toSelected, bool all, bool current);
    const CmTaguchiDesign& m_design;
    CmTaguchiPredict m_copy;
    CmTaguchiPredict& m_caller;
    std::vector<CmTaguchiTermRec> m_terms;
    std::vector<std::string> m_selected;
};

class CmTaguchiPredictLevelsDlg : public CmModalDialog {
public:
    CmTaguchiPredictLevelsDlg(const CmTaguchiDesign& design, CmTaguchiPredict& settings,
                              TaguchiLevelCheck check, TaguchiLevelVariables variables = {});
    // The filter flags of the variable list: every kind of column and constant at first; once the
    // current cell names a variable, the kinds that variable allows (level numbers in coded units,
    // else text or numbers as it holds).
    static INT4 mListFlags(bool coded, INT4 namedKind);
    // The level records of the chosen main effects for a method (variables or a list), the
    // previous records of the same column carried over.
    static std::vector<CmTaguchiFactorRec>
    mRecords(const CmTaguchiDesign& design, const CmTaguchiPredict& settings, bool variables, bool coded);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShow();
    // The level cell of `row` became the current cell.
    void mRowChosen(std::size_t row);
    // The variable list refilled with the filter; enabled in the variables method when it has items.
    void mFillList(INT4 flags);
    void mEnableList();
    // The selected variable's name written into the current row's cell; the next row becomes current.
    void mPutSelection();
    // The rows a listed column must have: the design's runs, times the signal's levels when dynamic.
    INT4 mRequiredRows() const;
    const CmTaguchiDesign& m_design;
    CmTaguchiPredict m_copy;
    CmTaguchiPredict& m_caller;
    TaguchiLevelCheck m_check;
    TaguchiLevelVariables m_variables;
    std::unique_ptr<CmDlgVarList> m_list;
    std::size_t m_row = 0;
    std::vector<CmTaguchiFactorRec> m_records;
    CmDlgTable m_table;
};
