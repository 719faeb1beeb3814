// Define Custom Factorial and Response Surface Design: columns already in the current worksheet are
// declared the factors of a two-level factorial, a general full factorial or a response-surface
// design. The Designs page names existing columns for the standard order, run order, centre
// points and blocks; the Low/High page gives each factor's levels and whether the data are coded.
// On OK the columns and levels are checked, the bookkeeping columns not named are created, and the
// menu entry keeps the design record with its custom record as the worksheet's design.
#pragma once
#include "base/types.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/custom_design_record.h"
#include "doe/core/design_block.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"
#include "worksheet/doe_obj.h"

#include <string>
#include <vector>

// What the custom design dialogs work on while the menu entry runs.
struct CustomDesignWork {
    CmDesignBlock design;
    CmCustomDesign custom;
    CmDesignAnalysis analysis;
    bool levelsGiven = false;
};

// The named bookkeeping columns checked (standard order, run order, centre points, blocks); false
// after the message.
bool mCheckCustomDesignColumns(CustomDesignWork& work);
// Creates each bookkeeping column not named (StdOrder, RunOrder, Blocks and, for a two-level
// factorial, CenterPt, for a mixture PtType) and, for a mixture design that stores its parameters,
// the Totals, Lower, Upper and Linear columns not named; false after "Error modifying DOE design.".
bool mCompleteCustomDesignColumns(CustomDesignWork& work);
// The levels of a general full factorial's factors from the data; false after the message.
bool mSetGeneralFactorLevels(CustomDesignWork& work);
// Every factor column agrees with the coded or uncoded choice; false after the message.
bool mCheckCodedFactorColumns(const CustomDesignWork& work);
// The level text of a general full factorial factor from its distinct numeric levels.
std::string mNumericLevelText(std::vector<double> levels);

// Control ids.
enum : uint32_t {
    kCusVarList = kVarListId,
    kCusSelect = kVarSelectId,
    kCusFactors = 7190,
    kCusTwoLevel = 7485,
    kCusGeneral = 7486,
    kCusLowHigh = 7004,
    kCusDesigns = 7003,
    // Designs page.
    kCusBlocksField = 7190,
    kCusRunField = 7191,
    kCusStdField = 7192,
    kCusCenterField = 7193,
    kCusStdData = 7492,
    kCusStdColumn = 7493,
    kCusRunData = 7490,
    kCusRunColumn = 7491,
    kCusNoCenter = 7494,
    kCusCenterColumn = 7495,
    kCmxPtUnknown = 7638,
    kCmxPtColumn = 7639,
    kCusNoBlocks = 7487,
    kCusBlocksColumn = 7488,
    // Low/High page.
    kCusLevelsTable = 7222, // columns: letter, name (both read-only), Low, High
    kCusCoded = 7513,
    kCusUncoded = 7514,
};

class CmUserDesignDlg : public CmModalDialog {
public:
    explicit CmUserDesignDlg(CustomDesignWork& work);
    bool mValidateFactors();

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;
    void mFillVarList(uint32_t field) override;

private:
    CustomDesignWork& m_work;
    INT4 m_fewest = 2, m_most = 50;
};

// The Designs page: the template names the design ("UserDesignDesignFact" for a two-level
// factorial, "UserDesignDesign" otherwise).
class CmUserDesignColumnsDlg : public CmModalDialog {
public:
    CmUserDesignColumnsDlg(CustomDesignWork& work, const std::string& templateName);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;
    void mFillVarList(uint32_t field) override;

private:
    void enableFields();
    CustomDesignWork& m_work;
    bool m_centre = false;  // the page has the centre-point (or point-type) group
    bool m_mixture = false; // the group is the point type of a mixture design
};

// The Low/High page of the factors: a table of a row per factor (letter, name, Low, High).
// For a mixture design (custom kind 2) the page lists the process variables instead: Coded is
// offered only when every process-variable column holds -1 and +1, and with Uncoded a numeric
// process variable keeps the levels of its data.
class CmUserDesignLevelsDlg : public CmModalDialog {
public:
    explicit CmUserDesignLevelsDlg(CustomDesignWork& work);
    void mFillTable(bool fromData);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    bool processVariables() const { return m_work.custom.kind == 2; }
    const std::vector<INT4>& columns() const;
    std::vector<CmDesignFactor>& records();
    void markNumeric();
    CustomDesignWork& m_work;
    std::vector<bool> m_marked; // process variables whose numeric data keep their levels
    CmDlgTable m_table;
};
// The columns of the Low/High page's table.
enum : INT4 { kCusLetterColumn = 0, kCusNameColumn = 1, kCusLowColumn = 2, kCusHighColumn = 3 };

// The design menu's Define Custom Design of family 0 (factorial) or 1 (response surface): true when
// the dialog ended with OK and the worksheet now holds the custom design.
bool mRunDefineCustomDesign(INT4 family);

// Define Custom Mixture Design: component columns (and, optionally, an amount column) already in
// the worksheet declared a mixture design. The Lower/Upper page gives the bounds of the
// components against the design's total; the Designs page names the bookkeeping columns.
enum : uint32_t {
    kCmxComponents = 7190,
    kCmxProcess = 7191,
    kCmxAmountField = 7192,
    kCmxConstant = 7592,
    kCmxInColumn = 7593,
    kCmxLowerUpper = 7004,
    kCmxLowHigh = 7005,
    kCmxDesigns = 7003,
    // Lower/Upper page.
    kCmxTotal = 7725,
    kCmxBoundsTable = 7222, // columns: letter, name (both read-only), Lower, Upper
    kCmxLowerColumn = 2,
    kCmxUpperColumn = 3,
    kCmxStoreParameters = 7819,
    kCmxLinear = 7584,
};

class CmUserDesignMixtureDlg : public CmModalDialog {
public:
    explicit CmUserDesignMixtureDlg(CustomDesignWork& work);
    // The component and amount fields read and the data checked; false after the message.
    bool mCheck(bool dataCheck);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;
    void mFillVarList(uint32_t field) override;

private:
    void refresh();
    bool checkProcessVariables(const std::vector<INT4>& components, INT4 rows);
    void enableForProcessVariables(bool any);
    // The variable list made the one of `field` (its target, refilled, Select on with items).
    void serve(uint32_t field);
    // A field read as it loses the focus (its message shown after the focus change).
    void readField(uint32_t field);
    CustomDesignWork& m_work;
    bool m_boundsGiven = false;
    bool m_levelsGiven = false;
    std::vector<INT4> m_lastProcess;
    bool m_storeParameters = false;
    std::vector<INT4> m_lastComponents;
    INT4 m_amountColumn = 0;
    double m_total = 0;
    bool m_proportions = false;
};

// The Lower/Upper page: the total the bounds refer to and a table of a row per component (letter,
// name, Lower, Upper).
class CmUserDesignMixLevelsDlg : public CmModalDialog {
public:
    CmUserDesignMixLevelsDlg(CustomDesignWork& work, INT4 amountColumn, double total, bool proportions);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void fill(bool fromData);
    void readTotal(); // the total field read as it loses the focus
    CustomDesignWork& m_work;
    INT4 m_amountColumn;
    double m_total;
    bool m_proportions;
    CmDlgTable m_table;
};

// The design menu's Define Custom Design of the mixture family: true when the dialog ended with
// OK and the worksheet now holds the custom mixture design.
bool mRunDefineCustomMixtureDesign();
