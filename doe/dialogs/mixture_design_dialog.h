// The Create Mixture Design dialog: simplex centroid, simplex lattice or extreme vertices and the
// number of components, refined on its pages: the design page (degree, centre and axial points,
// replicates for the whole design or by type of point), the components page (one or several
// mixture totals, the components' names and bounds, which follow a changed first total until the
// user edits them), the process-variables page (up to seven, crossed as a full or fractional
// two-level factorial), the options page (random order and its base, storing the design and its
// parameters) and the results page. Every page writes into the one design record the menu entry
// gives it; the entry stores the record and queues the design command.
#pragma once
#include "doe/core/design_block.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <string>
#include <vector>

// The controls (their ids are those of the dialogs' templates).
enum : uint32_t {
    kMixCentroid = 7111,
    kMixLattice = 7112,
    kMixVertices = 7113,
    kMixComponentCount = 7066,
    kMixDisplay = 7013,
    kMixDesigns = 7003,
    kMixComponents = 7018,
    kMixProcessVars = 7019,
    kMixOptions = 7002,
    kMixResults = 7000,
    // The design page.
    kMixDegreeLabel = 7575,
    kMixDegree = 7067,
    kMixCenter = 7169,
    kMixAxial = 7574,
    kMixWholeReps = 7576,
    kMixTypeReps = 7577,
    kMixReplicates = 7578,
    kMixRepsTable = 7579,
    // The components page.
    kMixSingleTotal = 7580,
    kMixMultipleTotals = 7581,
    kMixTotal = 7582,
    kMixTotals = 7583,
    kMixConstraints = 7584,
    kMixComponentTable = 7606,
    // The process-variables page.
    kMixNoProcess = 7588,
    kMixProcessNumber = 7589,
    kMixProcessCount = 7590,
    kMixFraction = 7591,
    kMixProcessType = 7592,
    kMixProcessTable = 7604,
    // The options and results pages.
    kMixRandomize = 7146,
    kMixBaseLabel = 7033,
    kMixBase = 7182,
    kMixStore = 7148,
    kMixStoreParameters = 7819,
    kMixResultsNone = 7566,
    kMixResultsSummary = 7567,
    kMixResultsDetailed = 7568,
    kMixResultsData = 7569,
    // The linear constraints page's table: a column per constraint (1 to 10), its rows the lower
    // bound, the components' coefficients and the upper bound; Display Available Designs' table.
    kMixConstraintTable = 7222,
    kMixDisplayTable = 7222,
    // Modify Variables and its Process Variables page.
    kMixModifyProcess = 7781,
    kMixModifyTable = 7786,
    kMixModifyProcessTable = 7788,
};

// Each page's table (kMixRepsTable, kMixComponentTable, kMixProcessTable, kMixConstraintTable,
// kMixModifyTable, kMixModifyProcessTable) is a table control whose first column names the rows
// (read-only); a failed check puts the cell cursor on the offending cell.

// The mixture defaults: 3 components, one total of 1.0, degree 1, replicate counts 1, random
// order and stored; with `augment` the axial points and a centre point too.
CmDesignBlock mDefaultMixtureDesign(bool augment);
// The largest lattice degree for n components.
INT4 mLargestLatticeDegree(INT4 n);
// The lines of the Display Available Designs page: a heading, then one line per design kind.
std::vector<std::string> mMixtureDesignLines();

class CmMixDesignDlg : public CmModalDialog {
public:
    CmMixDesignDlg(CmDesignBlock& design, bool allowChanges);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mChosen(INT4& type, INT4& n) const;
    void mFillCounts(INT4 type, INT4 keep);
    void mEnablePages(bool on);
    void mRunDesigns();
    CmDesignBlock& m_design;
    bool m_allowChanges;
    bool m_componentsCurrent = false;
    INT4 m_shownType = DESIGN_SIMPLEX_CENTROID;
};

