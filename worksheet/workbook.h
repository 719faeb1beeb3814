// The set of open worksheets: owns every worksheet, one per worksheet window, in the order they
// were added, and decides which one is current. The current worksheet's data lies in the cell
// store; switching moves the old one's changed data out and the new one's data in. A worksheet
// can be made temporarily current (no data moves; the access layer then works on the objects),
// and a switch made while a command computes (inside the yield loop) is completed after the
// command.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "worksheet/owner_id.h"
#include "worksheet/window/worksheet_frames.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CmWorksheet;
class CmVariableId;

// The current worksheet, or null.
extern CmWorksheet* g_pCurrentWorksheet;

// Switching is refused while the set holds more worksheets than this.
inline constexpr INT4 kMaxOpenWorksheets = 5000;

class CmWorkBook : public CmDataEditSettings {
public:
    CmWorkBook() = default;
    ~CmWorkBook() override;
    CmWorkBook(const CmWorkBook&) = delete;
    CmWorkBook& operator=(const CmWorkBook&) = delete;

    // Makes the owner's worksheet current. Quiet: no data moves, no captions, no notices.
    // Inside the yield loop the switch is deferred: the worksheet is current for the user at
    // once, its data moves after the command (mCompleteDeferredSwitch).
    bool mSetCurrentWorksheet(OwnerId owner, bool quiet);
    // Push makes the owner's worksheet temporarily current; pop restores the one below.
    bool mSetTempCurrent(OwnerId owner, bool push);
    // Finishes a switch made inside the yield loop; the session loop calls it once a command
    // and the exec files and macros it ran have ended.
    bool mCompleteDeferredSwitch();
    // After a pump of the yield loop: the worksheet current before it (`remembered`) is current
    // again when it is still open, so that the command goes on with the worksheet it began with;
    // a switch the user made meanwhile stays deferred until the command ends. No data moves.
    void mRestoreAfterYield(const CmWorksheet* remembered);
    // A run of switches of which only the last worksheet stays current (a project's worksheets
    // read and activated in turn): between these two calls every current worksheet, the one
    // current when the run begins too, keeps its data in its objects, where its variables are
    // read and written, and only the one current at the end moves into the store; when they do
    // not fit, the worksheet current when the run began is current again (as after a refused
    // switch) and the end answers false. No run begins (false) without a current worksheet,
    // inside the yield loop or inside another run.
    bool mBeginSwitchRun();
    bool mEndSwitchRun();
    // Whether the current worksheet `worksheet` has its data in its objects instead of the store:
    // its switch was deferred inside the yield loop or made in a run of switches.
    bool mIsDataDeferred(const CmWorksheet* worksheet) const;
    // Adds a worksheet for a new window (titled "Worksheet n") and makes it current; an owner
    // already in the set is only made current.
    bool mAddWorksheet(OwnerId owner);
    // Removes the worksheet of a closing window; false when the owner is not in the set or no
    // replacement window could be made.
    bool mRemoveWorksheet(OwnerId owner);

    // The owner of the first worksheet with that title (letter case ignored), or 0.
    OwnerId mFindByTitle(const char* title) const;
    bool mIsOpen(OwnerId owner) const { return mFind(owner) != nullptr; }
    bool mIsCurrent(OwnerId owner) const;
    // The worksheet of the owner (the last one added with it), or null.
    CmWorksheet* mFind(OwnerId owner) const;
    // The next worksheet in list order, or null at the end; `restart` sets the counter to 0.
    CmWorksheet* mGetNext(INT4* context, bool restart) const;
    void mForEach(const std::function<void(CmWorksheet&)>& action);
    // Closes every worksheet window without asking, except those kept open.
    void mCloseAll();
    void mSetAllKeptOpen();
    bool mIsAnyChanged() const;
    void mClearAllChanged();
    void mSetSetChanged(bool changed) { bSetChanged = changed; }

    INT4 mGetCount() const { return static_cast<INT4>(worksheets_.size()); }
    INT4 mGetCounter() const { return i4Counter; }
    void mSetCounter(INT4 counter) { i4Counter = counter; }
    // The workbook number: another one each time the open project is closed (for a new project or
    // an opened one), so that what the design dialogs remember of the project before is forgotten.
    INT4 mGetNumber() const { return i4Number; }
    void mStartNewNumber() { ++i4Number; }
    // The title cut to 256 characters, made unique among the open worksheets; returns its length.
    INT4 mMakeUniqueTitle(CmString& out, const CmString& title) const;
    // Appends "[W" + (counter - 1) + "]", cutting the title first so that it stays within 256.
    void mAppendTitleNumber(CmString& title) const;
    // The sum of every worksheet's data size; `largest` receives the largest one.
    int64_t mGetTotalDataSize(int64_t& largest) const;
    // True when the worksheets' data and `extra` bytes fit in the memory worksheets may use.
    bool mFitsInMemory(int64_t extra) const;

    // True while a worksheet other than the user's current one is temporarily current.
    bool mMustUseObjects() const { return bMustUseObjects; }
    // The worksheet made current inside the yield loop whose data has not moved yet, or null.
    CmWorksheet* mGetDeferredWorksheet() const { return pDeferred; }
    OwnerId mGetUserCurrent() const { return hUserCurrent; }
    OwnerId mGetPreviousHandle() const { return hPrevious; }
    bool mIsListChanged() const { return bListChanged; }
    void mSetListChanged(bool changed) { bListChanged = changed; }
    void mSetExiting() { bExiting = true; }
    bool mIsExiting() const { return bExiting; }
    INT4 mGetFindCounter() const { return i4FindCounter; }
    void mCountFind() { ++i4FindCounter; }
    CmFindReplaceSettings& mGetFindSettings() { return findSettings_; }
    CmFindReplaceSettings& mGetReplaceSettings() { return replaceSettings_; }

