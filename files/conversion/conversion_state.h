// The state of a foreign-file conversion (one record, also read by the conversion library) and
// the preview cell store: the first rows of every column kept while a file is previewed, in
// memory or in a temporary file of fixed-size records.
#pragma once
#include "io/io_types.h"

// The state record, created zero-filled on first use.
_PREVIEWINFO& mPreviewInfo();
// Frees the store and forgets the record (the library is unbound).
void mDiscardPreviewInfo();
// Sets the data-rows-only flag of a new record.
bool mInitPreviewInfo();
// Makes a store for `rows` rows and `cols` columns: nonzero when one exists.
INT2 mAllocatePreviewStore(UINT4 rows, UINT4 cols);
bool mCreateDiskStore(UINT4 rows, UINT4 cols);
// Releases the store, the descriptors and their name tables; false.
bool mFreePreviewStore();
void mPutPreviewCell(const _DATATYPE& cell, UINT4 row, UINT4 col);
void mGetPreviewCell(_DATATYPE& cell, UINT4 row, UINT4 col, bool allowMissing);
bool mPreviewCellCallback(_DATATYPE& cell);
// Allocates `count` zero-filled descriptors for the state record; false on failure.
bool mAllocateColumnInfo(UINT4 count, _PREVIEWINFO& state);
// Number of descriptors allocated.
UINT4 mColumnInfoCount();
// Record sizes of the disk store.
inline constexpr size_t kFullDiskRecord = 96;
inline constexpr size_t kCompactDiskRecord = 24;
// Prefix of the disk store's temporary files.
inline constexpr const char* kPreviewStorePrefix = "ksxprev";
