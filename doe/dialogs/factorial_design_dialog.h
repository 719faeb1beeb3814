// The Create Factorial Design dialog: the kind of design (2-level with default or with specified
// generators, Plackett-Burman, general full factorial) and the number of factors. Its buttons open
// the pages that complete the design: Display Available Designs, Designs (the catalogue's designs,
// generators, runs, centre points, replicates, blocks), Factors, Options and Results. OK accepts
// only a design a Designs page confirmed for the type and count shown. It edits a design record;
// the menu entry stores it and queues the design command.
#pragma once
#include "doe/core/design_block.h"
#include "doe/dialogs/modal_dialog.h"

// The controls (their ids are those of the dialog's template).
enum : uint32_t {
    kFDTwoLevel = 7078,
    kFDSpecifyGenerators = 7079,
    kFDPlackettBurman = 7080,
    kFDGeneralFull = 7081,
    kFDFactorCount = 7058, // the list of the numbers of factors, 2 first
    kFDDisplayDesigns = 7013,
    kFDDesigns = 7003,
    kFDFactors = 7001,
    kFDOptions = 7002,
    kFDResults = 7000,
};

class CmFactorialDesignDlg : public CmModalDialog {
public:
    explicit CmFactorialDesignDlg(CmDesignBlock& design);

    // The design a new dialog starts from: 2 factors, 4 runs, 1 block, randomised and stored, no
    // design confirmed yet.
    static CmDesignBlock mDefaultDesign();

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    INT4 mChosenType() const;
    INT4 mChosenCount() const;
    // The list of the numbers of factors refilled from 2 to `most`, the selection kept when it fits.
    void mFillCounts(INT4 most);
    // Factors, Options and Results usable only while a design is confirmed (Results for a
    // two-level design only).
    void mEnablePages();
    // The record made ready for the Designs page of the chosen type and number of factors.
    void mPrepareForDesigns();
    void mRunPage(uint32_t button);
    CmDesignBlock& m_design;
    bool m_factorsCurrent = true;
    INT4 m_shownType = 0; // the type whose numbers of factors the list shows
};
