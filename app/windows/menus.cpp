#include "app/windows/menus.h"

#include "app/windows/application_object.h"
#include "app/windows/menu_resources.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/program_frame.h"
#include "app/windows/shell_links.h"
#include "base/assert.h"
#include "base/cmstring.h"
#include "base/resource_text.h"
#include "files/open_by_name.h"
#include "host/sys/file_access.h"
#include "host/win/window.h"
#include "services/recent_files.h"
#include "services/run_state.h"
#include "services/yield_loop.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cstdlib>

using namespace host;

namespace {
bool s_inPopup = false;
int s_recentSeparator = 0;
AccelHandle s_mainAccel = 0;

} // namespace

bool mIsPromptLineFree() {
    ShellLinks& links = mShellLinks();
    if (!links.sessionCommandsEnabled())
        return true;
    std::string line = links.sessionPromptLine();
    static const char* const prompts[] = {"KSX > ", "SUBC> ", "DATA> ", "CONT> "};
    bool found = false;
    for (const char* p : prompts)
        found = found || line.find(p) != std::string::npos;
    if (!found)
        return false;
    size_t at = !line.empty() && line[0] == '%' ? 1 : 0;
    if (at < line.size() && (line[at] == 'C' || line[at] == 'D' || line[at] == 'S'))
        return false;
    for (const char* p : prompts)
        for (size_t pos; (pos = line.find(p)) != std::string::npos;)
            line.erase(pos > 0 && line[pos - 1] == '%' ? pos - 1 : pos,
                       pos > 0 && line[pos - 1] == '%' ? 7 : 6);
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line.empty();
}

bool mIsKsxCommandAllowed() {
    ShellLinks& links = mShellLinks();
    return links.hasCurrentWorksheet() && mIsPromptLineFree() && mGetReaderLineKind() == 1 &&
           !mInYieldLoop() && !links.graphicsPaused();
}

bool mResetMenuBar() {
    WindowId main = mGetMainWindowHandle();
    MenuHandle bar = windowMenu(main);
    CmApplication* app = mGetApplication();
    // The graph editor's Editor menu is always the graph's.
    if (mProgramFrame() != nullptr)
        return drawMenuBar(main);
    std::string placeholder = mStringText(5115);
    int n = menuItemCount(bar);
    for (int i = 0; app && i < n; ++i) {
        auto item = menuItem(bar, static_cast<uint32_t>(i), MF_BYPOSITION);
        if (!item || item->text != placeholder)
            continue;
        MenuHandle editor = app->mGetNoEditMenu();
        if (mIsSessionActive())
            editor = app->mGetSessionMenu();
        else if (mIsWorksheetActive())
            editor = app->mGetWorksheetMenu();
        else if (mIsGraphActive())
            editor = app->mGetGraphMenu();
        else if (app->m_pReportView ? focusWindow() == app->m_pReportView->window() : focusWindow() == 0)
            editor = app->mGetReportMenu();
        removeMenuItem(bar, static_cast<uint32_t>(i), MF_BYPOSITION);
        insertMenuItem(bar, i, {0, placeholder, MF_POPUP, editor});
        break;
    }
    return drawMenuBar(main);
}

bool mNowInPopupMenu(INT4 request) {
    if (request != 2)
        s_inPopup = request == 1;
    return s_inPopup;
}

bool mProcessMenuItemText(std::string& itemText) {
    size_t tab = itemText.find('\t');
    if (!s_inPopup || tab == std::string::npos)
        return false;
    itemText.resize(tab);
    return true;
}

AccelHandle mLoadMainAcctable() {
    if (s_mainAccel != 0)
        destroyAcceleratorTable(s_mainAccel);
    const CmProgramFrame* own = mProgramFrame();
    s_mainAccel = createAcceleratorTable(own != nullptr ? own->accelerators() : mMainAcceleratorEntries());
    return s_mainAccel;
}

AccelHandle mGetMainAcctable() {
    return s_mainAccel;
}

bool mIsRecentFileCommand(UINT4 id) {
    return id >= 41030 && id <= 41029u + kRecentFileSlots;
}

INT4 mOpenRecentFile(UINT4 id) {
    MenuHandle owner;
    int position;
    if (!findMenuItem(mGetMainMenu(), id, owner, position))
        return mBusyFlag(2);
    const std::string text = menuItem(owner, static_cast<uint32_t>(position), MF_BYPOSITION)->text;
    const std::size_t mark = text.find('&');
    // an item without its number is a fault of the menu
    KSX_CHECK(mark != std::string::npos);
    const INT4 number = mark == std::string::npos ? 0 : std::atoi(text.c_str() + mark + 1);
    std::string path;
    if (number >= 1 && number <= kRecentFileSlots && mGetRecentFile(number - 1, path, true) &&
        !path.empty()) {
        if (!host::fileExists(path)) {
            const std::string message = mStringText(5013) + ": " + path;
            mMessageBox(message.c_str(), mStringText(9998).c_str(), MB_OK | MB_ICONINFORMATION);
        } else if (const std::string command = mCommandTextForFile(path);
                   !command.empty() && command.front() != '%') {
            mOpenFileByName(path);
        }
    }
    return mBusyFlag(2);
}

