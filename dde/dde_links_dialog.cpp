#include "dde/dde_links_dialog.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "command/command_help.h"
#include "dde/dde_clipboard.h"
#include "dde/dde_commands.h"
#include "dde/dde_dialog_position.h"
#include "dde/dde_manager.h"
#include "dde/dde_prefs.h"
#include "dde/dde_server.h"
#include "host/resource/strings.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "messages/message_ids.h"
#include "worksheet/data_window_access.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace host;

// Controls of the link dialogs.
constexpr uint32_t kApplication = 9010, kTopic = 9011, kItem = 9012, kCommands = 9013, kList = 9017,
                   kAdd = 9018, kRemove = 9021, kAnchor = 9026, kDeactivate = 9029, kActivate = 9030,
                   kMethod = 9031, kPriority = 9032, kStatus = 9047, kAction = 9052, kCommandsLabel = 9057,
                   kAnchorLabel = 9058, kMethodLabel = 9059, kChange = 9060, kWorksheet = 9131, kHelp = 9999;
// The help topic of links between programs, opened by the link dialogs' Help buttons and F1.
constexpr uint32_t kLinksHelpContext = 55381;
// The notice of a list whose selection changed.
constexpr uint32_t kSelectionChanged = 1;
constexpr INT4 kMaxColumn = 4000;

struct LinkNames {
    std::string server, topic, item;
};

// The links listed, line by line: the dialog finds the selected link by the line's position.
std::vector<LinkNames> g_listed;

// The control that takes the focus after an operation: the dialog itself, or the field whose
// check failed. Each operation starts by setting it to its dialog.
WindowId g_errorFocus = 0;

std::string text(INT4 id, const char* fallback) {
    std::string out;
    if (!loadString(static_cast<uint32_t>(id), out) || out.empty())
        out = fallback;
    return out;
}

std::string statusText(INT4 status) {
    static const char* const names[] = {"Active",  "Inactive", "Deceased",
                                        "Thawing", "Closed",   "Disconnected"};
    return status >= 0 && status <= 5 ? names[status] : "";
}

bool collect(void* link, long) {
    const _XDATA* r = DMGR_LockLink(link);
    if (r == nullptr)
        return true;
    const LinkNames names{r->server, r->topic, r->item};
    DMGR_UnlockLink(link);
    // Only the links of the current worksheet are listed.
    const std::string owner = mDDELinkOwnerTitle(names.server, names.topic, names.item);
    if (owner.empty() || mUpperAscii(owner) != mUpperAscii(mGetCurrentWorksheetTitle().str()))
        return true;
    g_listed.push_back(names);
    return true;
}

std::string lineOf(const LinkNames& names) {
    void* link =
        DMGR_LookupLink(mDDEGetHandle(), names.server.c_str(), names.topic.c_str(), names.item.c_str());
    const _XDATA* r = link != nullptr ? DMGR_LockLink(link) : nullptr;
    const std::string status = r != nullptr ? statusText(r->status) : std::string();
    if (link != nullptr)
        DMGR_UnlockLink(link);
    char line[1024];
    std::snprintf(line, sizeof line, "%-8s %-15s %-10s %s", names.server.c_str(), names.topic.c_str(),
                  names.item.c_str(), status.c_str());
    return line;
}

void refresh(WindowId dialog, int index) {
    while (listCount(dialog, kList) > 0)
        listDeleteString(dialog, kList, 0);
    g_listed.clear();
    DMGR_EnumLinks(mDDEGetHandle(), collect, 0);
    for (const LinkNames& names : g_listed)
        listAddString(dialog, kList, lineOf(names));
    // The all-in-one dialog (index -1) selects nothing; its buttons act on the typed names.
    if (index < 0)
        return;
    const bool any = !g_listed.empty();
    if (any)
        listSetSelection(dialog, kList, index > 0 && index < static_cast<int>(g_listed.size()) ? index : 0);
    enableWindow(childById(dialog, kChange), any);
    enableWindow(childById(dialog, kRemove), any);
}

bool selected(WindowId dialog, LinkNames& names) {
    const int index = listSelection(dialog, kList);
    if (index < 0 || index >= static_cast<int>(g_listed.size()))
        return false;
    names = g_listed[static_cast<std::size_t>(index)];
    return true;
}

