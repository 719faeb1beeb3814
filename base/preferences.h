// The preference store: settings of the initialisation file, addressed by the string ids of
// their section and key names, read and written through a small typed value record. Reading
// passes the record's value as the default, so a missing key leaves the caller's value in place.
// Numbers are stored in a fixed English form (full stop as decimal point) whatever the locale.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <string>

// Kinds of a value record.
enum : INT4 { PREF_TEXT = 0, PREF_LONG = 1, PREF_BOOL = 2, PREF_DOUBLE = 3 };

struct _PREFDATA {
    INT4 iType;
    union {
        char szText[256]; // at most 255 characters and the terminator
        INT4 lValue;
        bool bValue;
        double dValue;
    } value;
};
static_assert(sizeof(_PREFDATA) == 264 && offsetof(_PREFDATA, value) == 8);

using PREFERROR = INT4;
enum : PREFERROR {
    PREF_DONE = 0,
    PREF_NO_STORE = 5,     // the store handle is null
    PREF_WRITE_FAILED = 7, // the value could not be stored; the file is unchanged
};

// Opens a store on the initialisation file `fileName` (a bare name lies in the user's
// configuration folder). Null when the handle cannot be allocated or the name is longer than 255.
ZHANDLE mPREF_Initialize(void* moduleInstance, const char* fileName);
// Flushes the file and frees the store; true.
bool mPREF_Terminate(ZHANDLE store);
PREFERROR mPREF_GetItemValue(ZHANDLE store, UINT4 sectionId, UINT4 keyId, _PREFDATA* data);
// A null record only flushes the file. PREF_WRITE_FAILED when the value (or the flush) could not
// be written.
PREFERROR mPREF_SetItemValue(ZHANDLE store, UINT4 sectionId, UINT4 keyId, const _PREFDATA* data);
// The initialisation file of a store ("" for none), for values longer than a value record holds.
std::string mPREF_GetFileName(ZHANDLE store);
