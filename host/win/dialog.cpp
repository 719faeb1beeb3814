#include "host/win/dialog.h"

#include "host/win/message_queue.h"

#include <algorithm>
#include <map>

namespace host {
namespace {

struct Control {
    ControlKind kind = ControlKind::Static;
    bool checked = false;
    std::vector<std::string> items;
    std::vector<char> selected; // multiple-selection lists: one flag per item
    int selection = -1;
    int minimum = 0, maximum = 100, position = 0;
    int selStart = -1, selLength = 0; // edit controls; -1: the caret at the end
    int limit = 0;                    // edit controls: the most characters typed (0: none)
    bool fixedPitch = false;
    bool dropDown = false; // list boxes: shown as a drop-down list
    ScrollBars down = ScrollBars::AsNeeded, across = ScrollBars::AsNeeded; // list boxes
    int dropRows = 0; // drop-down lists: the most items shown at once (0: the windows' own)
};

struct DialogState {
    std::string templateName;
    WindowId owner = 0;
    bool ended = false;
    int result = IDCANCEL;
    bool modal = false; // in a modal run
    bool focusNotices = false;
    bool keepsPlace = false;
    bool boxFocusRequested = false;
};

struct Dialogs {
    std::map<WindowId, DialogState> dialogs;
    std::map<WindowId, Control> controls;
    DialogResponder responder;
};

Dialogs& dialogs() {
    static Dialogs d;
    return d;
}

Control* control(WindowId dialog, uint32_t id) {
    auto it = dialogs().controls.find(childById(dialog, id));
    return it == dialogs().controls.end() ? nullptr : &it->second;
}

// An edit field or list box that got or lost the focus tells its dialog when the dialog asked.
LRESULT controlProc(const Message& m) {
    if (m.message == WM_SETFOCUS || m.message == WM_KILLFOCUS) {
        const WindowId dialog = parentWindow(m.window);
        const auto it = dialogs().controls.find(m.window);
        if (hasFocusNotices(dialog) && it != dialogs().controls.end()) {
            const bool edit = it->second.kind == ControlKind::Edit;
            const uint32_t code = m.message == WM_SETFOCUS ? (edit ? EN_SETFOCUS : LBN_SETFOCUS)
                                                           : (edit ? EN_KILLFOCUS : LBN_KILLFOCUS);
            sendMessage(dialog, WM_COMMAND, controlId(m.window) | (code << 16),
                        static_cast<LPARAM>(m.window));
        }
    }
    return defWindowProc(m);
}

} // namespace

WindowId createDialog(WindowId owner, const std::string& templateName, const std::string& caption,
                      WindowProc proc) {
    WindowSpec spec;
    spec.kind = WindowKind::Dialog;
    spec.className = "#32770";
    spec.text = caption;
    spec.proc = std::move(proc);
    WindowId dialog = createWindow(spec);
    if (dialog != 0) {
        dialogs().dialogs[dialog] = {templateName, owner, false, IDCANCEL};
        setOwnerWindow(dialog, owner);
    }
    return dialog;
}

WindowId addControl(WindowId dialog, ControlKind kind, uint32_t id, const std::string& text) {
    static const char* const classes[] = {"Button", "Button", "Button",           "ListBox",
                                          "Edit",   "Static", "msctls_trackbar32"};
    WindowSpec spec;
    spec.kind = WindowKind::Control;
    spec.parent = dialog;
    spec.className = classes[static_cast<int>(kind)];
    spec.text = text;
    spec.controlId = id;
    if (kind == ControlKind::Edit || kind == ControlKind::ListBox)
        spec.proc = controlProc;
    WindowId c = createWindow(spec);
    if (c != 0)
        dialogs().controls[c].kind = kind;
    return c;
}

void setFocusNotices(WindowId dialog, bool on) {
    auto it = dialogs().dialogs.find(dialog);
    if (it != dialogs().dialogs.end())
        it->second.focusNotices = on;
}

bool hasFocusNotices(WindowId dialog) {
    auto it = dialogs().dialogs.find(dialog);
    return it != dialogs().dialogs.end() && it->second.focusNotices;
}

void setDialogKeepsPlace(WindowId dialog, bool on) {
    auto it = dialogs().dialogs.find(dialog);
    if (it != dialogs().dialogs.end())
        it->second.keepsPlace = on;
}

bool dialogKeepsPlace(WindowId dialog) {
    auto it = dialogs().dialogs.find(dialog);
    return it != dialogs().dialogs.end() && it->second.keepsPlace;
}

void focusDialogBox(WindowId dialog) {
    auto it = dialogs().dialogs.find(dialog);
    if (it == dialogs().dialogs.end())
        return;
    it->second.boxFocusRequested = true;
    setFocus(dialog);
}

bool takeDialogBoxFocus(WindowId dialog) {
    auto it = dialogs().dialogs.find(dialog);
    if (it == dialogs().dialogs.end() || !it->second.boxFocusRequested)
        return false;
    it->second.boxFocusRequested = false;
    return focusWindow() == dialog;
}

void setControlFixedPitch(WindowId control, bool fixed) {
    auto it = dialogs().controls.find(control);
    if (it != dialogs().controls.end())
        it->second.fixedPitch = fixed;
}

bool isControlFixedPitch(WindowId control) {
    auto it = dialogs().controls.find(control);
    return it != dialogs().controls.end() && it->second.fixedPitch;
}

void setControlDropDown(WindowId control, bool dropDown) {
    auto it = dialogs().controls.find(control);
    if (it != dialogs().controls.end() && it->second.kind == ControlKind::ListBox)
        it->second.dropDown = dropDown;
}

bool isControlDropDown(WindowId control) {
    auto it = dialogs().controls.find(control);
    return it != dialogs().controls.end() && it->second.dropDown;
}

void setListScrollBars(WindowId control, ScrollBars down, ScrollBars across) {
    auto it = dialogs().controls.find(control);
    if (it != dialogs().controls.end() && it->second.kind == ControlKind::ListBox) {
        it->second.down = down;
        it->second.across = across;
    }
}

ScrollBars listScrollBarsDown(WindowId control) {
    auto it = dialogs().controls.find(control);
    return it != dialogs().controls.end() ? it->second.down : ScrollBars::AsNeeded;
}

ScrollBars listScrollBarsAcross(WindowId control) {
    auto it = dialogs().controls.find(control);
    return it != dialogs().controls.end() ? it->second.across : ScrollBars::AsNeeded;
}

void setDropDownRows(WindowId control, int rows) {
    auto it = dialogs().controls.find(control);
    if (it != dialogs().controls.end())
        it->second.dropRows = rows > 0 ? rows : 0;
}

int dropDownRows(WindowId control) {
    auto it = dialogs().controls.find(control);
    return it != dialogs().controls.end() ? it->second.dropRows : 0;
}

bool controlKindOf(WindowId dialog, uint32_t id, ControlKind& kind) {
    const Control* c = control(dialog, id);
    if (c == nullptr)
        return false;
    kind = c->kind;
    return true;
}

std::string dialogTemplate(WindowId dialog) {
    auto it = dialogs().dialogs.find(dialog);
    return it == dialogs().dialogs.end() ? std::string() : it->second.templateName;
}

int runModalDialog(WindowId dialog) {
    auto it = dialogs().dialogs.find(dialog);
    if (it == dialogs().dialogs.end())
        return -1;
    WindowId owner = it->second.owner;
    bool ownerWasDisabled = owner != 0 && enableWindow(owner, false);
    WindowId activeBefore = activeWindow();
    it->second.modal = true;
    activateWindow(dialog);
    sendMessage(dialog, WM_INITDIALOG, 0, 0);
    if (dialogs().responder && !isDialogEnded(dialog))
        dialogs().responder(dialog);
    runMessageLoop([dialog] { return isWindow(dialog) && !isDialogEnded(dialog); });
    int result = dialogs().dialogs[dialog].result;
    dialogs().dialogs.erase(dialog);
    for (WindowId c : childWindows(dialog))
        dialogs().controls.erase(c);
    destroyWindow(dialog);
    if (owner != 0 && !ownerWasDisabled)
        enableWindow(owner, true);
    activateWindow(isWindow(activeBefore) ? activeBefore : 0);
    return result;
}

void endDialog(WindowId dialog, int result) {
    auto it = dialogs().dialogs.find(dialog);
    if (it != dialogs().dialogs.end()) {
        it->second.ended = true;
        it->second.result = result;
    }
}

bool isDialogEnded(WindowId dialog) {
    auto it = dialogs().dialogs.find(dialog);
    return it == dialogs().dialogs.end() || it->second.ended;
}

bool isInModalRun(WindowId dialog) {
    auto it = dialogs().dialogs.find(dialog);
    return it != dialogs().dialogs.end() && it->second.modal && isWindow(dialog);
}

std::vector<WindowId> modelessDialogs() {
    std::vector<WindowId> open;
    // Window ids grow with creation, so the map's order is the order they were made in. A
    // destroyed modeless dialog keeps its record (ids are never given again), so it is skipped.
    for (const auto& [dialog, state] : dialogs().dialogs)
        if (!state.modal && isWindow(dialog))
            open.push_back(dialog);
    return open;
}

void setDialogResponder(DialogResponder responder) {
    dialogs().responder = std::move(responder);
}

bool hasDialogResponder() {
    return static_cast<bool>(dialogs().responder);
}

void setCheck(WindowId dialog, uint32_t id, bool checked) {
    Control* c = control(dialog, id);
    if (!c)
        return;
    if (checked && c->kind == ControlKind::RadioButton) {
        // A group is a run of radio buttons added one after another; any other control, or a radio
        // button with WS_GROUP, ends it.
        const WindowId target = childById(dialog, id);
        std::vector<Control*> run;
        bool inTargetRun = false;
        for (auto& [w, other] : dialogs().controls) {
            if (parentWindow(w) != dialog)
                continue;
            if (other.kind != ControlKind::RadioButton ||
                (!run.empty() && (windowStyle(w) & WS_GROUP) != 0)) {
                if (inTargetRun)
                    break;
                run.clear();
                if (other.kind != ControlKind::RadioButton)
                    continue;
            }
            run.push_back(&other);
            inTargetRun = inTargetRun || w == target;
        }
        for (Control* other : run)
            other->checked = false;
    }
    c->checked = checked;
}

bool isChecked(WindowId dialog, uint32_t id) {
    Control* c = control(dialog, id);
    return c && c->checked;
}

void listAddString(WindowId dialog, uint32_t id, const std::string& text) {
    listInsertString(dialog, id, -1, text);
}

bool listIsMultiSelect(WindowId dialog, uint32_t id) {
    return (windowStyle(childById(dialog, id)) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int listCount(WindowId dialog, uint32_t id) {
    const Control* c = control(dialog, id);
    return c != nullptr ? static_cast<int>(c->items.size()) : -1;
}

int listInsertString(WindowId dialog, uint32_t id, int index, const std::string& text) {
    Control* c = control(dialog, id);
    if (c == nullptr || index > static_cast<int>(c->items.size()))
        return -1;
    const std::size_t at = index < 0 ? c->items.size() : static_cast<std::size_t>(index);
    c->items.insert(c->items.begin() + static_cast<std::ptrdiff_t>(at), text);
    c->selected.resize(c->items.size() - 1);
    c->selected.insert(c->selected.begin() + static_cast<std::ptrdiff_t>(at), 0);
    if (c->selection >= static_cast<int>(at))
        ++c->selection;
    return static_cast<int>(at);
}

int listDeleteString(WindowId dialog, uint32_t id, int index) {
    Control* c = control(dialog, id);
    if (c == nullptr || index < 0 || index >= static_cast<int>(c->items.size()))
        return -1;
    c->items.erase(c->items.begin() + index);
    c->selected.resize(c->items.size() + 1);
    c->selected.erase(c->selected.begin() + index);
    if (c->selection == index)
        c->selection = -1;
    else if (c->selection > index)
        --c->selection;
    return static_cast<int>(c->items.size());
}

std::vector<int> listSelectedItems(WindowId dialog, uint32_t id) {
    std::vector<int> out;
    const Control* c = control(dialog, id);
    if (c == nullptr)
        return out;
    if (!listIsMultiSelect(dialog, id)) {
        if (c->selection >= 0)
            out.push_back(c->selection);
        return out;
    }
    for (std::size_t i = 0; i < c->selected.size() && i < c->items.size(); ++i)
        if (c->selected[i] != 0)
            out.push_back(static_cast<int>(i));
    return out;
}

bool listSelectItemRange(WindowId dialog, uint32_t id, int first, int last, bool select) {
    Control* c = control(dialog, id);
    if (c == nullptr || !listIsMultiSelect(dialog, id) || first < 0 || last < first ||
        last >= static_cast<int>(c->items.size()))
        return false;
    c->selected.resize(c->items.size());
    for (int i = first; i <= last; ++i)
        c->selected[static_cast<std::size_t>(i)] = select ? 1 : 0;
    return true;
}

std::vector<std::string> listItems(WindowId dialog, uint32_t id) {
    Control* c = control(dialog, id);
    return c ? c->items : std::vector<std::string>{};
}

void listSetSelection(WindowId dialog, uint32_t id, int index) {
    if (Control* c = control(dialog, id))
        c->selection = index >= 0 && static_cast<size_t>(index) < c->items.size() ? index : -1;
}

int listSelection(WindowId dialog, uint32_t id) {
    Control* c = control(dialog, id);
    return c ? c->selection : -1;
}

void editSetSelection(WindowId dialog, uint32_t id, int start, int length) {
    if (Control* c = control(dialog, id)) {
        const int size = static_cast<int>(windowTitle(childById(dialog, id)).size());
        c->selStart = std::clamp(start, 0, size);
        c->selLength = std::clamp(length, 0, size - c->selStart);
    }
}

void editSetLimit(WindowId dialog, uint32_t id, int limit) {
    if (Control* c = control(dialog, id); c != nullptr && c->kind == ControlKind::Edit)
        c->limit = std::max(limit, 0);
}

int editLimit(WindowId dialog, uint32_t id) {
    const Control* c = control(dialog, id);
    return c != nullptr && c->kind == ControlKind::Edit ? c->limit : 0;
}

bool editSelection(WindowId dialog, uint32_t id, int& start, int& length) {
    const Control* c = control(dialog, id);
    if (c == nullptr || c->kind != ControlKind::Edit)
        return false;
    const int size = static_cast<int>(windowTitle(childById(dialog, id)).size());
    start = c->selStart < 0 ? size : std::min(c->selStart, size);
    length = c->selStart < 0 ? 0 : std::min(c->selLength, size - start);
    return true;
}

void clickButton(WindowId dialog, uint32_t id) {
    Control* c = control(dialog, id);
    if (c && c->kind == ControlKind::CheckBox)
        c->checked = !c->checked;
    else if (c && c->kind == ControlKind::RadioButton)
        setCheck(dialog, id, true);
    sendMessage(dialog, WM_COMMAND, id | (BN_CLICKED << 16), static_cast<LPARAM>(childById(dialog, id)));
}

void doubleClickListItem(WindowId dialog, uint32_t id, int index) {
    listSetSelection(dialog, id, index);
    sendMessage(dialog, WM_COMMAND, id | (LBN_DBLCLK << 16), static_cast<LPARAM>(childById(dialog, id)));
}

void resetDialogs() {
    dialogs() = Dialogs{};
}

void setTrackBarRange(WindowId dialog, uint32_t id, int minimum, int maximum) {
    if (Control* c = control(dialog, id)) {
        c->minimum = minimum;
        c->maximum = std::max(minimum, maximum);
        c->position = std::clamp(c->position, c->minimum, c->maximum);
    }
}

void setTrackBarPosition(WindowId dialog, uint32_t id, int position) {
    if (Control* c = control(dialog, id))
        c->position = std::clamp(position, c->minimum, c->maximum);
}

int trackBarPosition(WindowId dialog, uint32_t id) {
    const Control* c = control(dialog, id);
    return c != nullptr ? c->position : 0;
}

} // namespace host