std::string field(WindowId dialog, uint32_t id) {
    std::string value = windowTitle(childById(dialog, id));
    if (value.size() > 511)
        value.resize(511);
    return value;
}

void fillList(WindowId dialog, uint32_t id, const std::vector<std::string>& items, int chosen) {
    for (const std::string& item : items)
        listAddString(dialog, id, item);
    listSetSelection(dialog, id, chosen);
}

void warn(WindowId dialog, uint32_t id, const std::string& message) {
    mMessageBox(message.c_str(), "KESTRIX", MB_OK | MB_ICONINFORMATION);
    const std::string value = windowTitle(childById(dialog, id));
    editSetSelection(dialog, id, 0, static_cast<int>(value.size()));
    g_errorFocus = childById(dialog, id);
}

// The focus after an operation: on the field whose check failed, else on the dialog.
void focusAfterOperation(WindowId dialog) {
    if (g_errorFocus != 0 && g_errorFocus != dialog)
        setFocus(g_errorFocus);
    else
        focusDialogBox(dialog);
}

// The anchor column a new link proposes: the first column of the data window's block of cells,
// within 1 to 4000.
void proposeAnchor(WindowId dialog) {
    CmCellBlock block;
    INT4 column = 1;
    if (mGetDataWindowBlock(block))
        column = std::clamp<INT4>(block.firstColumn, 1, kMaxColumn);
    setWindowText(childById(dialog, kAnchor), std::to_string(column));
}

// The names of a link the clipboard holds fill the application, topic and item fields; for a new
// link the folder is dropped from a spreadsheet's topic as the settings say, elsewhere the texts
// are taken as they are.
void fillFromClipboard(WindowId dialog, bool stripFolder) {
    std::string server, topic, item;
    if (!mReadClipboardLink(server, topic, item, stripFolder))
        return;
    setWindowText(childById(dialog, kApplication), server);
    setWindowText(childById(dialog, kTopic), topic);
    setWindowText(childById(dialog, kItem), item);
}

// The add procedure: the fields checked, then the link opened for the current worksheet.
bool addFromFields(WindowId dialog) {
    g_errorFocus = dialog;
    const std::string server = field(dialog, kApplication), topic = field(dialog, kTopic),
                      item = field(dialog, kItem);
    if (server.empty()) {
        warn(dialog, kApplication, text(MSG_DDE_SERVER_REQUIRED, "Warning: Server is required."));
        return false;
    }
    if (topic.empty()) {
        warn(dialog, kTopic, text(MSG_DDE_TOPIC_REQUIRED, "Warning: Topic is required."));
        return false;
    }
    if (item.empty()) {
        warn(dialog, kItem, text(MSG_DDE_ITEM_REQUIRED, "Warning: Item is required."));
        return false;
    }
    std::string anchorText = field(dialog, kAnchor);
    for (char& c : anchorText)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            c = '0';
    const long anchor = anchorText.empty() ? 0 : std::strtol(anchorText.substr(0, 9).c_str(), nullptr, 10);
    if (anchor < 0 || anchor > kMaxColumn) {
        std::string format =
            text(MSG_DDE_COLUMN_RANGE, "Warning: Column numbers must be greater than %lu and less than %lu.");
        char message[512];
        std::snprintf(message, sizeof message, format.c_str(), 1UL, static_cast<unsigned long>(kMaxColumn));
        warn(dialog, kAnchor, message);
        return false;
    }
    const std::string priorityText = field(dialog, kPriority);
    const long priority = priorityText.empty() ? 0 : std::strtol(priorityText.c_str(), nullptr, 10);
    if (priority < 1 || priority > 32) {
        warn(dialog, kPriority, text(MSG_DDE_PRIORITY_RANGE, "Warning: Priority must be between 1 and 32"));
        return false;
    }
    const int method = listSelection(dialog, kMethod);
    const int status = listSelection(dialog, kStatus) == 1 ? LINK_INACTIVE : LINK_ACTIVE;
    const int action = std::max(listSelection(dialog, kAction), 0);
    return mDDEOpenLinkFromCommand(server, topic, item, method == 1 ? MERGE_APPEND : MERGE_REPLACE, 1,
                                   static_cast<INT4>(anchor), 0, 0, field(dialog, kCommands),
                                   static_cast<INT4>(priority), status, action);
}