void mUpdateRecentFileItems(MenuHandle popup, bool enabled) {
    for (UINT4 id = 41030; id <= 41029u + kRecentFileSlots; ++id) {
        MenuHandle owner;
        int position;
        if (findMenuItem(popup, id, owner, position) && owner == popup)
            deleteMenuItem(popup, static_cast<uint32_t>(position), MF_BYPOSITION);
    }
    if (s_recentSeparator != 0) {
        deleteMenuItem(popup, static_cast<uint32_t>(s_recentSeparator), MF_BYPOSITION);
        s_recentSeparator = 0;
    }
    ShellLinks& links = mShellLinks();
    std::vector<std::string> slots = links.recentFiles();
    bool any = false;
    for (const std::string& s : slots)
        any = any || !s.empty();
    if (!links.showRecentFiles() || !any)
        return;
    s_recentSeparator = menuItemCount(popup);
    appendMenuItem(popup, {0, "", MF_SEPARATOR, 0});
    int number = 0;
    for (size_t i = 0; i < slots.size() && i < static_cast<size_t>(kRecentFileSlots); ++i) {
        if (slots[i].empty())
            continue;
        std::string path = slots[i];
        if (path.size() > 35)
            mShortenPathForMenu(path, 35);
        ++number;
        std::string item = "&";
        item += std::to_string(number);
        item += ' ';
        // an "&" of the path is shown, not taken for an access key
        for (const char c : path) {
            item += c;
            if (c == '&')
                item += '&';
        }
        appendMenuItem(popup,
                       {41029u + static_cast<uint32_t>(number), item, enabled ? 0u : uint32_t{MF_GRAYED}, 0});
    }
}

void mShortenPathForMenu(std::string& path, size_t limit) {
    std::string drive;
    size_t start = 0;
    if (path.size() >= 2 && path[1] == ':') {
        drive = path.substr(0, 2);
        start = 2;
    }
    // Folders are split at "/" (and at "\\" in a path written with it); the shortened text
    // uses the path's own separator.
    const size_t lastSep = path.find_last_of("/\\");
    const char sep = lastSep != std::string::npos ? path[lastSep] : '/';
    std::string folder =
        lastSep == std::string::npos || lastSep < start ? "" : path.substr(start, lastSep + 1 - start);
    std::string file = path.substr(start + folder.size());
    if (file.size() > limit) {
        path = file;
        return;
    }
    const auto isSep = [](char c) { return c == '/' || c == '\\'; };
    size_t seps = static_cast<size_t>(std::count_if(folder.begin(), folder.end(), isSep));
    if (seps <= 1)
        return;
    if (seps <= 3) {
        path = drive + sep + "..." + sep + file;
        return;
    }
    size_t second = folder.find_first_of("/\\", folder.find_first_of("/\\") + 1);
    size_t secondLast = folder.find_last_of("/\\", folder.size() - 2);
    path = drive + folder.substr(0, second + 1) + "..." + folder.substr(secondLast) + file;
}

void mRemoveExtraMenuSeparators(MenuHandle menu) {
    for (int i = 1; i < menuItemCount(menu);) {
        auto prev = menuItem(menu, static_cast<uint32_t>(i - 1), MF_BYPOSITION);
        auto cur = menuItem(menu, static_cast<uint32_t>(i), MF_BYPOSITION);
        if (prev->isSeparator() && cur->isSeparator())
            deleteMenuItem(menu, static_cast<uint32_t>(i), MF_BYPOSITION);
        else
            ++i;
    }
    if (menuItemCount(menu) > 0 && menuItem(menu, 0, MF_BYPOSITION)->isSeparator())
        deleteMenuItem(menu, 0, MF_BYPOSITION);
    int n = menuItemCount(menu);
    if (n > 0 && menuItem(menu, static_cast<uint32_t>(n - 1), MF_BYPOSITION)->isSeparator())
        deleteMenuItem(menu, static_cast<uint32_t>(n - 1), MF_BYPOSITION);
}

void mResetMenuState() {
    s_inPopup = false;
    s_recentSeparator = 0;
    s_mainAccel = 0;
}
