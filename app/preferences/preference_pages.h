// Preference pages: every setting that outlives a run lives in the INI file "KSX13.INI" and is
// owned by a page, a callback that answers seven messages. The root callback broadcasts to the
// page table; the Preferences dialog lists the pages, shows one, saves all or cancels all.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

enum PREFMSG : INT4 {
    PREF_LOAD = 0,
    PREF_SAVE = 1,
    PREF_APPLY = 2,
    PREF_CANCEL = 3,
    PREF_RESET = 4,
    PREF_SHOW = 5,
    PREF_END = 6,
};

// The record PREF_SHOW points to: the owner of the dialog and two integers nobody reads.
struct PrefShowRequest {
    host::WindowId owner = 0;
    INT4 a = 3, b = 2;
};

using PrefPageProc = bool (*)(PREFMSG message, ZHANDLE store, void* request);

struct PrefPage {
    UINT4 nameId; // 0: a page without a name
    PrefPageProc proc;
};

constexpr INT4 kPrefPageCount = 12;
// The page table, in broadcast order; pages whose subsystem is not part of the program yet have
// no callback.
extern PrefPage g_PrefPages[kPrefPageCount];

bool mBroadcastPrefMessage(PrefPage* table, INT4 count, PREFMSG message, ZHANDLE store, void* request);
// The single entry through which the program talks to the pages.
bool mPrefRootCallback(INT4 message, ZHANDLE store, void* request);

// The preference store (g_hPrefStore) opened at start-up.
ZHANDLE mGetPrefStore();
void mSetPrefStore(ZHANDLE store);

// Whether the variable lists of dialogs show hidden columns.
class CmDialogBoxPref {
public:
    CmDialogBoxPref() = default;
    CmDialogBoxPref(const CmDialogBoxPref&) = default;
    CmDialogBoxPref& operator=(const CmDialogBoxPref&) = default;
    virtual ~CmDialogBoxPref() = default;
    bool mGetUseAllColumns() const { return UseAllColumns; }
    void mSetUseAllColumns(bool value) { UseAllColumns = value; }
    void mSetDefaults() { UseAllColumns = true; }
    bool mLoad(ZHANDLE store);
    bool mSave(ZHANDLE store) const;
    bool mHandlePrefMessage(PREFMSG message, ZHANDLE store, void* request);

private:
    bool UseAllColumns = true;
};

// The in-effect instance and its edit copy.
CmDialogBoxPref& mDialogBoxPrefInEffect();
CmDialogBoxPref& mDialogBoxPrefEdit();
bool mDialogBoxPrefCallback(PREFMSG message, ZHANDLE store, void* request);
// The current worksheet's own choice, which the dialogs' variable lists follow and the menu command
// "U&se Hidden Columns in Dialog Boxes" changes (the choice in effect while no worksheet is open);
// a worksheet takes the choice in effect when it is made. Changing it marks the worksheet changed
// (its file keeps the choice).
bool mCurrentWorksheetUsesAllColumns();
void mSetCurrentWorksheetUsesAllColumns(bool on);

void mResetPreferencePages(); // tests: defaults, no store
