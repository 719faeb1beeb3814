#include "worksheet/brushed_rows.h"

#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <map>

namespace {

// The six brushing fields of one worksheet, all 0 in a new worksheet.
struct BrushingFields {
    ZHANDLE set = nullptr;
    INT4 capacity = 0;
    INT4 pickCount = 0;
    INT4 entryCount = 0;
    INT4 keyCount = 0;
    INT4* keyList = nullptr;
    const CmWorksheet* worksheet = nullptr; // whose fields these are
};

// The fields of the open worksheets that have any, by owner. The table lives as long as the
// process and is never destroyed: a static map destroyed at exit would drop the blocks it holds
// without freeing them (they are released with their worksheets or by mResetBrushedRows).
std::map<OwnerId, BrushingFields>& fieldTable() {
    static auto* table = new std::map<OwnerId, BrushingFields>;
    return *table;
}

void freeBrushingFields(BrushingFields& fields) {
    if (fields.set != nullptr)
        mFree(fields.set);
    fields.set = nullptr;
}

void release(std::map<OwnerId, BrushingFields>::iterator at) {
    freeBrushingFields(at->second);
    fieldTable().erase(at);
}

// The fields of the worksheet; fields left by an earlier worksheet of the same owner are freed.
BrushingFields& fieldsOf(const CmWorksheet& worksheet) {
    BrushingFields& fields = fieldTable()[worksheet.mGetOwner()];
    if (fields.worksheet != &worksheet) {
        freeBrushingFields(fields);
        fields = BrushingFields{};
        fields.worksheet = &worksheet;
    }
    return fields;
}

// Fields left behind by a worksheet that is no longer open are freed.
void dropIfClosed(OwnerId owner) {
    auto& table = fieldTable();
    if (const auto at = table.find(owner); at != table.end())
        release(at);
}

// Runs `access` on the fields of the owner's worksheet, made temporarily current for the
// time; false (and nothing run) when no such worksheet is open.
template <typename Access> bool withFields(OwnerId owner, Access access) {
    if (owner == 0 || !mIsWorksheetOpen(owner)) {
        dropIfClosed(owner);
        return false;
    }
    if (!mSetTempCurrentWorksheet(owner, true))
        return false;
    const CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet != nullptr)
        access(fieldsOf(*worksheet));
    mSetTempCurrentWorksheet(owner, false);
    return worksheet != nullptr;
}

template <typename T> T get(OwnerId owner, T BrushingFields::*field) {
    T value{};
    withFields(owner, [&](BrushingFields& f) { value = f.*field; });
    return value;
}

template <typename T> void set(OwnerId owner, T BrushingFields::*field, T value) {
    withFields(owner, [&](BrushingFields& f) { f.*field = value; });
}

} // namespace

ZHANDLE mGetBrushedSet(OwnerId owner) {
    return get(owner, &BrushingFields::set);
}
void mSetBrushedSet(OwnerId owner, ZHANDLE block) {
    set(owner, &BrushingFields::set, block);
}
INT4 mGetBrushedCapacity(OwnerId owner) {
    return get(owner, &BrushingFields::capacity);
}
void mSetBrushedCapacity(OwnerId owner, INT4 count) {
    set(owner, &BrushingFields::capacity, count);
}
INT4 mGetBrushPickCount(OwnerId owner) {
    return get(owner, &BrushingFields::pickCount);
}
void mSetBrushPickCount(OwnerId owner, INT4 count) {
    set(owner, &BrushingFields::pickCount, count);
}
INT4 mGetBrushedCount(OwnerId owner) {
    return get(owner, &BrushingFields::entryCount);
}
void mSetBrushedCount(OwnerId owner, INT4 count) {
    set(owner, &BrushingFields::entryCount, count);
}
INT4 mGetBrushKeyCount(OwnerId owner) {
    return get(owner, &BrushingFields::keyCount);
}
void mSetBrushKeyCount(OwnerId owner, INT4 count) {
    set(owner, &BrushingFields::keyCount, count);
}
INT4* mGetBrushKeyList(OwnerId owner) {
    return get(owner, &BrushingFields::keyList);
}
void mSetBrushKeyList(OwnerId owner, INT4* keys) {
    set(owner, &BrushingFields::keyList, keys);
}

void mReleaseBrushedRows(OwnerId owner) {
    dropIfClosed(owner);
}

void mResetBrushedRows() {
    auto& table = fieldTable();
    while (!table.empty())
        release(table.begin());
}