    // A worksheet being destroyed: the set forgets it as previous, deferred or store holder.
    void mForget(const CmWorksheet* worksheet);

private:
    // Captions of the worksheet that stopped being current and of the current one.
    void writeCaptions(const CmWorksheet* old);
    // Moves the data of the worksheet that held the store during a deferred switch out of the
    // store into its objects.
    void moveOutStoreHolder();

    bool bSetChanged = false;
    bool bExiting = false;
    INT4 i4FindCounter = -1;
    INT4 i4Counter = 0;
    INT4 i4Number = -1;
    OwnerId hPrevious = 0;
    OwnerId hUserCurrent = 0;
    bool bMustUseObjects = false;
    bool bListChanged = false;
    std::list<std::unique_ptr<CmWorksheet>> worksheets_;
    CmFindReplaceSettings findSettings_;
    CmFindReplaceSettings replaceSettings_;
    CmWorksheet* pDeferred = nullptr;
    // Inside a run of switches (mBeginSwitchRun), and the worksheet current when it began.
    bool bSwitchRun = false;
    CmWorksheet* pRunStart = nullptr;
    // The worksheet whose data stayed in the store when a switch was deferred.
    CmWorksheet* pStoreHolder = nullptr;
    std::vector<OwnerId> tempStack_;
    std::unique_ptr<CmWorksheet> pTemplate;
};

// The single set, created on first use; mDeleteWorkBook deletes it (at exit; engine reset).
CmWorkBook& mGetWorkBook();
void mDeleteWorkBook();
// A worksheet being destroyed tells the set (when it exists) to forget it.
void mForgetWorksheet(const CmWorksheet* worksheet);

// A run of switches for the lifetime of the object (CmWorkBook::mBeginSwitchRun).
class CmSwitchRun {
public:
    CmSwitchRun();
    ~CmSwitchRun();
    CmSwitchRun(const CmSwitchRun&) = delete;
    CmSwitchRun& operator=(const CmSwitchRun&) = delete;

private:
    bool begun_;
};

// Plain functions on the single set.
bool mSetCurrentWorksheet(OwnerId owner);
bool mSetTempCurrentWorksheet(OwnerId owner, bool push);
bool mRemoveWorksheet(OwnerId owner);
OwnerId mFindWorksheetByTitle(const char* title);
bool mIsWorksheetOpen(OwnerId owner);
bool mIsCurrentWorksheet(OwnerId owner);
// The current worksheet when its owner is `owner`, else the open worksheet of that owner, or null.
CmWorksheet* mFindWorksheet(OwnerId owner);
INT4 mGetWorksheetCt();
void mSetWorksheetCounter(INT4 counter);
bool mAddWorksheet(OwnerId owner);
bool mCompleteDeferredSwitch();
void mSetAllKeptOpen();
bool mIsWorksheetListChanged();
void mClearWorksheetListChanged();
void mSetExiting();
// True while a worksheet other than the user's current one is temporarily current.
bool mCIsTempCurrentWorksheet();
// Sets the change mark of the variable in the worksheet of its owner, when the identifier is
// attached and that worksheet is open.
void mMarkVariableChanged(const CmVariableId& id);
// True when the engine's current command is WORK (letter case ignored).
bool mIsWorksheetCommand();

// Functions on the current worksheet. Those that need one report "mGetCurrentWorksheet() != 0"
// and do nothing when none is current.
CmWorksheet* mGetCurrentWorksheet();
CmWorksheet* mGetPrevCurrentWorksheet();
OwnerId mCGetCurrentWorksheetHandle();
CmString mGetCurrentWorksheetTitle();
CmString mGetCurrentWorksheetFileName();
void mSetCurrentWorksheetFileName(const char* text);
// The title of an open worksheet into `buffer` (at most size - 1 characters); "" when not open.
void mCGetSpecWorksheetTitle(OwnerId owner, char* buffer, INT4 size);
// "NOTE *** Data window was used to change the worksheet".
void mGetDataWindowNoteText(std::string& text);
// `Worksheet "title"` (empty without a current worksheet), blank-padded to `length`.
void mGetWorksheetLineText(char* text, const INT4& length);
void mGetDataWindowNoteLine(char* text, const INT4& length);
bool mIsNewWorksheetForHistory();
void mNoteHistoryPrint();
bool mGetDataWindowNote();
void mSetDataWindowNote(bool note);
bool mGetPrevDataWindowNote();
void mSetPrevDataWindowNote(bool note);
bool mIsCurrentUntouched();
void mSetCurrentUntouched(bool untouched);
// 1 sets the current worksheet's modified-by-command flag and clears untouched; else clears it.
void mMarkCurrentModified(const INT4& flag);
void mMarkCurrentVariable(const INT4& kind, const INT4& number);
void mUpdateCurrentUsedRange();
INT4 mCountCurrentMarkedVariables();
INT2 mGetCurrentSaveForm();
void mSetCurrentSaveForm(INT2 form);
