// Pooled memory: zero-filled blocks named by handles that do not move while they exist
// (locking gives the same address each time; only resizing may move a block). Each call names
// a pool and the caller's source position; an allocation that fails asks the calling thread's
// out-of-memory handler to free memory and is retried once, unless the caller asked for null.
#pragma once
#include "base/types.h"

#include <functional>

// Pool identifiers. The library keeps no separate pools: the value only goes to the handler.
enum MPOOLS : int {
    MPOOL_DEFAULT = 0,
    MPOOL_DDE = 5,    // the DDE link manager library
    MPOOL_TOKENS = 9, // string tokens split off by CmString::mGetToken
};

// Codes passed to the out-of-memory handler.
enum MMEM_ERROR : int {
    MMEM_ALLOC_FAILED = 1, // free what you can and answer whether a retry is worth it
    MMEM_ALLOC_FATAL = 2,  // the allocation has failed for good; the program ends after this call
};

// Allocation flags; all other bits are ignored.
enum : unsigned {
    MMEM_NULL_ON_FAILURE = 0x8, // return null on failure without consulting the handler
    MMEM_SHARE = 0x2000,        // block may be shared with other programs (no effect here)
};

using MMEMHANDLER = bool (*)(MMEM_ERROR code, MPOOLS pool, UINT4 bytes);

ZHANDLE mAllocInternal(MPOOLS pool, UINT4 bytes, unsigned flags, const char* file, int line);
ZHANDLE mAllocOrReturnNullInternal(MPOOLS pool, UINT4 bytes, unsigned flags, const char* file, int line,
                                   bool returnNull);
void mFreeInternal(ZHANDLE handle, const char* file, int line);
void* mLockInternal(ZHANDLE handle, bool ignored, const char* file, int line);
void mUnlockInternal(ZHANDLE handle, const char* file, int line);
UINT4 mSizeInternal(ZHANDLE handle, const char* file, int line);
bool mSetMemInternal(void* dst, int value, UINT4 count, const char* file, int line);
bool mCopyMemInternal(void* dst, const void* src, UINT4 count, const char* file, int line);
ZHANDLE mReAllocInternal(MPOOLS pool, UINT4 bytes, unsigned flags, ZHANDLE handle, const char* file,
                         int line);

// Registers `handler` for the calling thread. `pageSize` is accepted and ignored.
bool mMemInit(MMEMHANDLER handler, UINT4 pageSize);
// Removes the calling thread's first registration; false when nothing was ever registered.
bool mMemClose();
// Called while the program waits for input; there is nothing to collect.
int mMemoryGarbageCollect();
void debugSaveHandle(ZHANDLE handle);

// The heap's answer can be overridden to simulate exhaustion: while the hook is set, it is asked
// before every heap request and a true answer makes that request fail. For tests.
using MemFailureHook = std::function<bool(UINT4 bytes)>;
void mSetMemFailureHook(MemFailureHook hook);

// Call forms that supply the caller's source position.
#define mAlloc(pool, bytes, flags) mAllocInternal((pool), (bytes), (flags), __FILE__, __LINE__)
#define mAllocOrReturnNull(pool, bytes, flags)                                                               \
    mAllocOrReturnNullInternal((pool), (bytes), (flags), __FILE__, __LINE__, true)
#define mFree(h) mFreeInternal((h), __FILE__, __LINE__)
#define mLock(h) mLockInternal((h), false, __FILE__, __LINE__)
#define mUnlock(h) mUnlockInternal((h), __FILE__, __LINE__)
#define mSize(h) mSizeInternal((h), __FILE__, __LINE__)
#define mSetMem(dst, value, count) mSetMemInternal((dst), (value), (count), __FILE__, __LINE__)
#define mCopyMem(dst, src, count) mCopyMemInternal((dst), (src), (count), __FILE__, __LINE__)
#define mReAlloc(pool, bytes, flags, h) mReAllocInternal((pool), (bytes), (flags), (h), __FILE__, __LINE__)
