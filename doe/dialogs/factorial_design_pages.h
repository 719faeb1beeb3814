// The pages of Create Factorial Design that choose the design itself: the two-level Designs page
// (the catalogue's fractions of the chosen number of factors, with centre points, replicates and
// blocks, or, for a design whose generators the user specifies, its Generators page), the
// Plackett-Burman Designs page, the general full factorial Designs page (levels of each factor,
// replicates, blocking on replicates) and Display Available Designs. Each page edits the design
// record the main dialog hands it; its OK marks the design as specified.
#pragma once
#include "doe/core/design_block.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"

#include <string>
#include <vector>

// The controls (their ids are those of the pages' templates).
enum : uint32_t {
    kFPDesignsHeading = 7028,
    kFPRunsHeading = 7029,
    kFPResolutionHeading = 7030,
    kFPFractionHeading = 7031,
    kFPDesignList = 7074,
    kFPCenterList = 7073,
    kFPReplicateList = 7059,
    kFPBlockList = 7060,
    kFPCenter = 7181,
    kFPReplicates = 7186,
    kFPGenerators = 7004,
    kFPFactorGenerators = 7184,
    kFPBlockGenerators = 7185,
    kFPPBRuns = 7063,
    kFPBlockOnReplicates = 7477,
    kFPReplicatesLabel = 7478,
    kFPTable = 7222,
};
// The columns of the general full factorial Designs page's table: the factor's letter, its name
// and its number of levels.
enum : INT4 {
    kFPLetterColumn = 0,
    kFPNameColumn = 1,
    kFPLevelCountColumn = 2,
};

// One design of the two-level catalogue for a number of factors: its runs and the list's line
// (fraction, runs, resolution, 2**(k-p)).
struct TwoLevelDesignEntry {
    INT4 runs = 0;
    std::string line;
};
// The designs of k factors (2 to 15) in 4 to 128 runs, fewest runs first.
std::vector<TwoLevelDesignEntry> mTwoLevelDesigns(INT4 k);
// The heading the designs list's lines stand under.
std::string mTwoLevelDesignsHeading();
// The numbers of blocks a design of k factors in `runs` runs with `replicates` replicates can be
// split into: every count from 1 to 100 that divides replicates x the largest number of blocks.
std::vector<INT4> mTwoLevelBlockCounts(INT4 k, INT4 runs, INT4 replicates);
// The run counts of a Plackett-Burman design of k factors: multiples of 4 above k, at least 8, up
// to 48.
std::vector<INT4> mPlackettBurmanRuns(INT4 k);

// The added factors' generators typed as "E=ABC F=ABD" (or "E = ABC, F = ABD") read into the
// record: the generator of each added factor, new added factors named by their letters, the
// added-factor count. False with the message to show (the record unchanged) otherwise.
bool mReadFactorGenerators(CmDesignBlock& design, const std::string& typed, std::string& message);
// The block generators typed as "ABCD ABE" read into the record; false with the message.
bool mReadBlockGenerators(CmDesignBlock& design, const std::string& typed, std::string& message);
// The texts the Generators page shows for the record's added factors and block generators.
std::string mFactorGeneratorsText(const CmDesignBlock& design);
std::string mBlockGeneratorsText(const CmDesignBlock& design);

// The factor records reset to the letters' names, numeric, levels -1 and 1.
void mResetFactorRecords(CmDesignBlock& design);

// The Designs page of a two-level design: the catalogue's designs for the number of factors; with
// default generators the centre points, replicates and blocks as lists, with specified generators
// the centre points and replicates as fields and the Generators button.
class CmFactorialDesignsDlg : public CmModalDialog {
public:
    CmFactorialDesignsDlg(CmDesignBlock& design, bool factorsCurrent);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFillBlocks();
    void mEnableGenerators(INT4 runs);
    INT4 mSelectedRuns() const;
    CmDesignBlock& m_design;
    bool m_factorsCurrent;
    bool m_generatorsMode;
    INT4 m_shownDesign = 0, m_shownReplicates = 0;
};

// The Generators page of a two-level design with specified generators.
class CmDesignGeneratorsDlg : public CmModalDialog {
public:
    explicit CmDesignGeneratorsDlg(CmDesignBlock& design);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmDesignBlock& m_design;
};

// The Designs page of a Plackett-Burman design: runs, total centre points, replicates.
class CmPBDesignsDlg : public CmModalDialog {
public:
    CmPBDesignsDlg(CmDesignBlock& design, bool factorsCurrent);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmDesignBlock& m_design;
    bool m_factorsCurrent;
};

// The Designs page of a general full factorial design: each factor's name and number of levels
// (2 to 10), the replicates and whether the replicates are blocks.
class CmGFDesignsDlg : public CmModalDialog {
public:
    CmGFDesignsDlg(CmDesignBlock& design, bool factorsCurrent);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFillRows(bool defaults);
    CmDesignBlock& m_design;
    bool m_factorsCurrent;
    CmDlgTable m_table;
};

// Display Available Designs: the two-level catalogue's resolutions by runs and factors and the
// Plackett-Burman designs (`general` false), or what a general full factorial design allows.
// The colour of a cell of the table of available designs: red for resolution III, yellow for IV,
// green for V and higher and for the full factorial (999); 0 (the table's own colour) where no
// design exists.
uint32_t mResolutionColour(INT4 resolution);

class CmAvailableDesignsDlg : public CmModalDialog {
public:
    explicit CmAvailableDesignsDlg(bool general);
    // The rows of the two-level table: a heading of factor counts, then one line per run count.
    static std::vector<std::string> mTableLines();

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override { return true; }
    void mResetDefaults() override {}

private:
    bool m_general;
    CmDlgTable m_table;
};
