// One open worksheet: its numbered variables of the three kinds (stored constants K1 to K1000,
// columns C1 to C4000, matrices M1 to M100) created on first use, its identity (owner id, file
// name, title), its descriptions, changed flags, the change marks of the variables the engine
// altered in the cell store while the worksheet was current, the used range of each kind, the
// length of its longest column, its row set, design state and name manager.
//
// While the worksheet is current, its attached variables keep their data in the cell store; the
// moves between the store and the objects are in worksheet_data_move.cpp.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "worksheet/doe_obj.h"
#include "worksheet/name_manager.h"
#include "worksheet/owner_id.h"
#include "worksheet/row_set.h"
#include "worksheet/variable_id.h"
#include "worksheet/window/data_window_settings.h"

#include <array>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <list>
#include <memory>
#include <vector>

class CmVariable;
class CmWorksheetView;
class CmWorksheetClipboard;
class CmWorksheet;
class CmIStream;

inline constexpr INT4 kMaxWorksheetText = 256;  // characters of a file name or title
inline constexpr INT4 kUnusedFirst = 100000000; // first-in-use value of an empty range
inline constexpr INT4 kColumnLimit = 4000;
inline constexpr INT4 kConstantLimit = 1000;
inline constexpr INT4 kMatrixLimit = 100;

// The used range of one kind: first and last number in use, with the values saved when the
// worksheet's data was last placed in the store.
struct CmUsedRange {
    INT4 first = kUnusedFirst;
    INT4 firstSaved = kUnusedFirst;
    INT4 last = -1;
    INT4 lastSaved = -1;
};

// A worksheet being destroyed is no longer waiting for its data to leave the store.
void mForgetPendingMoveOut(const CmWorksheet* worksheet);

// The data window settings a new worksheet starts with (the data window preferences in effect;
// its standard width is the column width preference, read when the worksheet is made).
const CmDataWindowSettings& mGetNewDataWindowSettings();
void mSetNewDataWindowSettings(const CmDataWindowSettings& settings);
// Back to the settings of a fresh process (the engine reset).
void mResetNewDataWindowSettings();

class CmWorksheet {
public:
    CmWorksheet();
    CmWorksheet(OwnerId owner, const CmString& fileName);
    explicit CmWorksheet(OwnerId owner);
    // A copy of the source's variables, descriptions and identity; the file time becomes 0.
    CmWorksheet(const CmWorksheet& source);
    CmWorksheet& operator=(const CmWorksheet&) = delete;
    ~CmWorksheet();

    // Replaces this worksheet's content by copies of the source's variables, used ranges,
    // change marks, longest lengths, descriptions and design state.
    void mCopyFrom(const CmWorksheet& source);
    void mReset();

    OwnerId mGetOwner() const { return hOwner; }
    void mSetOwner(OwnerId owner) { hOwner = owner; }
    CmWorkLabelMgr& mGetLabelMgr() { return cmLabelMgr; }
    const CmWorkLabelMgr& mGetLabelMgr() const { return cmLabelMgr; }
    CmRowSet& mGetRowSet() { return cmRowSet; }
    const CmRowSet& mGetRowSet() const { return cmRowSet; }
    CmDOEObj& mGetDesign() { return cmDesign; }
    const CmDOEObj& mGetDesign() const { return cmDesign; }
    // The data window showing this worksheet, or null.
    CmWorksheetView* mGetView() const { return pView; }
    void mSetView(CmWorksheetView* view) { pView = view; }
    CmWorksheetClipboard* mGetClipboard() const { return pClipboard.get(); }

