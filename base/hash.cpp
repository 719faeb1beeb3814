#include "base/hash.h"

#include "base/assert.h"
#include "base/memory.h"

#include <cstring>

namespace {

struct TableHeader {
    INT2 bucketCount;
    INT2 dataSize;
    ZHANDLE buckets;
};

// An item block: this header, then the data (dataSize bytes), then the zero-terminated key.
struct ItemHeader {
    INT2 tag;
    INT2 unused;
    ZHANDLE next;
    ZHANDLE prev;
};
constexpr int kDataOffset = sizeof(ItemHeader);

ULONG32 s_insertions = 0;
ULONG32 s_collisions = 0;

constexpr unsigned kNullFlag = MMEM_NULL_ON_FAILURE;

ItemHeader* lockItem(ZHANDLE item) {
    auto* p = static_cast<ItemHeader*>(mLock(item));
    if (!p)
        return nullptr;
    if (p->tag != HASH_TABLE_HANDLE) {
        mAssert("lpItem->i2TypeOfMemHandle == (INT2)HASH_TABLE_HANDLE", __FILE__, __LINE__);
        return nullptr;
    }
    return p;
}

const char* itemKey(const ItemHeader* item, INT2 dataSize) {
    return reinterpret_cast<const char*>(item) + kDataOffset + dataSize;
}

struct TableView {
    INT2 count = 0;
    INT2 size = 0;
    ZHANDLE* buckets = nullptr;
};

bool openTable(ZHANDLE table, TableView& view) {
    auto* t = static_cast<TableHeader*>(mLock(table));
    if (!t)
        return false;
    view.count = t->bucketCount;
    view.size = t->dataSize;
    view.buckets = static_cast<ZHANDLE*>(mLock(t->buckets));
    return view.buckets != nullptr && view.count > 0;
}

bool checkArgs(ZHANDLE table, const char* key, const void* data) {
    if (!table)
        return mAssert("hTable != 0", __FILE__, __LINE__);
    if (!key)
        return mAssert("ptID != 0", __FILE__, __LINE__);
    if (!data)
        return mAssert("data != 0", __FILE__, __LINE__);
    if (*key == '\0')
        return mAssert("i2StrLenID > 0", __FILE__, __LINE__);
    return true;
}

// Finds the first item with `key` in its chain; null when none (or when the chain is damaged).
ZHANDLE findItem(const TableView& view, const char* key, ItemHeader** locked) {
    ZHANDLE h = view.buckets[mHashString(key) % static_cast<UINT2>(view.count)];
    while (h) {
        ItemHeader* item = lockItem(h);
        if (!item)
            return nullptr;
        if (std::strcmp(itemKey(item, view.size), key) == 0) {
            *locked = item;
            return h;
        }
        h = item->next;
    }
    return nullptr;
}

} // namespace

ZHANDLE mHashMakeTable(INT2 bucketCount, INT2 dataSize) {
    if (bucketCount <= 0)
        mAssert("i2Count > 0", __FILE__, __LINE__);
    if (dataSize <= 0)
        mAssert("i2Size > 0", __FILE__, __LINE__);
    INT2 buckets = bucketCount > 0 ? bucketCount : 1;
    ZHANDLE table = mAlloc(MPOOL_DEFAULT, sizeof(TableHeader), kNullFlag);
    if (!table)
        return nullptr;
    ZHANDLE array = mAlloc(MPOOL_DEFAULT, static_cast<UINT4>(buckets * sizeof(ZHANDLE)), kNullFlag);
    if (!array) {
        mFree(table);
        return nullptr;
    }
    auto* t = static_cast<TableHeader*>(mLock(table));
    t->bucketCount = buckets;
    t->dataSize = dataSize > 0 ? dataSize : 0;
    t->buckets = array;
    return table;
}

UINT2 mHashString(const char* key) {
    if (!key) {
        mAssert("p != 0", __FILE__, __LINE__);
        return 0;
    }
    UINT2 sum = 0;
    for (; *key; ++key)
        sum = static_cast<UINT2>(sum + static_cast<signed char>(*key));
    return sum;
}

