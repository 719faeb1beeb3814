#include "app/startup/addins.h"

#include "host/sys/disk_names.h"

#include "app/startup/addin_interface.h"
#include "app/startup/app_object.h"
#include "app/windows/main_frame.h"
#include "app/windows/shell_links.h"
#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "host/sys/shared_library.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "messages/message_ids.h"
#include "services/ini_values.h"
#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/var_name_syntax.h"
#include "worksheet/window/worksheet_empty.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_windows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <type_traits>

// The table an add-in declares is the one the main window fills: the same 23 addresses in the
// same order, each typed as the function it holds.
static_assert(KSX_ADDIN_CALLBACK_COUNT == kAddInCallbackCount);
static_assert(sizeof(KSXCallbackTable) == sizeof(AddInFunction[kAddInCallbackCount]));
#define KSX_SAME_ENTRY(index, field, function)                                                               \
    static_assert(std::is_same_v<decltype(KSXCallbackTable::field), decltype(&function)>);                   \
    static_assert(offsetof(KSXCallbackTable, field) == (index) * sizeof(AddInFunction))
KSX_SAME_ENTRY(0, GetAlphaCell, mGetAlphaCell);
KSX_SAME_ENTRY(1, GetNumericCell, mGetNumericCell);
KSX_SAME_ENTRY(2, GetRCLastInUse, mGetRCLastInUse);
KSX_SAME_ENTRY(3, GetVarInUseCt, mGetVarInUseCt);
KSX_SAME_ENTRY(4, GetAlphaConstant, mGetAlphaConstant);
KSX_SAME_ENTRY(5, GetConstant, mGetConstant);
KSX_SAME_ENTRY(6, GetRCCharCt, mGetRCCharCt);
KSX_SAME_ENTRY(7, GetRCColCt, mGetRCColCt);
KSX_SAME_ENTRY(8, GetRCMissingCt, mGetRCMissingCt);
KSX_SAME_ENTRY(9, GetRCRowCt, mGetRCRowCt);
KSX_SAME_ENTRY(10, GetVarLabel, mGetVarLabel);
KSX_SAME_ENTRY(11, GetLongVarLabel, mGetLongVarLabel);
KSX_SAME_ENTRY(12, IsLabelUsed, mIsLabelUsed);
KSX_SAME_ENTRY(13, IsRCVarAlpha, mIsRCVarAlpha);
KSX_SAME_ENTRY(14, GetAvailable, mGetAvailable);
KSX_SAME_ENTRY(15, IsRCVarEmpty, mIsRCVarEmpty);
KSX_SAME_ENTRY(16, IsRCVarInUse, mIsRCVarInUse);
KSX_SAME_ENTRY(17, IsVarNamed, mIsVarNamed);
KSX_SAME_ENTRY(18, IsWSEmpty, mIsWSEmpty);
KSX_SAME_ENTRY(19, CheckVarNameSyntax, mCheckVarNameSyntax);
KSX_SAME_ENTRY(20, ShouldOpenNewWorksheet, mShouldOpenNewWorksheet);
KSX_SAME_ENTRY(21, CreateDeditWindow, mCreateDeditWindow);
KSX_SAME_ENTRY(22, BringAWindowToTop, mBringAWindowToTop);
#undef KSX_SAME_ENTRY
static_assert(KSX_ADDIN_FILL_CALLBACK_TABLE == WM_KSX_FILL_ADDIN_TABLE);