    // ---- variables ----
    // The variable object of (number, kind), created and attached on first use. Numbers from 1;
    // any other kind than 2, 3, 4 gives null.
    CmVariable* mGetVariable(INT4 number, INT4 kind);
    // The object of (number, kind) when it exists; never creates one.
    // (Inline: every value a macro's loop reads or writes looks its variable up.)
    CmVariable* mFindVariable(INT4 number, INT4 kind) const {
        const Slots* slots = kind == COLUMN_VARIABLE     ? &vColumns
                             : kind == CONSTANT_VARIABLE ? &vConstants
                             : kind == MATRIX_VARIABLE   ? &vMatrices
                                                         : nullptr;
        if (slots == nullptr || number < 1 || static_cast<size_t>(number) > slots->size())
            return nullptr;
        return (*slots)[static_cast<size_t>(number) - 1].get();
    }
    // What mGetVariable does for a variable that exists and is in use: its number joins the
    // used range of its kind (at once when it is in the range already).
    void mNoteVariableInUse(INT4 number, INT4 kind) {
        const CmUsedRange& r = usedRanges_[kind == CONSTANT_VARIABLE ? 0 : kind == MATRIX_VARIABLE ? 2 : 1];
        if (r.first != r.firstSaved || r.last != r.lastSaved || number < r.first || number > r.last)
            widenUsedRange(kind, number);
    }
    // Installs `variable` (owned from now on) in slot `number`; a null object only empties the
    // slot without deleting what was there.
    void mSetVariable(INT4 number, CmVariable* variable, INT4 kind);
    // Takes the object out of its slot without deleting it; null when there is none.
    std::unique_ptr<CmVariable> mTakeVariable(INT4 kind, INT4 number);
    void mDeleteVariable(INT4 kind, INT4 number);
    bool mHasVarSlot(INT4 kind, INT4 number) const;
    void mGrowVariables(INT4 number, INT4 kind);
    // The number of slots of a kind (variables 1 to that count may have objects).
    INT4 mGetSlotCount(INT4 kind) const;
    void mDeleteAllVariables();

    INT4 mCountColumnsInUse() const { return countInUse(COLUMN_VARIABLE); }
    INT4 mCountConstantsInUse() const { return countInUse(CONSTANT_VARIABLE); }
    INT4 mCountMatricesInUse() const { return countInUse(MATRIX_VARIABLE); }
    INT4 mGetLastColumnInUse() const { return lastInRange(COLUMN_VARIABLE); }
    INT4 mGetLastConstantInUse() const { return lastInRange(CONSTANT_VARIABLE); }
    INT4 mGetLastMatrixInUse() const { return lastInRange(MATRIX_VARIABLE); }
    // From the kind's saved last value down to the first number in use; 0 when none.
    INT4 mGetLastInUse(INT4 kind) const;
    bool mHasData() const;
    bool mIsEmpty() const;
    INT4 mCountMarkedVariables() const;
    const CmUsedRange& mGetUsedRange(INT4 kind) const { return usedRanges_[rangeIndex(kind)]; }

    // The given columns, or every column in use when the list is empty; `skipped` becomes 0.
    void mCollectColumns(const std::vector<CmVariable*>& list, std::vector<CmVariable*>& out, INT4& skipped);
    // The same, keeping only columns of `length` rows; the others are counted in `skipped`.
    void mCollectColumnsOfLength(INT4 length, const std::vector<CmVariable*>& list,
                                 std::vector<CmVariable*>& out, INT4& skipped);
    // Estimated bytes that the worksheet's data needs.
    INT4 mGetDataSize() const;
    // The drive and folder of the file name, else the process's current folder.
    void mGetFolder(CmString& folder) const;

    // ---- attribute queries of the data window (kind, number) ----
    INT4 mGetVarWidth(INT4 kind, INT4 n) const;
    double mGetVarRealWidth(INT4 kind, INT4 n) const;
    bool mGetVarAutoWidth(INT4 kind, INT4 n) const;
    bool mGetVarAutoFormat(INT4 kind, INT4 n) const;
    INT4 mGetVarFormatClass(INT4 kind, INT4 n) const;
    INT4 mGetVarDecimals(INT4 kind, INT4 n) const;
    INT4 mGetVarDigits(INT4 kind, INT4 n) const;
    void mGetVarPattern(INT4 kind, INT4 n, UINT4 pattern[3]) const;
    void mSetVarPattern(INT4 kind, INT4 n, const UINT4 pattern[3]);
    void mSetVarWidth(INT4 kind, INT4 n, INT4 width);
    void mSetVarRealWidth(INT4 kind, INT4 n, double width);
    void mSetVarFlagA(INT4 kind, INT4 n, bool flag);
    void mSetVarAutoWidth(INT4 kind, INT4 n, bool flag);
    void mSetVarFlagB(INT4 kind, INT4 n, bool flag);
    void mSetVarFormatClass(INT4 kind, INT4 n, INT4 displayClass);
    bool mGetVarEngineFlag(INT4 kind, INT4 n) const;
    bool mGetVarAvailable(INT4 kind, INT4 n) const;
    bool mHasVarName(INT4 kind, INT4 n) const;
    void mSetVarChanged(INT4 kind, INT4 n, bool flag);
    bool mSetVarLabel(INT4 kind, INT4 n, const CmString& text, bool makeUnique, bool showMessages);
    bool mIsVarNameAcceptable(INT4 kind, INT4 n, const CmString& text, bool makeUnique,
                              bool showMessages) const;
    INT4 mGetVarRowCt(INT4 kind, INT4 n) const;
    CmString mGetVarDescription(INT4 kind, INT4 n) const;
    // The cell as the data window shows it; returns its length.
    INT4 mGetVarCellText(INT4 kind, INT4 n, INT4 row, std::string& text) const;
    CmString mGetVarName(INT4 kind, INT4 n, bool force) const;
    bool mIsVarEmpty(INT4 kind, INT4 n) const;
    bool mIsVarInUse(INT4 kind, INT4 n) const;
    bool mIsVarTemporary(INT4 kind, INT4 n) const;
    bool mIsVarMacroNamed(INT4 kind, INT4 n) const;
    bool mIsVarHidden(INT4 kind, INT4 n) const;
    void mSetVarHidden(INT4 kind, INT4 n, bool hidden);
    bool mIsVarNumericAligned(INT4 kind, INT4 n) const;
    bool mIsVarUnformatted(INT4 kind, INT4 n) const;
    bool mIsVarTextAligned(INT4 kind, INT4 n) const;

