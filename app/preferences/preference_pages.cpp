#include "app/preferences/preference_pages.h"

#include "app/preferences/pref_data_window.h"
#include "app/preferences/pref_datetime.h"
#include "app/preferences/pref_general.h"
#include "app/preferences/pref_list_pages.h"
#include "app/preferences/pref_session.h"
#include "app/preferences/pref_window_layout.h"
#include "app/windows/shell_links.h"
#include "base/cmstring.h"
#include "base/preferences.h"
#include "dde/dde_menu.h"
#include "dde/dde_prefs.h"
#include "graphdoc/graph_prefs.h"
#include "host/cursor/cursor.h"
#include "host/profile/profile.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "messages/message_ids.h"
#include "services/recent_files.h"
#include "worksheet/pref_lists.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <strings.h>

using namespace host;

namespace {

ZHANDLE s_store = nullptr;
CmDialogBoxPref s_inEffect, s_edit;

// The page name as the dialog shows it; empty when it cannot be loaded.
std::string pageName(UINT4 id) {
    CmString name;
    if (id == 0 || !name.mLoadString(static_cast<int>(id)))
        return std::string();
    std::string s = name.str();
    if (s.size() > 511)
        s.resize(511);
    return s;
}

bool listedInDialog(UINT4 id) {
    return id != 0 && id != 5090 && id != 5092 && id != 65311;
}

void flushStore() {
    mPREF_SetItemValue(s_store, 0, 0, nullptr);
}

LRESULT preferencesProc(const Message& m) {
    WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        for (const PrefPage& page : g_PrefPages)
            if (listedInDialog(page.nameId))
                if (std::string name = pageName(page.nameId); !name.empty())
                    listAddString(dlg, 12001, name);
        flushStore();
        listSetSelection(dlg, 12001, 0);
        setFocus(childById(dlg, 12001));
        return 1;
    }
    if (m.message == WM_CLOSE) {
        sendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    if (m.message != WM_COMMAND)
        return 0;
    uint32_t id = m.wParam & 0xFFFF, code = static_cast<uint32_t>(m.wParam >> 16);
    if (id == 12002 || (id == 12001 && code == LBN_DBLCLK)) {
        int sel = listSelection(dlg, 12001);
        if (sel < 0)
            return 0;
        std::string chosen = listItems(dlg, 12001)[static_cast<size_t>(sel)];
        for (const PrefPage& page : g_PrefPages)
            if (page.proc && !pageName(page.nameId).empty() &&
                ::strcasecmp(pageName(page.nameId).c_str(), chosen.c_str()) == 0) {
                PrefShowRequest request{dlg, 3, 2};
                page.proc(PREF_SHOW, s_store, &request);
                break;
            }
    } else if (id == IDOK) {
        CursorHandle before = setCursor(loadSystemCursor(SYSTEM_CURSOR_WAIT));
        mCaptureSessionFonts();
        {
            // the dialog's settings reach the file in one write, before it closes
            host::ProfileWriteBatch batch;
            mBroadcastPrefMessage(g_PrefPages, kPrefPageCount, PREF_APPLY, s_store, nullptr);
            mBroadcastPrefMessage(g_PrefPages, kPrefPageCount, PREF_SAVE, s_store, nullptr);
        }
        setCursor(before);
        endDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        mBroadcastPrefMessage(g_PrefPages, kPrefPageCount, PREF_CANCEL, s_store, nullptr);
        endDialog(dlg, IDCANCEL);
    }
    return 0;
}

LRESULT dialogBoxPrefProc(const Message& m) {
    WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        setCheck(dlg, s_edit.mGetUseAllColumns() ? 12156 : 12157, true);
        return 1;
    }
    if (m.message == WM_COMMAND && (m.wParam & 0xFFFF) == IDOK) {
        s_edit.mSetUseAllColumns(isChecked(dlg, 12156));
        endDialog(dlg, IDOK);
    } else if (m.message == WM_COMMAND && (m.wParam & 0xFFFF) == IDCANCEL) {
        endDialog(dlg, IDCANCEL);
    }
    return 0;
}

// The graph document library's two pages answer the same seven messages by number; only the
// record of PREF_SHOW differs (the library reads the owner window from its first word).
bool graphicsPageMessage(INT4 (*page)(INT4, ZHANDLE, void*), PREFMSG message, ZHANDLE store, void* request) {
    if (message == PREF_SHOW) {
        ged::GraphPrefShowRequest show;
        if (const auto* r = static_cast<const PrefShowRequest*>(request))
            show.owner = r->owner;
        return page(message, store, &show) != 0;
    }
    return page(message, store, request) != 0;
}

bool graphicsPrefCallback(PREFMSG message, ZHANDLE store, void* request) {
    return graphicsPageMessage(&ged::mDLLGraphicsDriverProc, message, store, request);
}

bool graphEditingPrefCallback(PREFMSG message, ZHANDLE store, void* request) {
    return graphicsPageMessage(&ged::mDLLGraphEdDriverProc, message, store, request);
}

} // namespace

PrefPage g_PrefPages[kPrefPageCount] = {
    {5083, [](PREFMSG message, ZHANDLE store,
              void* request) { return mDDEPrefPageCallback(message, store, request); }},
    {5085, mSessionPrefCallback},
    {5086, mWindowLayoutPrefCallback},
    {5087, mGeneralPrefCallback},
    {5082, mDataWindowPrefCallback},
    {5089, graphicsPrefCallback},
    {5091, graphEditingPrefCallback},
    {5090, mDateTimePrefCallback},
    {5092, mValueOrderPrefCallback},
    {5262, mDialogBoxPrefCallback},
    {65311, mCustomListsPrefCallback},
    {0, mRecentFilesPrefCallback},
};

