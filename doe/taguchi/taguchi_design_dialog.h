// The Create Taguchi Design dialog and its pages: the kind of design and number of factors on the
// dialog itself; the orthogonal arrays that fit them on the Designs page (with the signal factor of
// dynamic designs); the factors' names, level values and array columns, or the interactions to
// keep estimable, on the Factors and Interactions pages; whether the design is stored on the
// Options page; and the arrays of the catalogue to look at. Every page edits a copy of the design
// and writes it back on its OK; the menu entry stores the accepted design and queues OADesign.
#pragma once
#include "base/printf_format.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"
#include "doe/taguchi/taguchi_objects.h"

#include <memory>
#include <string>
#include <vector>

// The controls (their ids are those of the dialogs' templates).
enum : uint32_t {
    // the main dialog
    kTGTwoLevel = 7533, // 7533 to 7537: 2-, 3-, 4-, 5-level and mixed designs
    kTGMixed = 7537,
    kTGFactorCount = 7058,
    kTGDisplayDesigns = 7013,
    kTGDesigns = 7003,
    kTGFactors = 7001,
    kTGOptions = 7002,
    // Options
    kTGStore = 7548,
    // Designs
    kTGRunsLabel = 7029,
    kTGLevelsLabel1 = 7549,
    kTGLevelsLabel2 = 7550,
    kTGDesignList = 7074,
    kTGSignal = 7538,
    // Factors: the factor table (one row per factor) and the signal table (one row)
    kTGToColumns = 7544,
    kTGToInteractions = 7545,
    kTGInteractions = 7546,
    kTGFactorTable = 7547,
    kTGSignalLabel = 7703,
    kTGSignalTable = 7223,
    // Interactions
    kTGAvailable = 7076,
    kTGSelected = 7077,
    kTGAdd = 7009,
    kTGAddAll = 7010,
    kTGRemove = 7011,
    kTGRemoveAll = 7012,
    kTGFactorList = 7705,
};

// The columns of the factor table: the factor's letter, its name, its level values, its array
// column (a choice of the allowed columns; read-only when the columns follow the interactions) and
// its number of levels; of the signal table: the name and the level values.
enum : INT4 {
    kTGLabelColumn = 0,
    kTGNameColumn = 1,
    kTGLevelValuesColumn = 2,
    kTGArrayColumn = 3,
    kTGLevelCountColumn = 4,
    kTGSignalNameColumn = 0,
    kTGSignalLevelsColumn = 1,
};

// One line of the Designs page: runs, then levels and factors of one group (single-level kinds) or
// of two groups (the mixed kind; the second pair 0 otherwise).
struct TaguchiDesignRow {
    INT4 runs = 0, levels1 = 0, factors1 = 0, levels2 = 0, factors2 = 0;
    bool mixed = false;
};

// The largest number of factors of a kind (0 two-level, 1 three-, 2 four-, 3 five-level, 4 mixed).
INT4 mTaguchiMaxFactors(INT4 levelType);
// The arrays that hold n factors of the kind, in the page's order.
std::vector<TaguchiDesignRow> mTaguchiDesignRows(INT4 levelType, INT4 n);
// The line of a row in the designs list.
std::string mFormatTaguchiDesignRow(const TaguchiDesignRow& row);
// The design type (1 to 21) of a row, 0 when none fits.
INT4 mTaguchiRowDesignType(const TaguchiDesignRow& row);
// The array's columns of each level group for a design type; false for an unknown type.
bool mTaguchiArrayColumns(INT4 type, bool mixed, INT4& columns1, INT4& columns2);

// Whether the design's array and factor counts allow interactions: 0 when they do, else the
// message that says why not.
UINT4 mTaguchiInteractionsRefused(const CmTaguchiDesign& design);
// The two-factor interactions the design's array can estimate at all, in the page's order.
std::vector<CmTaguchiTermRec> mTaguchiOfferedTerms(const CmTaguchiDesign& design);
// Checks a selection of interactions against the design's array: 0 when it can be held, else the
// message and its number argument.
UINT4 mTaguchiCheckInteractions(const CmTaguchiDesign& design, const std::vector<CmTaguchiTermRec>& selected,
                                INT4& argument);

class CmTaguchiDesignDlg : public CmModalDialog {
public:
    explicit CmTaguchiDesignDlg(CmTaguchiDesign& design);
    const CmTaguchiDesign& mWorking() const { return m_design; }

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mUpdateControls();
    void mFillFactorCounts(INT4 levelType, INT4 select);
    INT4 mCheckedType() const;
    INT4 mSelectedCount() const;
    void mSyncFactorCount();
    void mEnablePages();
    CmTaguchiDesign m_design;
    CmTaguchiDesign& m_caller;
};

class CmTaguchiDesignsDlg : public CmModalDialog {
public:
    explicit CmTaguchiDesignsDlg(CmTaguchiDesign& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mUpdateControls();
    void mApplySelection();
    CmTaguchiDesign& m_design;
    std::vector<TaguchiDesignRow> m_rows;
    CmTaguchiDesign m_page; // the array numbers and flags the page has chosen
    INT4 m_index = 0;
};

class CmTaguchiFactorsDlg : public CmModalDialog {
public:
    CmTaguchiFactorsDlg(CmTaguchiDesign& design, bool focusSignal);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShow();
    void mSetMode(bool byInteractions);
    void mReadTable(bool all);
    bool mFail(CmDlgTable& table, INT4 column, std::size_t row, UINT4 message,
               std::initializer_list<zul::FormatArg> args = {});
    CmTaguchiDesign& m_design;
    CmTaguchiDesign m_copy;
    bool m_focusSignal;
    CmDlgTable m_factors;
    CmDlgTable m_signal;
};

class CmTaguchiInteractionsDlg : public CmModalDialog {
public:
    explicit CmTaguchiInteractionsDlg(CmTaguchiDesign& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mShowTerms();
    // Moves the marked items (all of them, or the current one) between the lists.
    void mMove(bool toSelected, bool all, bool current);
    std::vector<CmTaguchiTermRec> mSelectedTerms() const;
    CmTaguchiDesign& m_design;
    std::vector<CmTaguchiTermRec> m_terms;
};

class CmTaguchiOptionsDlg : public CmModalDialog {
public:
    explicit CmTaguchiOptionsDlg(CmTaguchiDesign& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmTaguchiDesign& m_design;
    bool m_store;
};

// The catalogue's arrays by kind with the numbers of factors each holds, to look at.
class CmTaguchiAvailableDesignsDlg : public CmModalDialog {
public:
    CmTaguchiAvailableDesignsDlg();
    // The lines shown: per table its title, its column titles and its rows, cells separated by
    // runs of blanks.
    static std::vector<std::string> mLines();

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override { return true; }
    void mResetDefaults() override {}

private:
    std::vector<std::unique_ptr<CmDlgTable>> m_tables;
};