    // ---- changed flags and save form ----
    // Sets the changed flag (true also clears saved-to-file); returns it.
    bool mSetChanged(bool changed);
    bool mIsChanged() const { return bChanged; }
    void mClearChanged() { bChanged = bSavedToFile = false; }
    void mSetSavedToFile(bool saved) { bSavedToFile = saved; }
    bool mIsSavedToFile() const { return bSavedToFile; }
    void mClearSavedToFile() { bSavedToFile = false; }
    INT2 mGetSaveForm() const { return i2SaveForm; }
    void mSetSaveForm(INT2 form) { i2SaveForm = form; }
    bool mIsKeptOpen() const { return bKeptOpen; }
    void mSetKeptOpen(bool kept) { bKeptOpen = kept; }
    std::time_t mGetFileTime() const { return tFileTime; }
    void mSetFileTime(std::time_t time) { tFileTime = time; }
    bool mGetDataWindowNote() const { return bDataWindowNote; }
    void mSetDataWindowNote(bool note) { bDataWindowNote = note; }
    bool mIsUntouched() const { return bUntouched; }
    void mSetUntouched(bool untouched) { bUntouched = untouched; }
    bool mIsModifiedByCommand() const { return bModifiedByCommand; }
    void mSetModifiedByCommand(bool modified) { bModifiedByCommand = modified; }

    // ---- descriptions, file name and title ----
    const CmString& mGetCreator() const { return sCreator; }
    const CmString& mGetDates() const { return sDates; }
    const CmString& mGetComments() const { return sComments; }
    // Replace one description, mark the worksheet changed and tell the project manager; return
    // the new length (-1 for a null text, which changes nothing).
    INT4 mSetCreator(const char* text) { return setDescription(sCreator, text); }
    INT4 mSetDates(const char* text) { return setDescription(sDates, text); }
    INT4 mSetComments(const char* text) { return setDescription(sComments, text); }
    // Append without any notice.
    void mAppendCreator(const char* text) { append(sCreator, text); }
    void mAppendDates(const char* text) { append(sDates, text); }
    void mAppendComments(const char* text) { append(sComments, text); }
    void mClearDescription();
    bool mHasDescription() const;
    const CmString& mGetFileName() const { return sFileName; }
    void mSetFileName(const char* text);
    const CmString& mGetTitle() const { return sTitle; }
    // Sets the title, made unique among the open worksheets; with `tellGraphs` the graphs brushed
    // from this worksheet follow the rename.
    void mSetTitle(const CmString& title, bool tellGraphs);
    void mSetTitle(const char* title, bool tellGraphs);
    // Renames the current worksheet's window entry (caption with " ***").
    void mUpdateCurrentTitle();
    // The old flat form of the worksheet (form 0 single, 1 double precision), written and read by
    // the file layer through mSetFlatFormHooks: 0 done, otherwise the file layer's code (-1 while
    // no file layer is installed).
    INT4 mWriteFlat(std::ostream& out, INT4 form);
    INT4 mReadFlat(std::istream& in);