bool mBroadcastPrefMessage(PrefPage* table, INT4 count, PREFMSG message, ZHANDLE store, void* request) {
    for (INT4 i = 0; i < count; ++i)
        if (table[i].proc)
            table[i].proc(message, store, request);
    return true;
}

bool mPrefRootCallback(INT4 message, ZHANDLE store, void* request) {
    if (message < 0 || message > PREF_END)
        return false;
    if (message == PREF_SHOW) {
        auto* r = static_cast<PrefShowRequest*>(request);
        WindowId dlg = createDialog(r ? r->owner : 0, "SavePref", "Preferences", preferencesProc);
        addControl(dlg, ControlKind::ListBox, 12001, "");
        addControl(dlg, ControlKind::Button, 12002, "&Select...");
        addControl(dlg, ControlKind::Button, IDOK, "S&ave");
        addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
        addControl(dlg, ControlKind::Button, 12000, "Help");
        return runModalDialog(dlg) == IDOK;
    }
    {
        // the pages' settings change the file once, when every page has written its own
        host::ProfileWriteBatch batch;
        mBroadcastPrefMessage(g_PrefPages, kPrefPageCount, static_cast<PREFMSG>(message), store, request);
    }
    if (message == PREF_SAVE)
        mPREF_SetItemValue(store, 0, 0, nullptr);
    return true;
}

ZHANDLE mGetPrefStore() {
    return s_store;
}
void mSetPrefStore(ZHANDLE store) {
    s_store = store;
}

bool CmDialogBoxPref::mLoad(ZHANDLE store) {
    _PREFDATA data{};
    data.iType = PREF_BOOL;
    data.value.bValue = UseAllColumns;
    PREFERROR e = mPREF_GetItemValue(store, STR_PREF_DIALOG_BOX_SECTION, STR_PREF_USE_ALL_COLUMNS_KEY, &data);
    UseAllColumns = data.value.bValue;
    return e == PREF_DONE;
}

bool CmDialogBoxPref::mSave(ZHANDLE store) const {
    _PREFDATA data{};
    data.iType = PREF_BOOL;
    data.value.bValue = UseAllColumns;
    return mPREF_SetItemValue(store, STR_PREF_DIALOG_BOX_SECTION, STR_PREF_USE_ALL_COLUMNS_KEY, &data) ==
           PREF_DONE;
}

bool CmDialogBoxPref::mHandlePrefMessage(PREFMSG message, ZHANDLE store, void* request) {
    switch (message) {
    case PREF_LOAD: {
        bool ok = mLoad(store);
        s_edit = *this;
        return ok;
    }
    case PREF_SAVE:
        return mSave(store);
    case PREF_APPLY:
        *this = s_edit;
        return true;
    case PREF_CANCEL:
        s_edit = *this;
        return true;
    case PREF_RESET:
        mSetDefaults();
        s_edit = *this;
        return true;
    case PREF_SHOW: {
        auto* r = static_cast<PrefShowRequest*>(request);
        WindowId dlg =
            createDialog(r ? r->owner : 0, "DialogBoxPrefDlg", "Dialog Box Preferences", dialogBoxPrefProc);
        addControl(dlg, ControlKind::RadioButton, 12156, "Use &all columns in dialog boxes ");
        addControl(dlg, ControlKind::RadioButton, 12157, "Use only &unhidden columns in dialog boxes");
        addControl(dlg, ControlKind::Button, IDOK, "OK");
        addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
        addControl(dlg, ControlKind::Button, 12000, "Help");
        return runModalDialog(dlg) == IDOK;
    }
    default:
        return true;
    }
}

CmDialogBoxPref& mDialogBoxPrefInEffect() {
    return s_inEffect;
}
CmDialogBoxPref& mDialogBoxPrefEdit() {
    return s_edit;
}

bool mDialogBoxPrefCallback(PREFMSG message, ZHANDLE store, void* request) {
    const bool result = s_inEffect.mHandlePrefMessage(message, store, request);
    // A worksheet made from now on starts with the choice in effect; each worksheet keeps its
    // own afterwards (with its data window's settings, which its file keeps).
    if (message == PREF_LOAD || message == PREF_APPLY || message == PREF_RESET) {
        CmDataWindowSettings settings = mGetNewDataWindowSettings();
        settings.bUseAllColumns = s_inEffect.mGetUseAllColumns();
        mSetNewDataWindowSettings(settings);
    }
    return result;
}

bool mCurrentWorksheetUsesAllColumns() {
    const CmWorksheet* sheet = mGetCurrentWorksheet();
    return sheet != nullptr ? sheet->mGetWindowSettings().bUseAllColumns : s_inEffect.mGetUseAllColumns();
}

void mSetCurrentWorksheetUsesAllColumns(bool on) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    if (sheet == nullptr || sheet->mGetWindowSettings().bUseAllColumns == on)
        return;
    // The choice is saved with the worksheet: a worksheet closed after it changed asks about saving.
    sheet->mGetWindowSettings().bUseAllColumns = on;
    sheet->mSetChanged(true);
}

void mResetPreferencePages() {
    s_store = nullptr;
    s_inEffect = CmDialogBoxPref{};
    s_edit = CmDialogBoxPref{};
    mResetGeneralPrefs();
    mResetRecentFiles();
    mResetPrefLists();
    mResetWindowLayoutPage();
}
