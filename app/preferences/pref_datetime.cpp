#include "app/preferences/pref_datetime.h"

#include "base/preferences.h"
#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "worksheet/time_value.h"

#include <strings.h>

using namespace host;

namespace {

constexpr INT4 kKeysPerKind = 50;
constexpr const char* kKindPrefixes[3] = {"DATE", "TIME", "DATE-TIME"};
constexpr uint32_t kPatternBox = 12086, kPatternList = 12087, kExample = 12088, kAdd = 12062, kDelete = 12063;

std::string sectionName() {
    std::string text;
    loadString(STR_PREF_DATE_TIME_SECTION, text);
    return text;
}

INT4 kindOf(const std::string& text) {
    mTimePattern pattern;
    return g_TimeCls.mParsePattern(text.c_str(), pattern) ? pattern.mKind() : -1;
}

bool loadDateTimePage(ZHANDLE store) {
    const std::string file = mPREF_GetFileName(store);
    mClearPatternLists();
    if (!file.empty())
        for (const char* prefix : kKindPrefixes)
            for (INT4 k = 0; k < kKeysPerKind; ++k) {
                const std::string text =
                    readProfileString(sectionName(), prefix + std::to_string(k), "", file, 255);
                if (text.empty())
                    break;
                g_TimeCls.mAddToPatternList(text.c_str(), 0);
            }
    g_TimeCls.mCopyPatternList(0);
    return true;
}

bool saveDateTimePage(ZHANDLE store) {
    const std::string file = mPREF_GetFileName(store);
    if (file.empty())
        return false;
    bool ok = true;
    for (const char* prefix : kKindPrefixes)
        for (INT4 k = 0; k < kKeysPerKind; ++k)
            ok = writeProfileString(sectionName(), prefix + std::to_string(k), "", file) && ok;
    INT4 next[3] = {0, 0, 0};
    for (LONG32 i = 0; i < mPatternListCount(1); ++i) {
        const std::string text = mPatternListEntry(1, i);
        const INT4 kind = kindOf(text);
        if (kind < 0 || next[kind] >= kKeysPerKind)
            continue;
        ok = writeProfileString(sectionName(), kKindPrefixes[kind] + std::to_string(next[kind]++), text,
                                file) &&
             ok;
    }
    return ok;
}

void fillList(WindowId dlg) {
    while (listCount(dlg, kPatternList) > 0)
        listDeleteString(dlg, kPatternList, 0);
    for (INT4 kind = 0; kind < 3; ++kind)
        for (LONG32 i = 0; i < mPatternListCount(1); ++i) {
            const std::string text = mPatternListEntry(1, i);
            if (kindOf(text) == kind)
                listAddString(dlg, kPatternList, text);
        }
}

void showExample(WindowId dlg) {
    std::string example;
    g_TimeCls.mFormatNow(example);
    setWindowText(childById(dlg, kExample), example);
}

LRESULT dateTimeDialogProc(const Message& m) {
    const WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        fillList(dlg);
        setFocus(childById(dlg, kPatternBox));
        return 1;
    }
    if (m.message != WM_COMMAND)
        return 0;
    const uint32_t id = m.wParam & 0xFFFF;
    std::string text = windowTitle(childById(dlg, kPatternBox));
    if (id == kAdd) {
        if (text.size() > 39)
            text.resize(39);
        if (!g_TimeCls.mSetPattern(text.c_str())) {
            std::string message;
            loadString(MSG_INVALID_DATE_TIME_FORMAT, message);
            showMessageBox(dlg, message, "KESTRIX", MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        showExample(dlg);
        g_TimeCls.mAddToPatternList(text.c_str(), 1);
        fillList(dlg);
    } else if (id == kDelete) {
        for (const std::string& item : listItems(dlg, kPatternList))
            if (!text.empty() && ::strncasecmp(item.c_str(), text.c_str(), text.size()) == 0) {
                g_TimeCls.mRemoveFromPatternList(text.c_str(), 1);
                break;
            }
        fillList(dlg);
        setWindowText(childById(dlg, kPatternBox), "");
        setWindowText(childById(dlg, kExample), "");
    } else if (id == IDOK || id == IDCANCEL) {
        endDialog(dlg, static_cast<int>(id));
    }
    return 0;
}

bool showDateTimeDialog(void* request) {
    const auto* r = static_cast<PrefShowRequest*>(request);
    const WindowId dlg = createDialog(r != nullptr ? r->owner : 0, "DATETIMEPREFDLG", "Date/Time Preferences",
                                      dateTimeDialogProc);
    addControl(dlg, ControlKind::Edit, kPatternBox, "");
    addControl(dlg, ControlKind::ListBox, kPatternList, "");
    addControl(dlg, ControlKind::Static, kExample, "");
    addControl(dlg, ControlKind::Button, kAdd, "Add");
    addControl(dlg, ControlKind::Button, kDelete, "Delete");
    addControl(dlg, ControlKind::Button, IDOK, "OK");
    addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dlg, ControlKind::Button, 12061, "Help");
    return runModalDialog(dlg) == IDOK;
}

} // namespace

bool mDateTimePrefCallback(PREFMSG message, ZHANDLE store, void* request) {
    switch (message) {
    case PREF_LOAD:
        return loadDateTimePage(store);
    case PREF_SAVE:
        return saveDateTimePage(store);
    case PREF_APPLY:
        g_TimeCls.mCopyPatternList(1);
        return true;
    case PREF_CANCEL:
    case PREF_RESET:
    case PREF_END:
        g_TimeCls.mCopyPatternList(0);
        return true;
    case PREF_SHOW:
        return showDateTimeDialog(request);
    }
    return false;
}
