// String-keyed hash tables whose header, bucket array and items are pooled blocks, so that tables
// and items are plain handles. Each item holds a fixed-size copy of the caller's data beside its
// key. Chains keep insertion order; duplicate keys stay side by side and lookups find the first.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <cstdint>

// Tag in the first two bytes of every hash item block.
inline constexpr INT2 HASH_TABLE_HANDLE = 10958; // 0x2ACE

// Callback of enumeration and table deletion: item handle and the caller's data. Its result is
// ignored. The caller's data is pointer-sized so that it can carry an address on 64-bit hosts.
using HASHITEMPROC = bool (*)(ZHANDLE item, intptr_t userData);

ZHANDLE mHashMakeTable(INT2 bucketCount, INT2 dataSize);
UINT2 mHashString(const char* key);
ZHANDLE mHashInsert(ZHANDLE table, const char* key, const void* data);
ZHANDLE mHashLookup(ZHANDLE table, const char* key, void* dataOut);
bool mHashDelete(ZHANDLE table, const char* key);
bool mHashEnumItems(ZHANDLE table, HASHITEMPROC callback, intptr_t userData);
bool mHashDeleteTable(ZHANDLE table, HASHITEMPROC callback);
void* mHashLock(ZHANDLE table, ZHANDLE item);
bool mHashUnlock(ZHANDLE table, ZHANDLE item);
// Offset of the data within a locked item block.
int mHashGetDataOffset();
// Process-wide counts: insertions, and insertions into a bucket that already had items.
void mHashGetInternalInfo(ULONG32* insertions, ULONG32* collisions);
