// The Response Optimizer dialog and its Setup and Options sub-dialogs. The main dialog chooses up
// to 25 response columns that have a stored model of the worksheet's design; Setup gives each
// chosen response its goal, bounds, weight and importance (one row per response); Options takes
// an optional starting point, the settings at which covariates are held and the three output
// choices. They edit a working copy of the worksheet's optimizer settings; the menu entry keeps
// them with the worksheet on OK and queues the MROptimize command text built from them.
//
// The sub-dialogs' tables are table controls: the Setup table has one row per response (its goal a
// drop-down cell of Minimize, Target and Maximize), the starting-point tables one row per factor
// (a text factor's value a drop-down cell of its two levels), the covariate table one row per
// covariate.
#pragma once
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"
#include "doe/optimizer/mropt_dialog_checks.h"
#include "doe/optimizer/mropt_settings.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The controls of the main dialog.
enum : uint32_t {
    kMOAvailable = 7076,
    kMOSelected = 7077,
    kMOAdd = 7009,
    kMOAddAll = 7010,
    kMORemove = 7011,
    kMORemoveAll = 7012,
    kMOSetup = 7003,
    kMOOptions = 7002,
    kMOProportions = 7701, // mixture designs: the units the models are fitted in
    kMOPseudo = 7702,
};
// The Options sub-dialog's check boxes and covariate hold buttons.
enum : uint32_t {
    kMOOptiPlot = 7231,
    kMOStoreDesirability = 7232,
    kMOLocals = 7233,
    kMOHoldLabel = 7796,
    kMOHoldHigh = 7802,
    kMOHoldMiddle = 7801,
    kMOHoldLow = 7800,
    // The starting-point table (and the Setup table), and the second table: the covariates of a
    // factorial design, or a mixture design's process variables or amount total.
    kMOStartTable = 7222,
    kMOSecondTable = 7223,
};
// The columns of the Setup table, one row per response.
enum : INT4 {
    kMOResponseColumn = 0,
    kMOGoalColumn = 1,
    kMOLowerColumn = 2,
    kMOTargetColumn = 3,
    kMOUpperColumn = 4,
    kMOWeightColumn = 5,
    kMOImportanceColumn = 6,
};
// The value column of the starting-point tables ("Starting value") and of the covariate table
// ("Setting"); column 0 names the row.
constexpr INT4 kMOValueColumn = 1;

// What the dialogs need to know of the worksheet and its design.
struct MROptDialogFacts {
    INT4 family = 0; // 0 factorial, 1 response surface, 2 mixture
    // The response columns with a stored model of the design's family, ascending.
    std::vector<INT4> candidates;
    // The list text of a column: "C%-6lu" and the column's label.
    std::function<std::string(INT4)> listText;
    // One row per factor of the starting-point table: its name, whether it is a text factor
    // (with its level texts), and the range its value must lie in.
    struct Factor {
        std::string name;
        bool text = false;
        std::string lowText, highText;
        double low = -1, high = 1;
    };
    std::vector<Factor> factors;
    bool coded = false; // the design is stored in coded units (text factors take -1 and 1)
    // Factorial family: the covariate columns of every stored model, their names, and a
    // covariate's default setting by hold choice (0 mean, 1 largest, 2 smallest value).
    std::function<std::vector<INT4>()> covariateColumns;
    std::function<std::string(INT4)> columnName;
    std::function<double(INT4, INT4)> covariateSetting;
    bool layoutMode = false; // graph layout mode is on: no optimization plot
    // Mixture family: the number of components (the first rows of the starting-point table,
    // the process variables follow), whether the design is analysed in pseudocomponents or
    // stored in amounts with its amount totals, and whether a response's stored model has an
    // inverse term (such a model cannot be fitted in pseudocomponents).
    INT4 components = 0;
    bool designPseudo = false;
    bool inAmounts = false;
    std::vector<double> totals;
    // The rows after the components are the second starting-point table: one per process
    // variable, or the single amount total when the design keeps several amounts.
    bool amountTotal = false;
    std::function<bool(INT4)> hasInverseTerm;
};

// The column number of a list text ("C" and up to five digits after it).
INT4 mMROptListColumn(const std::string& text);

class CmMROptDlg : public CmModalDialog {
public:
    CmMROptDlg(MROptFields& settings, const MROptDialogFacts& facts);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mAfterMove();
    void mMoveOne();
    void mMoveBack();
    bool mCountAllowed();
    void mRunSetup();
    void mRunOptions();
    void mSetUnits(bool pseudo);
    MROptFields& m_settings;
    const MROptDialogFacts& m_facts;
};

class CmMROptSetupDlg : public CmModalDialog {
public:
    CmMROptSetupDlg(std::vector<CmMROptResponse>& records, INT4 family);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFillRow(INT4 row, const CmMROptResponse& r);
    std::vector<CmMROptResponse>& m_records;
    CmDlgTable m_table;
};

class CmMROptOptionsDlg : public CmModalDialog {
public:
    CmMROptOptionsDlg(MROptFields& settings, const MROptDialogFacts& facts);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    INT4 mHoldChoice() const;
    void mCollectCovariates();
    void mFillCovariates();
    void mMakeStartTable(CmDlgTable& table, uint32_t id, std::size_t first, std::size_t end,
                         const std::string& heading, INT4 capacity);
    void mMakeCovariateTable();
    // The table and row of factor i's starting value.
    CmDlgTable& mStartTableOf(std::size_t i, INT4& row);
    bool mCheckStart(std::vector<OptStartRow>& rows);
    MROptFields& m_settings;
    const MROptDialogFacts& m_facts;
    std::map<INT4, double> m_covariates;
    std::vector<INT4> m_covariateRows; // the map's columns in the order of the covariate rows
    std::size_t m_firstSecond = 0;     // the first factor of the second table (mixture family)
    CmDlgTable m_start;
    CmDlgTable m_second; // the covariates (factorial family) or the second starting-point table
};
