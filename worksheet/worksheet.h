// One open worksheet: its numbered variables of the three kinds (created on first use), its owner
// id, name manager, row set, changed flag and change marks, and the longest length of its
// columns. This is the part of the worksheet that the variable classes use; the descriptions,
// file name, title, used ranges and storage records are kept here as they are added.
#pragma once
#include "base/types.h"
#include "data/row_set.h"
#include "worksheet/name_manager.h"
#include "worksheet/owner_id.h"
#include "worksheet/variable_id.h"

#include <array>
#include <memory>
#include <vector>

class CmVariable;
class CmWorksheetView;

class CmWorksheet {
public:
    explicit CmWorksheet(OwnerId owner = 0);
    ~CmWorksheet();
    CmWorksheet(const CmWorksheet &) = delete;
    CmWorksheet &operator=(const CmWorksheet &) = delete;

    OwnerId mGetOwner() const { return hOwner; }
    CmWorkLabelMgr &mGetLabelMgr() { return cmLabelMgr; }
    const CmWorkLabelMgr &mGetLabelMgr() const { return cmLabelMgr; }
    CmRowSet &mGetRowSet() { return cmRowSet; }
    const CmRowSet &mGetRowSet() const { return cmRowSet; }
    // The data window showing this worksheet, or null.
    CmWorksheetView *mGetView() const { return pView; }
    void mSetView(CmWorksheetView *view) { pView = view; }

    // The variable object of (number, kind), created and attached on first use. Numbers from 1;
    // any other kind than 2, 3, 4 gives null.
    CmVariable *mGetVariable(INT4 number, INT4 kind);
    // The object of (number, kind) when it exists; never creates one.
    CmVariable *mFindVariable(INT4 number, INT4 kind) const;

    // Sets the changed flag; returns it.
    bool mSetChanged(bool changed);
    bool mIsChanged() const { return bChanged; }

    // Change marks of the variables changed in the cell store while this worksheet is current.
    void mSetChangeMark(INT4 kind, INT4 number);
    bool mGetChangeMark(INT4 kind, INT4 number) const;
    bool mHasAnyMark() const { return bAnyMark; }

    // A column's data changed in its object: the variable is marked changed and, unless data is
    // being moved into the store, the DDE links are told.
    void mNoteColumnDataChanged(INT4 column);
    // A variable's row count changed in its object (mNoteLength) or in the store
    // (mNoteStoreLength): keeps the longest length.
    void mNoteLength(INT4 length, const CmVariableId &id);
    void mNoteStoreLength(INT4 length, const CmVariableId &id);
    INT4 mGetLongestLength() const { return i4LongestLength; }

    // The highest column number whose display format has a kind other than none.
    INT4 mGetLastFormattedColumn() const { return i4LastFormattedColumn; }
    void mRaiseLastFormattedColumn(INT4 column);

    bool mIsMovingIn() const { return bMovingIn; }
    // The variables' data must be placed in the store again at the next move-in.
    void mSetStoreReload(bool reload) { bStoreReload = reload; }
    bool mGetStoreReload() const { return bStoreReload; }

private:
    std::vector<std::unique_ptr<CmVariable>> *slotsOf(INT4 kind);
    const std::vector<std::unique_ptr<CmVariable>> *slotsOf(INT4 kind) const;

    CmRowSet cmRowSet;
    CmWorksheetView *pView = nullptr;
    CmWorkLabelMgr cmLabelMgr;
    bool bChanged = false;
    bool bStoreReload = false;
    bool bMovingIn = false;
    OwnerId hOwner = 0;
    std::array<bool, 4001> abColumnMarks{};
    std::array<bool, 101> abMatrixMarks{};
    std::array<bool, 1001> abConstantMarks{};
    bool bAnyMark = false;
    INT4 i4LongestLength = -1;
    INT4 i4LastFormattedColumn = 0;
    CmVariableId cmLongestVariable;
    std::vector<std::unique_ptr<CmVariable>> vColumns;
    std::vector<std::unique_ptr<CmVariable>> vConstants;
    std::vector<std::unique_ptr<CmVariable>> vMatrices;
};
