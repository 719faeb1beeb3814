// The brushing state of a worksheet: the set of brushed graph points (and through them rows)
// that the graph engine keeps for every graph drawn from the worksheet. The worksheet only
// stores the six fields; the graph engine fills them. Each accessor names the worksheet by its
// owner id, makes it temporarily current while it reads or writes, and restores the current
// worksheet before it returns. A worksheet that is not open reads as all zero and ignores
// writes.
#pragma once
#include "base/memory.h"
#include "base/types.h"
#include "worksheet/owner_id.h"

// One entry of the brushed set: four 32-bit words.
struct BrushedSetEntry {
    INT4 key = 0;        // the picked geometry key
    INT4 segmentKey = 0; // the key of the segment that owns it
    INT4 row = 0;        // the worksheet row, from 1
    INT4 extra = 0;      // kept for the graph engine
};
static_assert(sizeof(BrushedSetEntry) == 16);

// The brushed set: a pooled movable block of BrushedSetEntry records, owned by the worksheet.
ZHANDLE mGetBrushedSet(OwnerId owner);
void mSetBrushedSet(OwnerId owner, ZHANDLE block);
// How many entries the block holds.
INT4 mGetBrushedCapacity(OwnerId owner);
void mSetBrushedCapacity(OwnerId owner, INT4 count);
// The graph items hit by the last brushing gesture.
INT4 mGetBrushPickCount(OwnerId owner);
void mSetBrushPickCount(OwnerId owner, INT4 count);
// The entries of the brushed set in use.
INT4 mGetBrushedCount(OwnerId owner);
void mSetBrushedCount(OwnerId owner, INT4 count);
// The geometry keys whose handles are shown, and their count. The graph engine owns the list.
INT4 mGetBrushKeyCount(OwnerId owner);
void mSetBrushKeyCount(OwnerId owner, INT4 count);
INT4* mGetBrushKeyList(OwnerId owner);
void mSetBrushKeyList(OwnerId owner, INT4* keys);

// A worksheet that goes away frees its brushed set and forgets its fields.
void mReleaseBrushedRows(OwnerId owner);
// Frees every worksheet's brushed set and forgets all fields (engine reset).
void mResetBrushedRows();