    // ---- change marks and moves between the store and the objects ----
    void mSetChangeMark(INT4 kind, INT4 number);
    void mClearChangeMark(INT4 kind, INT4 number);
    bool mGetChangeMark(INT4 kind, INT4 number) const;
    bool mHasAnyMark() const { return bAnyMark; }
    // A column's data changed in its object: the variable is marked changed and, unless data is
    // being moved into the store, the DDE links are told.
    void mNoteColumnDataChanged(INT4 column);
    bool mCanMoveData();
    // Copies the marked variables out of the store into their objects; false when a copy failed.
    bool mMoveOutOfStore();
    // As mMoveOutOfStore before the worksheet is written to a file: a numeric column whose cells
    // the writer reads in the store is not copied (its cells too large for data still become
    // missing) and stays marked for the next copy-out, so that writing the current worksheet
    // holds no second copy of its columns.
    bool mMoveOutOfStoreForWriting();
    // Places every variable's data in the store (forced, or when a reload is due); false when the
    // store could not take a variable.
    bool mMoveIntoStore(bool force);
    bool mSyncObjects();
    void mUpdateUsedRange();
    bool mIsMovingIn() const { return bMovingIn; }
    // The variables' data must be placed in the store again at the next move-in.
    void mSetStoreReload(bool reload) { bStoreReload = reload; }
    bool mGetStoreReload() const { return bStoreReload; }

    // ---- longest column ----
    INT4 mGetLongestLength();
    // The working longest length, as last computed (-1 unknown).
    INT4 mGetWorkingLongest() const { return i4LongestLength; }
    INT4 mGetPublishedLongest() const { return i4PublishedLongest; }
    bool mIsLongestStale() const { return bLongestStale; }
    void mNoteLength(INT4 length, const CmVariableId& id);
    void mNoteStoreLength(INT4 length, const CmVariableId& id);
    void mRecomputeLongest();

    // ---- data window settings ----
    CmDataWindowSettings& mGetWindowSettings() { return cmWindowSettings; }
    const CmDataWindowSettings& mGetWindowSettings() const { return cmWindowSettings; }
    // The settings of a new worksheet's data window: those new windows take now, with the column
    // width preference as the standard width.
    void mResetWindowSettings();

    // ---- command output variables (output_variables.cpp) ----
    // The shared output object of (kind, number), made on first use; every call adds one use and
    // `existed` tells whether it was there already. With `copyData` it starts with the contents
    // of the worksheet's variable, with `copyName` with its name. Null for another kind.
    CmVariable* mGetOutputVariable(INT4 number, INT4 kind, bool copyData, bool& existed, bool copyName);
    // A new object private to one argument, discarded with mClearScratchVariables.
    CmVariable* mNewScratchVariable(INT4 number, INT4 kind, bool copyData, bool copyName);
    // Drops one use of the output object of (kind, number); all uses with `force`.
    void mReleaseOutputVariable(INT4 number, INT4 kind, bool force);
    // The same for the object itself; false when it is no output object of this worksheet.
    bool mReleaseOutputObject(const CmVariable* variable, bool force);
    // True when `variable` is an output or scratch object of this worksheet.
    bool mIsOutputObject(const CmVariable* variable) const;
    // True when an output object has more than one use; with `report` queues message 416 for each.
    bool mCheckDuplicateOutputs(bool report) const;
    // Gives the output column object `staged` of this worksheet its `rows` numbers only as it is
    // committed: write(cells, count) is called for successive pieces and writes the next `count`
    // of them at `cells`, straight into the column's new cells, which are looked over while in
    // the cache as any column read into the store is. The object is emptied now. Whatever
    // `write` reads must stay where it is, as it is, until the commit; discarded outputs drop it
    // unrun. False, and nothing changed, for no rows or an object that is not one of the output
    // columns.
    bool mDeferOutputColumnCells(CmVariable& staged, INT4 rows, std::function<bool(double*, INT4)> write);
    // Copies the output objects over the worksheet's variables after checking that the cell store
    // has room for them; false (message 29) when it has not, and nothing changes.
    bool mCommitOutputVariables();
    void mDeleteOutputVariables();
    void mClearScratchVariables();
    void mGrowOutputVariables(INT4 number, INT4 kind);
    // Output and scratch objects held.
    INT4 mCountOutputObjects() const;

    // ---- inserting and removing positions (variable_shift.cpp) ----
    // Moves the variables from `start` upward by `count` positions (down when negative).
    bool mShift(INT4 kind, INT4 start, INT4 count);
    // Deletes the variables first to last and closes the gap.
    void mRemoveVariableRange(INT4 kind, INT4 first, INT4 last);
    // Opens `count` empty positions after position `after`.
    void mInsertVariablePositions(INT4 kind, INT4 after, INT4 count);
    // True when `count` more positions fit after the last one in use.
    bool mCanShiftVariables(INT4 kind, INT4 count) const;