namespace {

// What an add-in calls to send a message to one of the program's windows (the main window's
// answer to KSX_ADDIN_FILL_CALLBACK_TABLE fills the add-in's table).
intptr_t sendToWindow(uint32_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return host::sendMessage(window, message, wParam, lParam);
}

struct AddIn {
    std::string name;
    void* handle = nullptr;
    KSXDispatchCommandFunction dispatch = nullptr;
    KSXDispatchCommandLineFunction dispatchLine = nullptr;
    UINT4 first = 0, last = 0;
};

std::vector<AddIn> s_addIns;
UINT4 s_nextMenuNumber = 0;

std::string text(UINT4 id, const std::string& first = {}, const std::string& second = {}) {
    std::string t;
    host::loadString(id, t);
    if (const std::size_t at = t.find("%1"); at != std::string::npos)
        t.replace(at, 2, first);
    if (const std::size_t at = t.find("%2"); at != std::string::npos)
        t.replace(at, 2, second);
    if (const std::size_t at = t.find("%d"); at != std::string::npos)
        t.replace(at, 2, first);
    return t;
}

void show(UINT4 id, const std::string& first = {}, const std::string& second = {}) {
    host::showMessageBox(0, text(id, first, second), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

std::string trimmed(const char* buffer) {
    std::string t(buffer);
    const std::size_t from = t.find_first_not_of(" \t\r\n");
    if (from == std::string::npos)
        return {};
    return t.substr(from, t.find_last_not_of(" \t\r\n") - from + 1);
}

host::WindowId mainWindowId() {
    CMainFrame* frame = mGetMainFrame();
    return frame != nullptr ? frame->window() : 0;
}

struct Entries {
    KSXGetMainMenuFunction mainMenu = nullptr;
    KSXGetMenuItemCountFunction itemCount = nullptr;
    KSXGetMenuItemFunction item = nullptr;
    KSXInitializeLibraryFunction initialize = nullptr;
};

template <class F> F entry(void* handle, const char* name) {
    return reinterpret_cast<F>(host::findSharedLibrarySymbol(handle, name));
}

// Builds the add-in's menu at the end of the menu bar (the ids it takes numbered on from the
// add-ins before it) and starts it; false after a reported failure.
bool buildMenu(AddIn& addIn, const Entries& e) {
    INT4 count = e.itemCount();
    if (count <= 0) {
        show(MSG_ADDIN_NO_ITEMS);
        return false;
    }
    if (count > KSX_ADDIN_MAX_ITEMS) {
        show(MSG_ADDIN_TOO_MANY_ITEMS, std::to_string(KSX_ADDIN_MAX_ITEMS));
        count = KSX_ADDIN_MAX_ITEMS;
    }
    const host::MenuHandle menu = host::createMenu();
    const UINT4 firstNumber = s_nextMenuNumber;
    addIn.first = KSX_ADDIN_FIRST_COMMAND + firstNumber;
    bool unusedItem = false;
    const auto fail = [&] {
        host::destroyMenu(menu);
        s_nextMenuNumber = firstNumber;
        return false;
    };
    for (INT4 i = 0; i < count; ++i) {
        char itemText[KSX_ADDIN_TITLE_SIZE] = {};
        char subitems[KSX_ADDIN_TEXT_SIZE] = {};
        e.item(i, itemText, subitems);
        itemText[KSX_ADDIN_TITLE_SIZE - 1] = subitems[KSX_ADDIN_TEXT_SIZE - 1] = '\0';
        const std::string title = trimmed(itemText);
        if (title.empty()) {
            show(MSG_ADDIN_EMPTY_ITEM);
            break;
        }
        const std::string pieces = trimmed(subitems);
        if (!pieces.empty()) {
            const host::MenuHandle popup = host::createMenu();
            if (popup == 0) {
                show(MSG_ADDIN_NO_POPUP);
                break;
            }
            std::stringstream list(pieces);
            std::string piece;
            bool appended = true;
            while (appended && std::getline(list, piece, ';')) {
                piece = trimmed(piece.c_str());
                if (piece.empty())
                    continue;
                host::MenuItem item;
                if (piece == "|") {
                    item.flags = host::MF_SEPARATOR;
                } else {
                    item.text = piece;
                    item.id = KSX_ADDIN_FIRST_COMMAND + s_nextMenuNumber++;
                }
                appended = host::appendMenuItem(popup, item);
            }
            if (!appended || !host::appendMenuItem(menu, {0, title, host::MF_POPUP, popup})) {
                show(MSG_ADDIN_NO_APPEND);
                break;
            }
        } else if (title == "|") {
            host::appendMenuItem(menu, {0, "", host::MF_SEPARATOR, 0});
        } else {
            const UINT4 number = s_nextMenuNumber++;
            unusedItem = unusedItem || (number == 7 && title == "Unused");
            host::appendMenuItem(menu, {KSX_ADDIN_FIRST_COMMAND + number, title, 0, 0});
        }
    }
    addIn.last = KSX_ADDIN_FIRST_COMMAND + s_nextMenuNumber - 1;
    char titleBuffer[KSX_ADDIN_TITLE_SIZE] = {};
    e.mainMenu(titleBuffer);
    titleBuffer[KSX_ADDIN_TITLE_SIZE - 1] = '\0';
    const std::string title = trimmed(titleBuffer);
    if (title.empty()) {
        show(MSG_ADDIN_NO_TITLE);
        return fail();
    }
    const host::MenuHandle bar = mGetMainMenu();
    if (bar == 0 || !host::insertMenuItem(bar, host::menuItemCount(bar), {0, title, host::MF_POPUP, menu})) {
        show(MSG_ADDIN_NO_INSERT);
        return fail();
    }
    if (const host::WindowId window = mainWindowId())
        host::drawMenuBar(window);
    s_addIns.push_back(addIn);
    if (unusedItem)
        mDispatchAddInCommand(KSX_ADDIN_FIRST_COMMAND + 7);
    e.initialize(mainWindowId());
    return true;
}

void loadOne(const std::filesystem::path& folder, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        show(MSG_ADDIN_BAD_NAME, name);
        return;
    }
    const std::filesystem::path path = folder / name;
    std::error_code error;
    if (!std::filesystem::exists(host::diskPath(path.string()), error))
        return; // an add-in that is not installed
    host::LibraryFailure failure = host::LibraryFailure::none;
    std::string why;
    void* handle = host::openSharedLibrary(path.c_str(), failure, why);
    if (handle == nullptr) {
        show(MSG_ADDIN_LOAD_FAILED, path.string(), why);
        return;
    }
    Entries e;
    e.mainMenu = entry<KSXGetMainMenuFunction>(handle, "KSXGetMainMenu");
    e.itemCount = entry<KSXGetMenuItemCountFunction>(handle, "KSXGetMenuItemCount");
    e.item = entry<KSXGetMenuItemFunction>(handle, "KSXGetMenuItem");
    e.initialize = entry<KSXInitializeLibraryFunction>(handle, "KSXInitializeLibrary");
    AddIn addIn;
    addIn.name = name;
    addIn.handle = handle;
    addIn.dispatch = entry<KSXDispatchCommandFunction>(handle, "KSXDispatchCommand");
    addIn.dispatchLine = entry<KSXDispatchCommandLineFunction>(handle, "KSXDispatchCommandLine");
    if (!e.mainMenu || !e.itemCount || !e.item || !e.initialize || !addIn.dispatch) {
        show(MSG_ADDIN_NO_ENTRY);
        host::closeSharedLibrary(handle);
        return;
    }
    if (const auto setSend = entry<KSXSetSendMessageFunction>(handle, "KSXSetSendMessage"))
        setSend(&sendToWindow);
    if (!buildMenu(addIn, e))
        host::closeSharedLibrary(handle);
}

} // namespace

AddInSettings mReadAddInSettings() {
    AddInSettings settings;
    settings.folder = host::readProfileString("AddIns", "Folder", "", mIniFileName(), 4096);
    std::stringstream list(host::readProfileString("AddIns", "Libraries", "", mIniFileName(), 4096));
    for (std::string name; std::getline(list, name, ';');)
        if (name = trimmed(name.c_str()); !name.empty())
            settings.names.push_back(name);
    return settings;
}

bool mLoadAddIns(const AddInSettings& settings) {
    if (settings.folder.empty() || settings.names.empty())
        return false;
    const std::filesystem::path folder(settings.folder);
    std::error_code error;
    if (!folder.is_absolute() || !std::filesystem::is_directory(host::diskPath(folder.string()), error)) {
        show(MSG_ADDIN_BAD_FOLDER, settings.folder);
        return false;
    }
    const std::size_t before = s_addIns.size();
    for (const std::string& name : settings.names)
        loadOne(folder, name);
    return s_addIns.size() > before;
}

bool mLoadAddIns() {
    return mLoadAddIns(mReadAddInSettings());
}

void mUnloadAddIns() {
    for (AddIn& a : s_addIns)
        if (a.handle != nullptr)
            host::closeSharedLibrary(a.handle);
    s_addIns.clear();
    s_nextMenuNumber = 0;
}

INT4 mAddInCount() {
    return static_cast<INT4>(s_addIns.size());
}

void mGetAddInCommandRange(INT4 index, UINT4& first, UINT4& last) {
    first = last = 0;
    if (index >= 0 && index < mAddInCount()) {
        first = s_addIns[static_cast<std::size_t>(index)].first;
        last = s_addIns[static_cast<std::size_t>(index)].last;
    }
}

bool mDispatchAddInCommand(UINT4 id) {
    for (const AddIn& a : s_addIns) {
        if (id < a.first || id > a.last)
            continue;
        int32_t command = 0;
        char buffer[KSX_ADDIN_TEXT_SIZE] = {};
        if (a.dispatch(static_cast<int>(id - a.first), &command, buffer) != 1)
            continue;
        buffer[KSX_ADDIN_TEXT_SIZE - 1] = '\0';
        if (command >= 1 && command <= 1000) {
            if (const host::WindowId window = mainWindowId())
                host::postMessage(window, host::WM_COMMAND, static_cast<host::WPARAM>(40000 + command), 0);
        } else if (command > 1000) {
            if (const host::WindowId window = mainWindowId())
                host::postMessage(window, host::WM_COMMAND, static_cast<host::WPARAM>(command), 0);
        } else if (buffer[0] == '\0') {
            show(MSG_ADDIN_NO_COMMAND);
        } else {
            std::string lines(buffer);
            if (lines.back() != '\n')
                lines += '\n';
            mShellLinks().queueCommandText(2, lines);
            mShellLinks().busyFlag(1);
        }
        return true;
    }
    return false;
}

bool mDispatchBackCommand(const std::vector<std::string>& arguments) {
    std::vector<char> buffer(std::max<std::size_t>(arguments.size(), 1) * KSX_ADDIN_ARGUMENT_SIZE, '\0');
    for (std::size_t i = 0; i < arguments.size(); ++i)
        std::strncpy(&buffer[i * KSX_ADDIN_ARGUMENT_SIZE], arguments[i].c_str(), KSX_ADDIN_ARGUMENT_SIZE - 1);
    for (const AddIn& a : s_addIns)
        if (a.dispatchLine != nullptr &&
            a.dispatchLine(static_cast<int>(arguments.size()), buffer.data()) == 1)
            return true;
    return false;
}

bool mExecAddInCommand(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    std::vector<std::string> arguments;
    if (standard != nullptr)
        for (std::size_t i = 0; i < standard->m_vInputArgs.size(); ++i) {
            CmString value;
            standard->mGetInputArgText(static_cast<INT4>(i), value);
            arguments.push_back(value.str());
        }
    if (mDispatchBackCommand(arguments))
        return true;
    mQueueMessage(MSG_BACK_NOT_TAKEN, ERROR_MSG);
    return false;
}
