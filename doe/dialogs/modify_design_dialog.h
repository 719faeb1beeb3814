// The Modify Design dialog of a design stored in the worksheet and its pages: Modify factors (a
// mixture's variables) gives the factors new names and levels, Replicate Design adds copies of the
// design's rows in new blocks, Randomize Design draws a new run order (for the whole design or one
// block) without moving the rows, Fold Design adds the mirror image of a two-level design on all
// factors or one, Renumber Design (mixtures) writes the run order 1 to n. The modifications
// rewrite the design's columns at once (or those of a copy of the design in a new worksheet).
#pragma once
#include "doe/core/design_block.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <string>
#include <vector>

enum : uint32_t {
    kMDNewWorksheet = 7502,
    kMDModifyFactors = 7503,
    kMDReplicate = 7504,
    kMDRandomize = 7505,
    kMDFold = 7506,
    kMDRenumber = 7506, // mixture designs
    kMDAxial = 7507,
    kMDAxialDefault = 7102,
    kMDAxialFace = 7103,
    kMDAxialCustom = 7104,
    kMDAxialCenter = 7188,
    kMDAxialAlpha = 7189,
    kMDReplicates = 7059,
    kMDFoldAll = 7085,
    kMDFoldOne = 7086,
    kMDFoldFactor = 7061,
    kMDRandomizeAll = 7508,
    kMDRandomizeBlock = 7509,
    kMDBlockList = 7060,
    kMDSeed = 7182,
};

// One design column's values: numbers, or texts for a text column (missing numbers are the
// missing value).
struct DesignColumnValues {
    bool text = false;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::size_t size() const { return text ? texts.size() : numbers.size(); }
};

// The rows of a stored design: standard and run order, point type (empty when the design has no
// such column), blocks and factors.
struct DesignRows {
    std::vector<double> stdOrder, runOrder, pointType;
    DesignColumnValues blocks;
    std::vector<DesignColumnValues> factors;
    // A numeric factor's low and high level, for folding uncoded values about their middle.
    std::vector<std::pair<double, double>> levels;
};

// The next name of a new text block: "NewBlock" when free, else "NewBlock2", "NewBlock3" ... from
// `counter`; the name joins `inUse`. `counter` starts from mNewBlockCounter of the names in use.
std::string mNextNewBlockName(std::vector<std::string>& inUse, long& counter);
long mNewBlockCounter(const std::vector<std::string>& names);

// Adds `replicates` copies of the n rows: standard orders continue by a step, run orders count on,
// every copy in new blocks (one new block for each block).
void mReplicateDesignRows(DesignRows& rows, int replicates);
// Adds the mirror image of the rows: every numeric factor (or only factor `factor`, from 0) is
// negated in coded units (`coded`), or reflected about the middle of its levels otherwise;
// centre points are copied unchanged. The new rows take new blocks, one for each block.
void mFoldDesignRows(DesignRows& rows, int factor, bool coded);
// Adds the axial points of a central composite design and `centre` centre points: for each
// numeric factor j two rows with -alpha and +alpha in coded units (the other factors 0), then the
// centre points with every factor 0; uncoded factors (`coded` false) get the values in their own
// units. `alpha` 0 or less is the default, F to the power 1/4 for the F rows that are not centre
// points. The new rows continue the standard and run orders and form one new block; the point-type
// column is not lengthened. Returns the alpha used.
double mAddAxialRows(DesignRows& rows, double alpha, int centre, bool coded);
// Writes the run orders 1 to n into the rows' run-order column.
void mRenumberRunOrder(DesignRows& rows);
// Shuffles the values in place with the uniform generator (every order equally likely).
void mShuffleValues(std::vector<double>& values);
// Draws a new run order: for the whole design (blocks take consecutive ranges of run orders in a
// random order of the blocks), or for the rows of block `block` (an index into mDistinctBlocks).
void mRandomizeRunOrder(DesignRows& rows, int block);
// The distinct values of the blocks column in order of first appearance, as they are listed.
std::vector<std::string> mDistinctBlocks(const DesignColumnValues& blocks);

// Where the modifications find the design's rows and put them back; both false after a failure.
// `copyToNewWorksheet` (may be empty: no copy can be made) copies the design into a new worksheet,
// which becomes current; `write` then stores the rows there.
struct DesignRowsAccess {
    std::function<bool(DesignRows&)> read;
    std::function<bool(const DesignRows&)> write;
    std::function<bool()> copyToNewWorksheet;
    // After axial points were added: the current worksheet's design becomes a custom central
    // composite design with this alpha.
    std::function<bool(double alpha)> becomeSurface;
    // "Modify factors" (a mixture's "Modify variables"): runs the factors page over `parent`; on
    // its OK renames and recodes the factor columns and stores the design, with `newWorksheet` in
    // a copy of the design in a new worksheet. The page's result.
    std::function<bool(host::WindowId parent, bool newWorksheet)> modifyFactors;
    // After the run order was renumbered: the current worksheet's design is shown in run order.
    std::function<bool()> renumbered;
};

class CmModifyDesignDlg : public CmModalDialog {
public:
    CmModifyDesignDlg(const CmDesignBlock& design, DesignRowsAccess access);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    bool mRunPage(DesignRowsAccess& access);
    bool mRenumber(DesignRowsAccess& access);
    const CmDesignBlock& m_design;
    DesignRowsAccess m_access;
    bool m_mixture = false;
    bool m_twoLevel = false; // two-level and Plackett-Burman: Fold and Add axial points
    bool m_axial = false;
};

class CmModifyReplicatesDlg : public CmModalDialog {
public:
    CmModifyReplicatesDlg(const CmDesignBlock& design, DesignRowsAccess& access);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    DesignRowsAccess& m_access;
};

class CmModifyRandomizeDlg : public CmModalDialog {
public:
    explicit CmModifyRandomizeDlg(DesignRowsAccess& access);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    DesignRowsAccess& m_access;
    std::vector<std::string> m_blocks;
};

class CmModifyFoldDlg : public CmModalDialog {
public:
    CmModifyFoldDlg(const CmDesignBlock& design, DesignRowsAccess& access);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    const CmDesignBlock& m_design;
    DesignRowsAccess& m_access;
};

class CmModifyAxialDlg : public CmModalDialog {
public:
    CmModifyAxialDlg(const CmDesignBlock& design, DesignRowsAccess& access);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    const CmDesignBlock& m_design;
    DesignRowsAccess& m_access;
};