// The design page of the three design types.
class CmMixDesignDesignsDlg : public CmModalDialog {
public:
    explicit CmMixDesignDesignsDlg(CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    INT4 mBlendRows() const;
    void mFillTable(bool defaults);
    void mFillDegrees(INT4 select);
    void mSetEditableRows();
    CmDesignBlock& m_design;
};

// The components page: the totals and the components' names and bounds.
class CmMixDesignComponentsDlg : public CmModalDialog {
public:
    explicit CmMixDesignComponentsDlg(CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    // `deferred`: a field losing the focus leaves its message for after the focus change.
    bool mReadTotals(bool checking, std::vector<double>& totals, bool deferred = false);
    bool mFollowFirstTotal(bool checking, bool deferred = false);
    void mShowTotals(const std::vector<double>& totals);
    void mFillTable(bool defaults);
    std::vector<std::string> mColumnTexts(INT4 column) const;
    CmDesignBlock& m_design;
    std::vector<double> m_totals, m_lower, m_upper;
    std::vector<std::string> m_lowerTexts, m_upperTexts;
    bool m_boundsEdited = false;
};

// The process-variables page.
class CmMixDesignProcessVarsDlg : public CmModalDialog {
public:
    explicit CmMixDesignProcessVarsDlg(CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFillTypes();
    void mFillFractions(INT4 select);
    void mSetEditableRows();
    void mFillTable(bool defaults);
    CmDesignBlock& m_design;
    INT4 m_number = 1, m_typeIndex = 1, m_fraction = 1;
};

// The options page of mixture designs: random order and its base, storing the design and its
// parameters.
class CmMixDesignOptionsDlg : public CmModalDialog {
public:
    explicit CmMixDesignOptionsDlg(CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmDesignBlock& m_design;
};

// The results page: how much the design command prints.
class CmMixDesignResultsDlg : public CmModalDialog {
public:
    explicit CmMixDesignResultsDlg(CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmDesignBlock& m_design;
};

// The linear constraints page: up to ten constraints lower <= c1 x1 + ... + cn xn <= upper, each
// typed into one field as its lower bound, the n coefficients and its upper bound (an empty cell,
// written "", is a bound not given or a coefficient 0).
class CmMixLinearConstraintsDlg : public CmModalDialog {
public:
    CmMixLinearConstraintsDlg(CmDesignBlock& design, bool custom);
    // The n + 2 values of one constraint from its cells; false with the message's id and the
    // offending row (0 the lower bound, 1 to n the coefficients, n + 1 the upper bound).
    static bool mParseConstraint(const std::vector<std::string>& cells, INT4 n, std::vector<double>& values,
                                 INT4& row, UINT4& message, std::string& tooLong);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmDesignBlock& m_design;
};

// Whether `name` may name the column of variable `index` of the design (components from 0, then
// the process variables): true when no other column holds it; otherwise the user has been told.
using MixNameCheck = std::function<bool(INT4 index, const std::string& name)>;

// Modify Variables of a mixture design: the components' names, and on its Process Variables page
// the process variables' names and low and high settings. Only the design record changes; the
// menu entry renames the columns.
class CmModifyMixVarsDlg : public CmModalDialog {
public:
    CmModifyMixVarsDlg(CmDesignBlock& design, MixNameCheck nameFree);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill();
    CmDesignBlock& m_design;
    MixNameCheck m_nameFree;
    std::vector<CmDesignFactor> m_snapshot; // the process variables the page edits
};

class CmModifyMixProcVarsDlg : public CmModalDialog {
public:
    CmModifyMixProcVarsDlg(std::vector<CmDesignFactor>& snapshot, INT4 components, MixNameCheck nameFree);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill();
    std::vector<CmDesignFactor>& m_snapshot;
    INT4 m_components;
    MixNameCheck m_nameFree;
};

// The run counts of the simplex designs by number of components, to look at.
class CmMixDesignDisplayDlg : public CmModalDialog {
public:
    CmMixDesignDisplayDlg();

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override { return true; }
    void mResetDefaults() override {}
};