ZHANDLE mHashInsert(ZHANDLE table, const char* key, const void* data) {
    if (!checkArgs(table, key, data))
        return nullptr;
    TableView view;
    if (!openTable(table, view))
        return nullptr;
    size_t keyLen = std::strlen(key);
    ZHANDLE h = mAlloc(MPOOL_DEFAULT, static_cast<UINT4>(kDataOffset + view.size + keyLen + 1), kNullFlag);
    if (!h)
        return nullptr;
    auto* item = static_cast<ItemHeader*>(mLock(h));
    item->tag = HASH_TABLE_HANDLE;
    std::memcpy(reinterpret_cast<char*>(item) + kDataOffset, data, view.size);
    std::memcpy(reinterpret_cast<char*>(item) + kDataOffset + view.size, key, keyLen + 1);

    ZHANDLE& slot = view.buckets[mHashString(key) % static_cast<UINT2>(view.count)];
    ++s_insertions;
    if (!slot) {
        slot = h;
        return h;
    }
    ++s_collisions;
    ZHANDLE last = slot;
    for (;;) {
        ItemHeader* li = lockItem(last);
        if (!li) {
            mFree(h);
            return nullptr;
        }
        if (!li->next) {
            li->next = h;
            item->prev = last;
            return h;
        }
        last = li->next;
    }
}

ZHANDLE mHashLookup(ZHANDLE table, const char* key, void* dataOut) {
    if (!checkArgs(table, key, dataOut))
        return nullptr;
    TableView view;
    if (!openTable(table, view))
        return nullptr;
    ItemHeader* item = nullptr;
    ZHANDLE h = findItem(view, key, &item);
    if (h)
        std::memcpy(dataOut, reinterpret_cast<char*>(item) + kDataOffset, view.size);
    return h;
}

bool mHashDelete(ZHANDLE table, const char* key) {
    if (!table)
        return mAssert("hTable != 0", __FILE__, __LINE__);
    if (!key)
        return mAssert("ptID != 0", __FILE__, __LINE__);
    TableView view;
    if (!openTable(table, view))
        return false;
    ItemHeader* item = nullptr;
    ZHANDLE h = findItem(view, key, &item);
    if (!h)
        return false;
    if (item->prev)
        static_cast<ItemHeader*>(mLock(item->prev))->next = item->next;
    else
        view.buckets[mHashString(key) % static_cast<UINT2>(view.count)] = item->next;
    if (item->next)
        static_cast<ItemHeader*>(mLock(item->next))->prev = item->prev;
    mFree(h);
    return true;
}

bool mHashEnumItems(ZHANDLE table, HASHITEMPROC callback, intptr_t userData) {
    if (!table)
        return mAssert("hTable != 0", __FILE__, __LINE__);
    TableView view;
    if (!openTable(table, view))
        return false;
    for (INT2 b = 0; b < view.count; ++b) {
        ZHANDLE h = view.buckets[b];
        while (h) {
            ItemHeader* item = lockItem(h);
            if (!item)
                return false;
            ZHANDLE next = item->next;
            if (callback)
                callback(h, userData);
            h = next;
        }
    }
    return true;
}

bool mHashDeleteTable(ZHANDLE table, HASHITEMPROC callback) {
    if (!table)
        return mAssert("hTable != 0", __FILE__, __LINE__);
    auto* t = static_cast<TableHeader*>(mLock(table));
    TableView view;
    if (!openTable(table, view))
        return false;
    for (INT2 b = 0; b < view.count; ++b) {
        ZHANDLE h = view.buckets[b];
        while (h) {
            ItemHeader* item = lockItem(h);
            if (!item)
                break;
            ZHANDLE next = item->next;
            if (callback)
                callback(h, 0);
            mFree(h);
            h = next;
        }
    }
    mFree(t->buckets);
    mFree(table);
    return true;
}

void* mHashLock(ZHANDLE, ZHANDLE item) {
    if (!item) {
        mAssert("hItem", __FILE__, __LINE__);
        return nullptr;
    }
    auto* p = static_cast<ItemHeader*>(mLock(item));
    if (p->tag != HASH_TABLE_HANDLE) {
        mAssert("pHItem->i2TypeOfMemHandle == (INT2)HASH_TABLE_HANDLE", __FILE__, __LINE__);
        return nullptr;
    }
    return reinterpret_cast<char*>(p) + kDataOffset;
}

bool mHashUnlock(ZHANDLE, ZHANDLE item) {
    mUnlock(item);
    return true;
}

int mHashGetDataOffset() {
    return kDataOffset;
}

void mHashGetInternalInfo(ULONG32* insertions, ULONG32* collisions) {
    if (insertions)
        *insertions = s_insertions;
    if (collisions)
        *collisions = s_collisions;
}
