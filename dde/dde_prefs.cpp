#include "dde/dde_prefs.h"

#include "base/c_number.h"
#include "base/preferences.h"
#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "messages/message_ids.h"

#include <string>

namespace {

using namespace host;

_DDEPREFS g_live;
_DDEPREFS g_pending;
bool g_edited = false;
bool g_loaded = false;
// The store of the dialog being shown: its OK writes there at once.
ZHANDLE g_dialogStore = nullptr;

// Controls of "DDEPREFDIALOG".
constexpr uint32_t kProcessData = 9033, kIgnoreData = 9034, kProcessRequests = 9036, kIgnoreRequests = 9037,
                   kCircular = 9044, kCycles = 9042, kTime = 9043, kPrefsPriority = 9048, kMissingTo = 9049,
                   kMissingFrom = 9050, kNotify = 9051, kPrefsHelp = 9999, kHelpCommand = 12000;
constexpr size_t kPrefsMaxText = 511;

std::string prefsText(UINT4 id, const char* fallback) {
    std::string out;
    if (!loadString(id, out) || out.empty())
        out = fallback;
    return out;
}

void readLong(ZHANDLE store, UINT4 key, INT4& out) {
    _PREFDATA data{};
    data.iType = PREF_LONG;
    data.value.lValue = out;
    if (mPREF_GetItemValue(store, STR_DDE_PREF_SECTION, key, &data) == PREF_DONE)
        out = data.value.lValue;
}

// A stored number outside the range that the page accepts keeps the record's value: a hand-edited
// file cannot give links a priority the link manager refuses or a circular check that never ends.
void readPrefRange(ZHANDLE store, UINT4 key, INT4& out, INT4 low, INT4 high) {
    INT4 v = out;
    readLong(store, key, v);
    if (v >= low && v <= high)
        out = v;
}

void readFlag(ZHANDLE store, UINT4 key, bool& out) {
    _PREFDATA data{};
    data.iType = PREF_BOOL;
    data.value.bValue = out;
    if (mPREF_GetItemValue(store, STR_DDE_PREF_SECTION, key, &data) == PREF_DONE)
        out = data.value.bValue;
}

// The missing-value texts may be longer than a value record holds: read from the file itself.
void readPrefText(ZHANDLE store, UINT4 key, std::string& out) {
    const std::string file = mPREF_GetFileName(store);
    if (file.empty())
        return;
    out = readProfileString(prefsText(STR_DDE_PREF_SECTION, "DDELink"), prefsText(key, ""), out, file,
                            static_cast<uint32_t>(kPrefsMaxText));
}

bool writeLong(ZHANDLE store, UINT4 key, INT4 value) {
    _PREFDATA data{};
    data.iType = PREF_LONG;
    data.value.lValue = value;
    return mPREF_SetItemValue(store, STR_DDE_PREF_SECTION, key, &data) == PREF_DONE;
}

bool writeFlag(ZHANDLE store, UINT4 key, bool value) {
    _PREFDATA data{};
    data.iType = PREF_BOOL;
    data.value.bValue = value;
    return mPREF_SetItemValue(store, STR_DDE_PREF_SECTION, key, &data) == PREF_DONE;
}

bool writeText(ZHANDLE store, UINT4 key, const std::string& value) {
    const std::string file = mPREF_GetFileName(store);
    return !file.empty() && writeProfileString(prefsText(STR_DDE_PREF_SECTION, "DDELink"), prefsText(key, ""),
                                               value.substr(0, kPrefsMaxText), file);
}

// ---- the dialog ----

void setNumber(WindowId dlg, uint32_t id, INT4 value) {
    setWindowText(childById(dlg, id), std::to_string(static_cast<UINT4>(value)));
}

void fill(WindowId dlg) {
    const _DDEPREFS& p = g_edited ? g_pending : g_live;
    setCheck(dlg, kProcessData, p.ClientUpdateMode == 0);
    setCheck(dlg, kIgnoreData, p.ClientUpdateMode == 1);
    setCheck(dlg, kProcessRequests, p.RequestMode == 0);
    setCheck(dlg, kIgnoreRequests, p.RequestMode == 1);
    setCheck(dlg, kNotify, p.NotifyIgnored);
    enableWindow(childById(dlg, kNotify), p.RequestMode == 1);
    setCheck(dlg, kCircular, p.CircularCheck);
    setNumber(dlg, kCycles, p.CircularCycles);
    setNumber(dlg, kTime, p.CircularTimeMs);
    setNumber(dlg, kPrefsPriority, p.DefPriority);
    setWindowText(childById(dlg, kMissingTo), p.MissingToClients);
    setWindowText(childById(dlg, kMissingFrom), p.MissingFromServers);
}

// A field's number: a decimal integer at the start of its text; false for an empty text or one
// outside the range, after telling the user and putting the caret on the whole field.
bool numberIn(WindowId dlg, uint32_t id, INT4 low, INT4 high, UINT4 message, const char* fallback,
              INT4& out) {
    const std::string t = windowTitle(childById(dlg, id));
    const long long v = t.empty() ? low - 1LL : zul::parseLeadingInteger(t.c_str());
    if (!t.empty() && v >= low && v <= high) {
        out = static_cast<INT4>(v);
        return true;
    }
    showMessageBox(dlg, prefsText(message, fallback), "KESTRIX", MB_OK | MB_ICONEXCLAMATION);
    editSetSelection(dlg, id, 0, static_cast<int>(t.size()));
    setFocus(childById(dlg, id));
    return false;
}

void accept(WindowId dlg) {
    INT4 priority = 0, cycles = 0, time = 0;
    if (!numberIn(dlg, kPrefsPriority, 1, 32, MSG_DDE_PRIORITY_RANGE,
                  "Warning: Priority must be between 1 and 32", priority) ||
        !numberIn(dlg, kCycles, 1, 10000, MSG_DDE_PREF_CYCLES_RANGE,
                  "Warning: The 'Number of Cycles' must be between 1 and 10000.", cycles) ||
        !numberIn(dlg, kTime, 1, 900000, MSG_DDE_PREF_TIME_RANGE,
                  "Warning: The 'Time between Cycles' must be between 1 and 900000.", time))
        return;
    g_edited = true;
    _DDEPREFS& p = g_pending;
    p.ClientUpdateMode = isChecked(dlg, kProcessData) ? 0 : isChecked(dlg, kIgnoreData) ? 1 : 0;
    p.RequestMode = isChecked(dlg, kProcessRequests) ? 0 : isChecked(dlg, kIgnoreRequests) ? 1 : 0;
    p.NotifyIgnored = isChecked(dlg, kNotify);
    p.CircularCheck = isChecked(dlg, kCircular);
    p.CircularCycles = cycles;
    p.CircularTimeMs = time;
    p.DefPriority = priority;
    p.MissingToClients = windowTitle(childById(dlg, kMissingTo)).substr(0, kPrefsMaxText);
    p.MissingFromServers = windowTitle(childById(dlg, kMissingFrom)).substr(0, kPrefsMaxText);
    p.MaxPriority = 32;
    p.MaxWaitLoad = 0;
    mSaveDDEPrefs(p, g_dialogStore);
    endDialog(dlg, IDOK);
}

LRESULT prefDialogProc(const Message& m) {
    const WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        fill(dlg);
        return 1;
    }
    if (m.message != WM_COMMAND)
        return 0;
    switch (m.wParam & 0xFFFF) {
    case kProcessRequests:
        enableWindow(childById(dlg, kNotify), false);
        break;
    case kIgnoreRequests:
        enableWindow(childById(dlg, kNotify), true);
        break;
    case IDOK:
        accept(dlg);
        break;
    case IDCANCEL:
        endDialog(dlg, IDCANCEL);
        break;
    case kPrefsHelp:
    case kHelpCommand:
        break; // the program has no help file for this page yet
    default:
        break;
    }
    return 0;
}