// The most characters typed into the application, topic, item and commands fields: the editor
// of a new link takes 511, the editor of a link and the all-in-one dialog 255.
void limitTextFields(WindowId dialog, int limit) {
    for (uint32_t id : {kApplication, kTopic, kItem, kCommands})
        editSetLimit(dialog, id, limit);
}

// The fields of a link, as the editors and the all-in-one dialog show them. The commands, anchor
// column and update method go with the labels the action enables with them; status, update method
// and action are drop-down lists.
void addLinkFields(WindowId dialog) {
    addControl(dialog, ControlKind::Static, 0, "&Application:");
    addControl(dialog, ControlKind::Edit, kApplication, "");
    addControl(dialog, ControlKind::Static, 0, "&Topic:");
    addControl(dialog, ControlKind::Edit, kTopic, "");
    addControl(dialog, ControlKind::Static, 0, "&Item:");
    addControl(dialog, ControlKind::Edit, kItem, "");
    addControl(dialog, ControlKind::Static, kCommandsLabel, "&Commands:");
    addControl(dialog, ControlKind::Edit, kCommands, "");
    addControl(dialog, ControlKind::Static, kAnchorLabel, "Anchor co&lumn:");
    addControl(dialog, ControlKind::Edit, kAnchor, "");
    addControl(dialog, ControlKind::Static, 0, "&Priority:");
    addControl(dialog, ControlKind::Edit, kPriority, "");
    addControl(dialog, ControlKind::Static, 0, "&Status:");
    setControlDropDown(addControl(dialog, ControlKind::ListBox, kStatus, ""), true);
    addControl(dialog, ControlKind::Static, kMethodLabel, "&Update method:");
    setControlDropDown(addControl(dialog, ControlKind::ListBox, kMethod, ""), true);
    addControl(dialog, ControlKind::Static, 0, "Actio&n:");
    setControlDropDown(addControl(dialog, ControlKind::ListBox, kAction, ""), true);
}

// The update method, status and action lists with their first entries chosen, and the default
// priority.
void fillLinkLists(WindowId dialog) {
    fillList(dialog, kMethod, {"Replace", "Append"}, 0);
    fillList(dialog, kStatus, {"Active", "Inactive"}, 0);
    fillList(dialog, kAction,
             {"Update data and execute commands", "Update data only", "Execute commmands only"}, 0);
    setWindowText(childById(dialog, kPriority), std::to_string(mDDEGetPrefs().DefPriority));
}

// The fields the chosen action uses are enabled: data only has no commands, commands only no
// anchor column or update method.
void enableForAction(WindowId dialog) {
    const int action = std::max(listSelection(dialog, kAction), 0);
    const bool commands = action != ACTION_DATAONLY, data = action != ACTION_COMMANDSONLY;
    for (uint32_t id : {kCommands, kCommandsLabel})
        enableWindow(childById(dialog, id), commands);
    for (uint32_t id : {kAnchor, kAnchorLabel, kMethod, kMethodLabel})
        enableWindow(childById(dialog, id), data);
}

// Fills the fields from the link of these names (nothing when there is none).
void showLink(WindowId dialog, const LinkNames& names) {
    void* link =
        DMGR_LookupLink(mDDEGetHandle(), names.server.c_str(), names.topic.c_str(), names.item.c_str());
    const _XDATA* r = link != nullptr ? DMGR_LockLink(link) : nullptr;
    if (r == nullptr)
        return;
    setWindowText(childById(dialog, kApplication), r->server);
    setWindowText(childById(dialog, kTopic), r->topic);
    setWindowText(childById(dialog, kItem), r->item);
    setWindowText(childById(dialog, kCommands), r->commands);
    setWindowText(childById(dialog, kAnchor), std::to_string(r->first.col));
    setWindowText(childById(dialog, kPriority), std::to_string(r->priority));
    if (r->merge == 0 || r->merge == 1)
        listSetSelection(dialog, kMethod, r->merge);
    if (r->status == 0 || r->status == 1)
        listSetSelection(dialog, kStatus, r->status);
    listSetSelection(dialog, kAction, r->action == 1 || r->action == 2 ? r->action : 0);
    DMGR_UnlockLink(link);
}

