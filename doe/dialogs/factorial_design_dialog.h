// The Create Factorial Design dialog: the kind of design (2-level with default or with specified
// generators, Plackett-Burman, general full factorial), the number of factors, and the design's
// runs, centre points, replicates and blocks, the factors' names and levels, the random order and
// whether the design is stored in the worksheet. Its buttons open the pages that fill those in:
// Display Available Designs, Designs (the catalogue's designs, generators), Factors, Options and
// Results; what a page accepts shows in the dialog's fields, which OK reads. It edits a design
// record; the menu entry stores it and queues the design command.
#pragma once
#include "doe/design_block.h"
#include "doe/dialogs/modal_dialog.h"

// The controls (their ids are those of the dialog's template).
enum : uint32_t {
    kFDTwoLevel = 7078,
    kFDSpecifyGenerators = 7079,
    kFDPlackettBurman = 7080,
    kFDGeneralFull = 7081,
    kFDFactorCount = 7058,
    kFDRuns = 7100,
    kFDCenterPoints = 7101,
    kFDReplicates = 7102,
    kFDBlocks = 7103,
    kFDLevels = 7104,
    kFDNames = 7105,
    kFDRandomize = 7106,
    kFDSeed = 7107,
    kFDStore = 7108,
    kFDDisplayDesigns = 7013,
    kFDDesigns = 7003,
    kFDFactors = 7001,
    kFDOptions = 7002,
    kFDResults = 7000,
};

class CmFactorialDesignDlg : public CmModalDialog {
public:
    explicit CmFactorialDesignDlg(CmDesignBlock& design);

    // The design a new dialog starts from: 2 factors, 4 runs, 1 block, randomised and stored.
    static CmDesignBlock mDefaultDesign();
    // Checks the fields and writes them into `out`; false after a message.
    bool mReadFields(CmDesignBlock& out);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill(const CmDesignBlock& d);
    INT4 mChosenType() const;
    // The record made ready for the pages of the chosen type and number of factors (false when
    // the number of factors is not one the type allows: its message was shown).
    bool mPrepareForPages();
    void mRunPage(uint32_t button);
    CmDesignBlock& m_design;
    bool m_factorsCurrent = true;
};