bool showDialog(ZHANDLE store, void* request) {
    WindowId owner = 0;
    if (request != nullptr)
        owner = *static_cast<const WindowId*>(request);
    const WindowId dlg = createDialog(owner, "DDEPREFDIALOG", "DDE Preferences", prefDialogProc);
    if (dlg == 0)
        return false;
    g_dialogStore = store;
    addControl(dlg, ControlKind::Static, 9100, "KESTRIX as Client");
    addControl(dlg, ControlKind::RadioButton, kProcessData, "&Process external data updates");
    addControl(dlg, ControlKind::RadioButton, kIgnoreData, "&Ignore external data updates");
    addControl(dlg, ControlKind::Static, 9101, "KESTRIX as Server");
    addControl(dlg, ControlKind::RadioButton, kProcessRequests, "P&rocess external requests");
    addControl(dlg, ControlKind::RadioButton, kIgnoreRequests, "Ignore e&xternal requests");
    addControl(dlg, ControlKind::CheckBox, kNotify, "Noti&fy of ignored requests");
    addControl(dlg, ControlKind::Static, 9102, "Circular Checking");
    addControl(dlg, ControlKind::CheckBox, kCircular, "&Enable circular checking");
    addControl(dlg, ControlKind::Static, 9103, "&Number of cycles:");
    addControl(dlg, ControlKind::Edit, kCycles, "");
    addControl(dlg, ControlKind::Static, 9104, "&Time between cycles:");
    addControl(dlg, ControlKind::Edit, kTime, "");
    addControl(dlg, ControlKind::Static, 9105, "ms");
    addControl(dlg, ControlKind::Static, 9106, "Miscellaneous");
    addControl(dlg, ControlKind::Static, 9107, "&Default priority (1=high to 32=low):");
    addControl(dlg, ControlKind::Edit, kPrefsPriority, "");
    addControl(dlg, ControlKind::Static, 9108, "Missing value sent to &clients:");
    addControl(dlg, ControlKind::Edit, kMissingTo, "");
    addControl(dlg, ControlKind::Static, 9109, "Missing value rec'd from &servers:");
    addControl(dlg, ControlKind::Edit, kMissingFrom, "");
    addControl(dlg, ControlKind::Button, IDOK, "&OK");
    addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dlg, ControlKind::Button, kPrefsHelp, "Help");
    runModalDialog(dlg);
    g_dialogStore = nullptr;
    return true;
}

} // namespace