// "Add New Links" (adding) or "Change Links" (the link `names`).
void runLinkEditor(WindowId owner, const LinkNames* names) {
    const bool adding = names == nullptr;
    CmDlgPosition position;
    const WindowId dialog =
        createDialog(owner, adding ? "LINKSADD" : "LINKSCHANGE", adding ? "Add New Links" : "Change Links",
                     [&](const Message& m) -> LRESULT {
                         if (m.message == WM_INITDIALOG) {
                             position.mRestore(m.window);
                             fillLinkLists(m.window);
                             if (adding)
                                 proposeAnchor(m.window);
                             else
                                 setWindowText(childById(m.window, kAnchor), "1");
                             enableForAction(m.window);
                             fillFromClipboard(m.window, adding);
                             limitTextFields(m.window, adding ? 511 : 255);
                             if (!adding)
                                 showLink(m.window, *names);
                             setFocus(childById(m.window, kApplication));
                             return 0;
                         }
                         if (m.message == WM_HELP) {
                             mOpenGeneralHelpTopic(kLinksHelpContext);
                             return 1;
                         }
                         if (m.message != WM_COMMAND)
                             return 0;
                         const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
                         const uint32_t notice = static_cast<uint32_t>(m.wParam >> 16);
                         if (id == kAction && notice == kSelectionChanged) {
                             enableForAction(m.window);
                         } else if (notice != BN_CLICKED) {
                             return 0;
                         } else if (id == kHelp) {
                             mOpenGeneralHelpTopic(kLinksHelpContext);
                         } else if ((adding && id == kAdd) || (!adding && id == kChange)) {
                             // Changing closes the former link first; it stays closed when the new one fails.
                             if (!adding)
                                 mDDECloseLinkFromCommand(names->server, names->topic, names->item);
                             if (addFromFields(m.window)) {
                                 position.mSave();
                                 endDialog(m.window, IDOK);
                             } else {
                                 focusAfterOperation(m.window);
                             }
                         } else if (id == IDCANCEL) {
                             position.mSave();
                             endDialog(m.window, IDCANCEL);
                         }
                         return 0;
                     });
    addLinkFields(dialog);
    addControl(dialog, ControlKind::Button, adding ? kAdd : kChange, adding ? "A&dd" : "C&hange");
    addControl(dialog, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dialog, ControlKind::Button, kHelp, "Help");
    runModalDialog(dialog);
}

// The names typed in the all-in-one dialog's fields, upper-cased as links are named unless the
// preferences keep their case (the session commands' operations do that).
LinkNames typedNames(WindowId dialog) {
    return {field(dialog, kApplication), field(dialog, kTopic), field(dialog, kItem)};
}

// "Manage Links" with every operation in one dialog: the list of the current worksheet's links,
// the fields of a link (filled from the list's selection), Add, Remove, Deactivate, Activate.
void runManageAllLinks() {
    const WindowId dialog =
        createDialog(mainWindow(), "DLG_MANAGELINKS", "Manage Links", [](const Message& m) -> LRESULT {
            if (m.message == WM_INITDIALOG) {
                fillLinkLists(m.window);
                proposeAnchor(m.window);
                enableForAction(m.window);
                fillFromClipboard(m.window, false);
                refresh(m.window, -1);
                limitTextFields(m.window, 255);
                setFocus(childById(m.window, kApplication));
                return 0;
            }
            if (m.message != WM_COMMAND)
                return 0;
            const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
            const uint32_t notice = static_cast<uint32_t>(m.wParam >> 16);
            if (notice == kSelectionChanged) {
                LinkNames names;
                if (id == kList && selected(m.window, names))
                    showLink(m.window, names);
                else if (id == kAction)
                    enableForAction(m.window);
                return 0;
            }
            if (notice != BN_CLICKED)
                return 0;
            const LinkNames names = typedNames(m.window);
            g_errorFocus = m.window;
            switch (id) {
            case kAdd:
                addFromFields(m.window);
                break;
            case kRemove:
                mDDECloseLinkFromCommand(names.server, names.topic, names.item);
                break;
            case kDeactivate:
                mDDEFreezeLinkFromCommand(names.server, names.topic, names.item);
                break;
            case kActivate:
                mDDEActivateLinkFromCommand(names.server, names.topic, names.item);
                break;
            case kHelp:
                mOpenGeneralHelpTopic(kLinksHelpContext);
                return 0;
            case IDOK:
            case IDCANCEL:
                endDialog(m.window, IDOK);
                return 0;
            default:
                return 0;
            }
            refresh(m.window, -1);
            focusAfterOperation(m.window);
            return 0;
        });
    addControl(dialog, ControlKind::Static, 0, "&Links:");
    addControl(dialog, ControlKind::ListBox, kList, "");
    addLinkFields(dialog);
    addControl(dialog, ControlKind::Button, kAdd, "A&dd");
    addControl(dialog, ControlKind::Button, kRemove, "&Remove");
    addControl(dialog, ControlKind::Button, kDeactivate, "D&eactivate");
    addControl(dialog, ControlKind::Button, kActivate, "Acti&vate");
    addControl(dialog, ControlKind::Button, IDCANCEL, "&OK");
    addControl(dialog, ControlKind::Button, kHelp, "Help");
    runModalDialog(dialog);
    g_listed.clear();
}

} // namespace

