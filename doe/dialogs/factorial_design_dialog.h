// The Create Factorial Design dialog: the kind of design (2-level with default generators,
// Plackett-Burman, general full factorial), the number of factors, and what its pages hold: the
// runs, centre points, replicates and blocks of the design, the factors' names and levels, the
// random order and whether the design is stored in the worksheet. It edits a design record; the
// menu entry stores it and queues the design command.
#pragma once
#include "doe/design_block.h"
#include "doe/dialogs/modal_dialog.h"

// The controls (their ids are those of the dialog's template).
enum : uint32_t {
    kFDTwoLevel = 7078,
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
    CmDesignBlock& m_design;
};
