#include "app/preferences/pref_list_pages.h"

#include "base/preferences.h"
#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/recent_files.h"
#include "worksheet/pref_lists.h"

namespace {

bool listsPage(CmPrefTextLists& lists, PREFMSG message, ZHANDLE store) {
    if (message == PREF_LOAD)
        return lists.mLoad(store);
    if (message == PREF_SAVE)
        return lists.mSave(store);
    return false;
}

std::string recentKey(INT4 slot) {
    return "FileName" + std::to_string(slot + 1);
}

std::string recentSection() {
    std::string text;
    host::loadString(STR_PREF_RECENT_FILES_SECTION, text);
    return text;
}

bool loadRecentFiles(ZHANDLE store) {
    const std::string file = mPREF_GetFileName(store);
    if (file.empty())
        return false;
    RecentFileSlots& slots = mRecentFilesInEffect();
    for (INT4 k = 0; k < kRecentFileCount; ++k)
        slots[static_cast<std::size_t>(k)] =
            host::readProfileString(recentSection(), recentKey(k), "", file, 255);
    mRecentFilesEdit() = slots;
    return true;
}

bool saveRecentFiles(ZHANDLE store) {
    const std::string file = mPREF_GetFileName(store);
    if (file.empty())
        return false;
    bool ok = true;
    const RecentFileSlots& slots = mRecentFilesInEffect();
    for (INT4 k = 0; k < kRecentFileCount; ++k)
        ok = host::writeProfileString(recentSection(), recentKey(k), slots[static_cast<std::size_t>(k)],
                                      file) &&
             ok;
    return ok;
}

} // namespace

bool mValueOrderPrefCallback(PREFMSG message, ZHANDLE store, void*) {
    return listsPage(mGetValueOrders(), message, store);
}

bool mCustomListsPrefCallback(PREFMSG message, ZHANDLE store, void*) {
    return listsPage(mGetAutoFillLists(), message, store);
}

bool mRecentFilesPrefCallback(PREFMSG message, ZHANDLE store, void*) {
    switch (message) {
    case PREF_LOAD:
        return loadRecentFiles(store);
    case PREF_SAVE:
    case PREF_END:
        return saveRecentFiles(store);
    case PREF_APPLY:
        mRecentFilesInEffect() = mRecentFilesEdit();
        return true;
    case PREF_CANCEL:
    case PREF_RESET:
        mRecentFilesEdit() = mRecentFilesInEffect();
        return true;
    default:
        return false;
    }
}