    // The highest column number whose display format has a kind other than none.
    INT4 mGetLastFormattedColumn() const { return i4LastFormattedColumn; }
    void mSetLastFormattedColumn(INT4 column) { i4LastFormattedColumn = column; }
    void mRaiseLastFormattedColumn(INT4 column);

private:
    using Slots = std::vector<std::unique_ptr<CmVariable>>;
    Slots* slotsOf(INT4 kind);
    const Slots* slotsOf(INT4 kind) const;
    static size_t rangeIndex(INT4 kind);
    CmUsedRange& rangeOf(INT4 kind) { return usedRanges_[rangeIndex(kind)]; }
    static std::unique_ptr<CmVariable> newVariable(INT4 kind, INT4 number, OwnerId owner);
    void widenUsedRange(INT4 kind, INT4 number);
    INT4 countInUse(INT4 kind) const;
    INT4 lastInRange(INT4 kind) const;
    void resetUsedRanges();
    void clearMarks();
    void deleteObjects(Slots& slots);
    void copySlots(const Slots& from, Slots& to, INT4 kind);
    // The variable of (kind, n) for queries: the object, or the default variable without one.
    const CmVariable& queryVariable(INT4 kind, INT4 n) const;
    INT4 setDescription(CmString& field, const char* text);
    static void append(CmString& field, const char* text);
    void publishLongest(INT4 length);
    bool* markOf(INT4 kind, INT4 number);
    bool moveOutKind(INT4 kind, bool& allCopied, bool forWriting);
    bool moveOut(bool forWriting);

    CmRowSet cmRowSet;
    CmWorksheetView* pView = nullptr;
    CmDOEObj cmDesign;
    CmWorkLabelMgr cmLabelMgr;
    std::unique_ptr<CmWorksheetClipboard> pClipboard;
    bool bChanged = false;
    bool bSavedToFile = false;
    bool bKeptOpen = false;
    CmString sCreator;
    CmString sDates;
    CmString sComments;
    INT2 i2SaveForm = 1;
    std::time_t tFileTime = 0;
    bool bStoreReload = false;
    OwnerId hOwner = 0;
    std::array<bool, kColumnLimit + 1> abColumnMarks{};
    std::array<bool, kMatrixLimit + 1> abMatrixMarks{};
    std::array<bool, kConstantLimit + 1> abConstantMarks{};
    bool bAnyMark = false;
    CmString sFileName;
    CmString sTitle;
    bool bDataWindowNote = false;
    bool bUntouched = true;
    bool bModifiedByCommand = false;
    bool bMovingIn = false;
    INT4 i4LongestLength = -1;
    INT4 i4PublishedLongest = -1;
    bool bLongestStale = true;
    INT4 i4LastFormattedColumn = 0;
    CmVariableId cmLongestVariable;
    std::array<CmUsedRange, 3> usedRanges_{};
    Slots vColumns;
    Slots vConstants;
    Slots vMatrices;
    void moveVariable(INT4 kind, INT4 from, INT4 to);
    void emptyPosition(INT4 kind, INT4 position);
    Slots* outputsOf(INT4 kind);
    std::vector<INT4>* countsOf(INT4 kind);
    std::list<std::unique_ptr<CmVariable>>* scratchOf(INT4 kind);

    CmDataWindowSettings cmWindowSettings;
    Slots vOutputColumns;
    Slots vOutputConstants;
    Slots vOutputMatrices;
    std::vector<INT4> vOutputColumnCounts;
    std::vector<INT4> vOutputConstantCounts;
    std::vector<INT4> vOutputMatrixCounts;
    std::list<std::unique_ptr<CmVariable>> lScratchColumns;
    std::list<std::unique_ptr<CmVariable>> lScratchConstants;
    std::list<std::unique_ptr<CmVariable>> lScratchMatrices;
    // The output columns whose numbers are written as they are committed.
    struct DeferredCells {
        const CmVariable* object;
        INT4 rows;
        std::function<bool(double*, INT4)> write;
    };
    std::vector<DeferredCells> vDeferredCells;
    void dropDeferredCells(const CmVariable* object);
};

// The writer and reader of the old flat form behind CmWorksheet::mWriteFlat and mReadFlat.
using FlatFormWriter = INT4 (*)(CmWorksheet& worksheet, std::ostream& out, INT4 form);
using FlatFormReader = INT4 (*)(CmWorksheet& worksheet, std::istream& in);
void mSetFlatFormHooks(FlatFormWriter writer, FlatFormReader reader);