bool mIsShiftCtrlDown() {
    return isKeyDown(VK_SHIFT) && isKeyDown(VK_CONTROL);
}

bool mDDEManageLinks() {
    if (!mDDEStartExchange())
        return false;
    if (mIsShiftCtrlDown()) {
        runManageAllLinks();
        return true;
    }
    CmDlgPosition position;
    const WindowId dialog =
        createDialog(mainWindow(), "LINKSELECT", "Manage Links", [&position](const Message& m) -> LRESULT {
            if (m.message == WM_INITDIALOG) {
                position.mRestore(m.window);
                setWindowText(childById(m.window, kWorksheet), mGetCurrentWorksheetTitle().str());
                refresh(m.window, 0);
                return 0;
            }
            if (m.message == WM_HELP) {
                mOpenGeneralHelpTopic(kLinksHelpContext);
                return 1;
            }
            if (m.message != WM_COMMAND)
                return 0;
            const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
            LinkNames names;
            switch (id) {
            case kHelp:
                mOpenGeneralHelpTopic(kLinksHelpContext);
                break;
            case kAdd:
                runLinkEditor(m.window, nullptr);
                refresh(m.window, 0);
                break;
            case kChange:
                if (selected(m.window, names)) {
                    const int index = listSelection(m.window, kList);
                    runLinkEditor(m.window, &names);
                    refresh(m.window, index);
                }
                break;
            case kRemove:
                if (selected(m.window, names)) {
                    mDDECloseLinkFromCommand(names.server, names.topic, names.item);
                    refresh(m.window, 0);
                }
                break;
            case IDOK:
            case IDCANCEL:
                position.mSave();
                endDialog(m.window, IDOK);
                break;
            default:
                break;
            }
            return 0;
        });
    addControl(dialog, ControlKind::Static, 0, "Worksheet:");
    addControl(dialog, ControlKind::Static, kWorksheet, "");
    addControl(dialog, ControlKind::ListBox, kList, "");
    addControl(dialog, ControlKind::Button, kAdd, "&Add...");
    addControl(dialog, ControlKind::Button, kChange, "&Change...");
    addControl(dialog, ControlKind::Button, kRemove, "&Remove");
    addControl(dialog, ControlKind::Button, IDOK, "&OK");
    addControl(dialog, ControlKind::Button, kHelp, "Help");
    runModalDialog(dialog);
    g_listed.clear();
    return true;
}