_DDEPREFS& mDDEGetPrefs() {
    return g_live;
}

_DDEPREFS& mDDEPendingPrefs() {
    return g_pending;
}

void mDDEResetPrefs() {
    g_live = _DDEPREFS{};
    g_pending = g_live;
    g_edited = false;
    g_loaded = false;
}

INT4 mClampLinkOpt(INT4 mode) {
    return mode >= 0 && mode <= 2 ? mode : 0;
}

void mLoadDDEPrefs(_DDEPREFS& p, ZHANDLE store) {
    if (store == nullptr)
        return;
    readLong(store, STR_DDE_PREF_CLIENT_MODE, p.ClientUpdateMode);
    p.ClientUpdateMode = mClampLinkOpt(p.ClientUpdateMode);
    readLong(store, STR_DDE_PREF_REQUEST_MODE, p.RequestMode);
    p.RequestMode = mClampLinkOpt(p.RequestMode);
    readFlag(store, STR_DDE_PREF_NOTIFY, p.NotifyIgnored);
    readFlag(store, STR_DDE_PREF_ACTIVATE, p.ActivateLinks);
    readFlag(store, STR_DDE_PREF_CASE, p.CaseChecked);
    bool stopStripping = !p.StripExcelPath;
    readFlag(store, STR_DDE_PREF_STOP_STRIPPING, stopStripping);
    p.StripExcelPath = !stopStripping;
    readPrefRange(store, STR_DDE_PREF_MAX_PRIORITY, p.MaxPriority, 1, 32);
    readPrefRange(store, STR_DDE_PREF_MAX_WAIT, p.MaxWaitLoad, 0, 0x7FFFFFFF);
    readPrefRange(store, STR_DDE_PREF_CYCLES, p.CircularCycles, 1, 10000);
    readPrefRange(store, STR_DDE_PREF_TIME, p.CircularTimeMs, 1, 900000);
    readFlag(store, STR_DDE_PREF_CIRCULAR, p.CircularCheck);
    readPrefRange(store, STR_DDE_PREF_DEF_PRIORITY, p.DefPriority, 1, 32);
    readPrefText(store, STR_DDE_PREF_MISSING_TO, p.MissingToClients);
    readPrefText(store, STR_DDE_PREF_MISSING_FROM, p.MissingFromServers);
}

bool mSaveDDEPrefs(const _DDEPREFS& p, ZHANDLE store) {
    if (store == nullptr)
        return false;
    bool ok = writeLong(store, STR_DDE_PREF_CLIENT_MODE, p.ClientUpdateMode);
    ok = writeLong(store, STR_DDE_PREF_REQUEST_MODE, p.RequestMode) && ok;
    ok = writeFlag(store, STR_DDE_PREF_NOTIFY, p.NotifyIgnored) && ok;
    ok = writeFlag(store, STR_DDE_PREF_ACTIVATE, p.ActivateLinks) && ok;
    ok = writeFlag(store, STR_DDE_PREF_CASE, p.CaseChecked) && ok;
    ok = writeLong(store, STR_DDE_PREF_MAX_PRIORITY, p.MaxPriority) && ok;
    ok = writeLong(store, STR_DDE_PREF_MAX_WAIT, p.MaxWaitLoad) && ok;
    ok = writeLong(store, STR_DDE_PREF_CYCLES, p.CircularCycles) && ok;
    ok = writeLong(store, STR_DDE_PREF_TIME, p.CircularTimeMs) && ok;
    ok = writeFlag(store, STR_DDE_PREF_CIRCULAR, p.CircularCheck) && ok;
    ok = writeLong(store, STR_DDE_PREF_DEF_PRIORITY, p.DefPriority) && ok;
    ok = writeText(store, STR_DDE_PREF_MISSING_TO, p.MissingToClients) && ok;
    ok = writeText(store, STR_DDE_PREF_MISSING_FROM, p.MissingFromServers) && ok;
    return mPREF_SetItemValue(store, 0, 0, nullptr) == PREF_DONE && ok;
}

void mDDELoadPrefsOnce() {
    if (g_loaded)
        return;
    // The console opens no preference store: read the file through one of our own.
    const ZHANDLE store = mPREF_Initialize(nullptr, "KSX13.INI");
    mLoadDDEPrefs(g_live, store);
    if (store != nullptr)
        mPREF_Terminate(store);
    g_pending = g_live;
    g_loaded = true;
}

bool mDDEPrefPageCallback(INT4 message, ZHANDLE store, void* request) {
    switch (message) {
    case 0: // load
        g_live = _DDEPREFS{};
        mLoadDDEPrefs(g_live, store);
        g_pending = g_live;
        g_edited = false;
        g_loaded = true;
        return false;
    case 1: // save
        mSaveDDEPrefs(g_live, store);
        return false;
    case 2: // apply
        g_live = g_pending;
        g_edited = false;
        return false;
    case 3: // discard
    case 4:
        g_pending = g_live;
        g_edited = false;
        return false;
    case 5: // show
        return showDialog(store, request);
    default:
        return false;
    }
}
