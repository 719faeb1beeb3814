#include "base/memory.h"

#include "base/assert.h"
#include "base/hash.h"
#include "host/sys/process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A block is one heap allocation: a 16-byte header (the size asked for) and the data. The handle
// is the address of the header, the locked address that of the data; neither changes until the
// block is resized or freed.
namespace {

struct BlockHeader {
    UINT4 size;
    UINT4 magic;
    UINT4 reserved[2];
};
static_assert(sizeof(BlockHeader) == 16);
constexpr UINT4 kBlockMagic = 0x4B53584D;

MemFailureHook& failureHook() {
    static MemFailureHook hook;
    return hook;
}

bool heapRefuses(UINT4 bytes) {
    return failureHook() && failureHook()(bytes);
}

ZHANDLE heapAlloc(UINT4 bytes) {
    if (heapRefuses(bytes))
        return nullptr;
    auto* h = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + bytes));
    if (!h)
        return nullptr;
    h->size = bytes;
    h->magic = kBlockMagic;
    return h;
}

BlockHeader* header(ZHANDLE handle) {
    return static_cast<BlockHeader*>(handle);
}

// Per-thread out-of-memory handlers, keyed by the thread id as unsigned decimal text.
ZHANDLE s_handlerTable = nullptr;

void threadKey(char (&key)[24]) {
    std::snprintf(key, sizeof key, "%lu", static_cast<unsigned long>(host::currentThreadId()));
}

MMEMHANDLER findHandler() {
    if (!s_handlerTable)
        return nullptr;
    char key[24];
    threadKey(key);
    MMEMHANDLER handler = nullptr;
    if (!mHashLookup(s_handlerTable, key, &handler))
        return nullptr;
    return handler;
}

ZHANDLE s_savedHandle = nullptr;

} // namespace

void mSetMemFailureHook(MemFailureHook hook) {
    failureHook() = std::move(hook);
}

ZHANDLE mAllocOrReturnNullInternal(MPOOLS pool, UINT4 bytes, unsigned flags, const char* file, int line,
                                   bool returnNull) {
    (void)file;
    (void)line;
    bool retried = false;
    for (;;) {
        if (ZHANDLE h = heapAlloc(bytes))
            return h;
        if (returnNull || (flags & MMEM_NULL_ON_FAILURE))
            return nullptr;
        MMEMHANDLER handler = findHandler();
        if (!handler) {
            mAssert("false", "Memory", __LINE__, false, false);
            return nullptr;
        }
        if (!retried) {
            retried = true;
            if (handler(MMEM_ALLOC_FAILED, pool, bytes))
                continue; // one retry
        }
        handler(MMEM_ALLOC_FATAL, pool, bytes);
        mAssert("false", "Memory", __LINE__, false, false);
        host::fatalExit(-1);
    }
}

ZHANDLE mAllocInternal(MPOOLS pool, UINT4 bytes, unsigned flags, const char* file, int line) {
    return mAllocOrReturnNullInternal(pool, bytes, flags, file, line, false);
}

void mFreeInternal(ZHANDLE handle, const char*, int) {
    if (handle)
        std::free(header(handle));
}

void* mLockInternal(ZHANDLE handle, bool, const char* file, int line) {
    if (!handle) {
        mLIBAssert("hMemory", file, line, __FILE__, __LINE__);
        return nullptr;
    }
    return header(handle) + 1;
}

void mUnlockInternal(ZHANDLE, const char*, int) {}

UINT4 mSizeInternal(ZHANDLE handle, const char*, int) {
    return handle ? header(handle)->size : 0;
}

bool mSetMemInternal(void* dst, int value, UINT4 count, const char* file, int line) {
    if (!dst)
        mLIBAssert("pDst", file, line, __FILE__, __LINE__);
    else if (count == 0)
        mLIBAssert("u4Bytes", file, line, __FILE__, __LINE__);
    else
        std::memset(dst, value, count);
    return true;
}

bool mCopyMemInternal(void* dst, const void* src, UINT4 count, const char* file, int line) {
    if (!dst)
        mLIBAssert("pDst", file, line, __FILE__, __LINE__);
    else if (!src)
        mLIBAssert("pSrc", file, line, __FILE__, __LINE__);
    else if (count != 0)
        std::memmove(dst, src, count);
    return true;
}

ZHANDLE mReAllocInternal(MPOOLS, UINT4 bytes, unsigned, ZHANDLE handle, const char* file, int line) {
    if (!handle)
        return mAllocOrReturnNullInternal(MPOOL_DEFAULT, bytes, 0, file, line, true);
    if (heapRefuses(bytes))
        return nullptr;
    UINT4 old = header(handle)->size;
    auto* h = static_cast<BlockHeader*>(std::realloc(header(handle), sizeof(BlockHeader) + bytes));
    if (!h)
        return nullptr;
    if (bytes > old)
        std::memset(reinterpret_cast<char*>(h + 1) + old, 0, bytes - old);
    h->size = bytes;
    return h;
}

bool mMemInit(MMEMHANDLER handler, UINT4) {
    if (!s_handlerTable) {
        s_handlerTable = mHashMakeTable(16, sizeof(MMEMHANDLER));
        if (!s_handlerTable) {
            mAssert("hUserFnTable", __FILE__, __LINE__, false, false);
            return false;
        }
    }
    char key[24];
    threadKey(key);
    mHashInsert(s_handlerTable, key, &handler);
    return true;
}

bool mMemClose() {
    if (!s_handlerTable)
        return false;
    char key[24];
    threadKey(key);
    mHashDelete(s_handlerTable, key);
    return true;
}

int mMemoryGarbageCollect() {
    return 1;
}

void debugSaveHandle(ZHANDLE handle) {
    s_savedHandle = handle;
}