bool mDDEExecuteExternalDialog() {
    if (!mDDEStartExchange())
        return false;
    constexpr uint32_t kCommandText = 9024;
    const WindowId dialog =
        createDialog(mainWindow(), "DLG_EXECUTEEXTERNALCOMMAND", "Execute External Command",
                     [](const Message& m) -> LRESULT {
                         if (m.message == WM_INITDIALOG) {
                             setFocus(childById(m.window, kApplication));
                             return 0;
                         }
                         if (m.message != WM_COMMAND)
                             return 0;
                         const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
                         if (id == IDOK) {
                             const std::string server = field(m.window, kApplication);
                             if (server.empty()) {
                                 warn(m.window, kApplication,
                                      text(MSG_DDE_SERVER_REQUIRED, "Warning: Server is required."));
                                 return 0;
                             }
                             mDDEExecuteFromSession(server, field(m.window, kCommandText));
                             endDialog(m.window, IDOK);
                         } else if (id == IDCANCEL) {
                             endDialog(m.window, IDCANCEL);
                         }
                         return 0;
                     });
    addControl(dialog, ControlKind::Static, 0, "&Application:");
    addControl(dialog, ControlKind::Edit, kApplication, "");
    addControl(dialog, ControlKind::Static, 0, "&Command:");
    addControl(dialog, ControlKind::Edit, kCommandText, "");
    addControl(dialog, ControlKind::Button, IDOK, "OK");
    addControl(dialog, ControlKind::Button, IDCANCEL, "Cancel");
    runModalDialog(dialog);
    return true;
}

bool mDDEGetExternalDataDialog() {
    if (!mDDEStartExchange())
        return false;
    const WindowId dialog = createDialog(
        mainWindow(), "DLG_GETEXTERNALDATA", "Get External Data", [](const Message& m) -> LRESULT {
            if (m.message == WM_INITDIALOG) {
                fillList(m.window, kMethod, {"Replace", "Append"}, 0);
                setWindowText(childById(m.window, kAnchor), "1");
                setFocus(childById(m.window, kApplication));
                return 0;
            }
            if (m.message != WM_COMMAND)
                return 0;
            const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
            if (id == IDCANCEL) {
                endDialog(m.window, IDCANCEL);
                return 0;
            }
            if (id != IDOK)
                return 0;
            const std::string server = field(m.window, kApplication), topic = field(m.window, kTopic),
                              item = field(m.window, kItem);
            std::string anchorText = field(m.window, kAnchor);
            for (char& c : anchorText)
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    c = '0';
            const long anchor =
                anchorText.empty() ? 0 : std::strtol(anchorText.substr(0, 9).c_str(), nullptr, 10);
            if (server.empty())
                warn(m.window, kApplication, text(MSG_DDE_SERVER_REQUIRED, "Warning: Server is required."));
            else if (topic.empty())
                warn(m.window, kTopic, text(MSG_DDE_TOPIC_REQUIRED, "Warning: Topic is required."));
            else if (item.empty())
                warn(m.window, kItem, text(MSG_DDE_ITEM_REQUIRED, "Warning: Item is required."));
            else if (anchor < 1 || anchor > kMaxColumn) {
                const std::string format =
                    text(MSG_DDE_COLUMN_RANGE,
                         "Warning: Column numbers must be greater than %lu and less than %lu.");
                char message[512];
                std::snprintf(message, sizeof message, format.c_str(), 1UL,
                              static_cast<unsigned long>(kMaxColumn));
                warn(m.window, kAnchor, message);
            } else {
                mDDEGetDataFromSession(server, topic, item,
                                       listSelection(m.window, kMethod) == 1 ? MERGE_APPEND : MERGE_REPLACE,
                                       1, static_cast<INT4>(anchor), 0, 0);
            }
            // The dialog closes after OK whatever became of the request.
            endDialog(m.window, IDOK);
            return 0;
        });
    addControl(dialog, ControlKind::Static, 0, "&Application:");
    addControl(dialog, ControlKind::Edit, kApplication, "");
    addControl(dialog, ControlKind::Static, 0, "&Topic:");
    addControl(dialog, ControlKind::Edit, kTopic, "");
    addControl(dialog, ControlKind::Static, 0, "&Item:");
    addControl(dialog, ControlKind::Edit, kItem, "");
    addControl(dialog, ControlKind::Static, 0, "Anchor co&lumn:");
    addControl(dialog, ControlKind::Edit, kAnchor, "");
    addControl(dialog, ControlKind::Static, 0, "&Update method:");
    addControl(dialog, ControlKind::ListBox, kMethod, "");
    addControl(dialog, ControlKind::Button, IDOK, "OK");
    addControl(dialog, ControlKind::Button, IDCANCEL, "Cancel");
    runModalDialog(dialog);
    return true;
}
