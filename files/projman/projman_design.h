// The Design item under a worksheet's item: it stands for the worksheet's designed experiment,
// shows the design's summary in the text pane and offers the design commands for that worksheet.
// Its family (two-level factorial, Plackett-Burman, general factorial, Box-Behnken, central
// composite, mixture or Taguchi) follows the worksheet's design type.
#pragma once
#include "files/projman/projman_item.h"
#include "worksheet/owner_id.h"

#include <memory>
#include <string>

class CmDOEObj;

class CmProjManDesign : public CmProjManItem {
public:
    enum Family { FF, PB, F, BB, CC, MIX, OA };
    CmProjManDesign(Family family, OwnerId owner) : m_family(family), m_owner(owner) {}

    // The item of the family that the worksheet's design needs; null when it holds no design
    // (a design type above 8 is reported).
    static std::unique_ptr<CmProjManDesign> mCreateFor(OwnerId owner);
    // True when mCreateFor would make an item; found without reporting anything.
    static bool mHasItemFor(OwnerId owner);

    Family mGetFamily() const { return m_family; }
    OwnerId mGetOwner() const { return m_owner; }
    // The family's title ("2-Level Factorial Design", ...).
    std::string mTitle() const;
    // Sets the node's text to the title.
    void mSetLabel();
    // True when the worksheet's design no longer belongs to this family, or there is none.
    bool mIsStale() const;
    // The summary shown in the text pane.
    std::string mSummary() const;

    std::string mGetName() const override { return "Design"; }
    bool mIsDesign() const override { return true; }
    void mOnSelected() override;
    INT4 mTreeMenuPosition() const override;
    void mShowInEditPane(CmProjManEditView* pane) override;
    void mFillEditPane(CmProjManEditView* pane) override;
    // The design commands: the worksheet becomes current, then the main window's command runs.
    void mDoTreeCommand(INT4 operation) override;
    void mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) override;
    // The main window's command of a design operation for this family; 0 for none.
    UINT4 mMainCommand(INT4 operation) const;

private:
    Family m_family;
    OwnerId m_owner;
};
