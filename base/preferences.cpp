#include "base/preferences.h"

#include "base/assert.h"
#include "base/c_number.h"
#include "base/cmstring.h"
#include "base/engine_text.h"
#include "base/memory.h"
#include "host/profile/profile.h"
#include "messages/message_ids.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

// The store's block: the file name and the module instance (pointer-sized on this host).
struct Store {
    char fileName[256];
    void* instance;
};

// Text buffer of one value read: at most 511 characters come from the file.
constexpr size_t kReadLimit = 511;

std::string fileOf(ZHANDLE store) {
    auto* s = static_cast<Store*>(mLock(store));
    std::string name = s ? s->fileName : "";
    mUnlock(store);
    return name;
}

std::string resourceText(UINT4 id) {
    CmString text;
    text.mLoadString(static_cast<int>(id));
    return text.str();
}

// The value as stored in the file.
std::string textOf(const _PREFDATA& data) {
    switch (data.iType) {
    case PREF_TEXT:
        return std::string(data.value.szText, ::strnlen(data.value.szText, sizeof data.value.szText));
    case PREF_LONG:
        return std::to_string(data.value.lValue);
    case PREF_BOOL:
        return resourceText(data.value.bValue ? STR_PREF_TRUE : STR_PREF_FALSE);
    case PREF_DOUBLE:
        return zul::formatFixed(data.value.dValue, 6);
    default:
        mAssert("false", __FILE__, __LINE__);
        return std::string();
    }
}

void storeText(const std::string& text, _PREFDATA& data) {
    switch (data.iType) {
    case PREF_TEXT: {
        size_t n = text.copy(data.value.szText, sizeof data.value.szText - 1);
        data.value.szText[n] = '\0';
        break;
    }
    case PREF_LONG: {
        long long v = zul::parseLeadingInteger(text.c_str());
        data.value.lValue = static_cast<INT4>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
        break;
    }
    case PREF_BOOL: {
        for (int id = STR_PREF_TRUE; id <= STR_PREF_OFF; ++id) {
            if (mStrCompareIgnore(text.c_str(), id) == 0) {
                data.value.bValue = (id - STR_PREF_TRUE) % 2 == 0; // True, Yes and On
                break;
            }
        }
        break;
    }
    case PREF_DOUBLE:
        data.value.dValue = zul::parseLeadingDouble(text.c_str());
        break;
    default:
        mAssert("false", __FILE__, __LINE__);
        break;
    }
}

} // namespace

ZHANDLE mPREF_Initialize(void* moduleInstance, const char* fileName) {
    if (!fileName || std::strlen(fileName) > 255)
        return nullptr;
    ZHANDLE store = mAlloc(MPOOL_DEFAULT, sizeof(Store), MMEM_NULL_ON_FAILURE);
    if (!store)
        return nullptr;
    auto* s = static_cast<Store*>(mLock(store));
    std::strcpy(s->fileName, fileName);
    s->instance = moduleInstance;
    mUnlock(store);
    return store;
}

bool mPREF_Terminate(ZHANDLE store) {
    if (!store)
        return true;
    host::flushProfile(fileOf(store));
    mFree(store);
    return true;
}

PREFERROR mPREF_GetItemValue(ZHANDLE store, UINT4 sectionId, UINT4 keyId, _PREFDATA* data) {
    if (!store)
        return PREF_NO_STORE;
    if (!data) {
        mAssert("pPrefData", __FILE__, __LINE__);
        mAssert("pPrefData", __FILE__, __LINE__);
        return PREF_DONE;
    }
    std::string fallback = textOf(*data);
    std::string text = host::readProfileString(resourceText(sectionId), resourceText(keyId), fallback,
                                               fileOf(store), kReadLimit);
    storeText(text, *data);
    return PREF_DONE;
}

PREFERROR mPREF_SetItemValue(ZHANDLE store, UINT4 sectionId, UINT4 keyId, const _PREFDATA* data) {
    if (!store)
        return PREF_NO_STORE;
    if (!data)
        return host::flushProfile(fileOf(store)) ? PREF_DONE : PREF_WRITE_FAILED;
    std::string text = textOf(*data);
    bool written =
        host::writeProfileString(resourceText(sectionId), resourceText(keyId), text, fileOf(store));
    return written ? PREF_DONE : PREF_WRITE_FAILED;
}

std::string mPREF_GetFileName(ZHANDLE store) {
    return store != nullptr ? fileOf(store) : std::string();
}
