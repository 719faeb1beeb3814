// The set of open worksheets: owns every worksheet, in the order they were added, and knows the
// current one, the worksheets made temporarily current and a switch deferred while a command
// computes. This is the part that the variable classes use: finding a worksheet by its owner id,
// the current worksheet and whether another one is temporarily current.
#pragma once
#include "base/types.h"
#include "worksheet/owner_id.h"

#include <list>
#include <memory>
#include <vector>

class CmWorksheet;
class CmVariableId;

// The current worksheet, or null.
extern CmWorksheet *g_pCurrentWorksheet;

class CmWorkBook {
public:
    CmWorkBook() = default;
    ~CmWorkBook();
    CmWorkBook(const CmWorkBook &) = delete;
    CmWorkBook &operator=(const CmWorkBook &) = delete;

    // Adds a worksheet for a new owner and makes it current; an owner already in the set is only
    // made current.
    bool mAddWorksheet(OwnerId owner);
    // Removes and destroys the worksheet of the owner; false when there is none.
    bool mRemoveWorksheet(OwnerId owner);
    // The worksheet of the owner (the last one added with it), or null.
    CmWorksheet *mFind(OwnerId owner) const;
    // Makes the owner's worksheet current. Inside the yield loop the switch is deferred: the
    // worksheet is current for the user at once, its data moves after the command.
    bool mSetCurrentWorksheet(OwnerId owner, bool quiet);
    // Push makes the owner's worksheet temporarily current; pop restores the one below.
    bool mSetTempCurrent(OwnerId owner, bool push);
    // True while a worksheet other than the user's current one is temporarily current.
    bool mMustUseObjects() const { return bMustUseObjects; }
    // The worksheet made current inside the yield loop whose data has not moved yet, or null.
    CmWorksheet *mGetDeferredWorksheet() const { return pDeferred; }
    INT4 mGetCount() const { return static_cast<INT4>(worksheets_.size()); }

private:
    bool mSwitchQuietly(OwnerId owner);

    OwnerId hUserCurrent = 0;
    OwnerId hPrevious = 0;
    bool bMustUseObjects = false;
    CmWorksheet *pDeferred = nullptr;
    std::vector<OwnerId> tempStack_;
    std::list<std::unique_ptr<CmWorksheet>> worksheets_;
};

// The single set, created on first use; mDeleteWorkBook deletes it (at exit; tests).
CmWorkBook &mGetWorkBook();
void mDeleteWorkBook();

// The current worksheet when its owner is `owner`, else the open worksheet of that owner, or null.
CmWorksheet *mFindWorksheet(OwnerId owner);
CmWorksheet *mGetCurrentWorksheet();
bool mAddWorksheet(OwnerId owner);
bool mSetCurrentWorksheet(OwnerId owner);
bool mSetTempCurrentWorksheet(OwnerId owner, bool push);
// True while a worksheet other than the user's current one is temporarily current.
bool mCIsTempCurrentWorksheet();
// Sets the change mark of the variable in the worksheet of its owner, when the identifier is
// attached and that worksheet is open.
void mMarkVariableChanged(const CmVariableId &id);
