// The Create Response Surface Design dialog: central composite or Box-Behnken, the number of
// factors, and the design itself chosen on the Designs page from a fixed catalogue (runs, blocks,
// centre points, alpha); the factors' names and levels, the options (random order, its base,
// whether the design is stored in the worksheet) and the printed results are on the Factors,
// Options and Results pages, usable once a design is chosen. Display Available Designs shows the
// whole catalogue. It edits a design record; the menu entry stores it and queues the design
// command.
#pragma once
#include "doe/core/design_block.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"

#include <string>
#include <vector>

// The controls (their ids are those of the dialogs' templates).
enum : uint32_t {
    kRSCentralComposite = 7098,
    kRSBoxBehnken = 7099,
    kRSFactorCount = 7058,
    kRSDisplayDesigns = 7013,
    kRSDisplayTable = 7222, // Display Available Designs: designs by number of factors
    kRSDesigns = 7003,
    kRSResults = 7000,
    kRSFactors = 7001,
    kRSOptions = 7002,
    // The Designs pages.
    kRSDesignList = 7074,
    kRSDefaultCenter = 7100,
    kRSCustomCenter = 7101,
    kRSCubeCenter = 7187,
    kRSAxialCenter = 7188,
    kRSAxialLabel = 7046,
    kRSDefaultAlpha = 7102,
    kRSFaceCentered = 7103,
    kRSCustomAlpha = 7104,
    kRSAlpha = 7189,
    kRSBBBlocks = 7060,
    kRSBBCenter = 7181,
    kRSBBRuns = 7029,
    kRSBBDefaultCenter = 7042,
};

// One central composite design of the catalogue: "Full" or "Half", runs, blocks (0: unblocked),
// the centre points of the cube and of the axial block, and the default alpha.
struct CCCatalogueEntry {
    std::string kind;
    INT4 runs = 0, blocks = 0, cube = 0, axial = 0;
    double alpha = 0;
};
// The central composite designs of k factors (2 to 6) in list order; empty for other counts.
std::vector<CCCatalogueEntry> mCentralCompositeDesigns(INT4 k);
// The entry of `design` (type central composite) in its factor count's list; -1 when none fits.
INT4 mCentralCompositeIndex(const CmDesignBlock& design);

// The Box-Behnken design of k factors (3 to 7): runs, default centre points, and the number of
// blocks of its blocked form (1: none).
struct BBCatalogueEntry {
    INT4 runs = 0, centerPoints = 0, blocks = 1;
};
BBCatalogueEntry mBoxBehnkenDesign(INT4 k);

// The catalogue's design line for a list: kind, runs, blocks, centre points (of the cube and the
// axial block when blocked), alpha.
std::string mCentralCompositeLine(const CCCatalogueEntry& e);
// The two heading lines the central composite list's columns line up under.
std::vector<std::string> mCentralCompositeHeadings();

class CmRSDesignDlg : public CmModalDialog {
public:
    // `specified`: the record already holds a design chosen on the Designs page.
    CmRSDesignDlg(CmDesignBlock& design, bool specified);

    // The design a new dialog starts from: central composite, 2 factors, no design chosen yet.
    static CmDesignBlock mDefaultDesign();
    bool mSpecified() const { return m_specified; }

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFillCounts(bool boxBehnken, INT4 select);
    void mEnablePages(bool on);
    void mChosen(INT4& type, INT4& k) const;
    void mPrepareForDesigns();
    CmDesignBlock& m_design;
    bool m_specified;
    bool m_factorsCurrent = false;
    INT4 m_shownType = DESIGN_CENTRAL_COMPOSITE;
};

// The Designs page of a central composite design: the catalogue entries of the record's factor
// count, default or typed centre points, default, face-centred or typed alpha.
class CmCCDesignsDlg : public CmModalDialog {
public:
    CmCCDesignsDlg(CmDesignBlock& design, bool factorsCurrent);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mEnableFields();
    CmDesignBlock& m_design;
    bool m_factorsCurrent;
};

// The Designs page of a Box-Behnken design: one or the blocked form, default or typed centre
// points.
class CmBBDesignsDlg : public CmModalDialog {
public:
    CmBBDesignsDlg(CmDesignBlock& design, bool factorsCurrent);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    CmDesignBlock& m_design;
    bool m_factorsCurrent;
};

// The catalogue's run counts by design and number of factors, to look at.
class CmRSAvailableDesignsDlg : public CmModalDialog {
public:
    CmRSAvailableDesignsDlg();
    // The rows shown: a heading, then one line per design.
    static std::vector<std::string> mLines();

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override { return true; }
    void mResetDefaults() override {}

private:
    CmDlgTable m_table;
};
