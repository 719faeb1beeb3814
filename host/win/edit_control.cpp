#include "host/win/edit_control.h"

#include "host/clipboard/clipboard.h"
#include "host/win/common_controls.h"

#include <algorithm>
#include <map>

namespace host {
namespace {

struct EditState {
    int start = 0, end = 0;
    bool canUndo = false;
    std::string undoText;
    int undoStart = 0, undoEnd = 0;
    int left = 0, right = 0, limit = 0;
};

std::map<WindowId, EditState>& edits() {
    static std::map<WindowId, EditState> m;
    return m;
}

EditState* editState(WindowId edit) {
    auto it = edits().find(edit);
    return it != edits().end() && isWindow(edit) ? &it->second : nullptr;
}

int clampTo(int value, const std::string& text) {
    const int n = static_cast<int>(text.size());
    return value < 0 || value > n ? n : value;
}

void ordered(const EditState& s, int& a, int& b) {
    a = std::min(s.start, s.end);
    b = std::max(s.start, s.end);
}

} // namespace

WindowId createEditControl(WindowId parent, uint32_t id, uint32_t style, const std::string& text) {
    WindowSpec spec;
    spec.kind = WindowKind::Control;
    spec.parent = parent;
    spec.className = "Edit";
    spec.style = style;
    spec.controlId = id;
    spec.text = text;
    const WindowId edit = createWindow(spec);
    if (edit != 0) {
        EditState s;
        s.start = s.end = static_cast<int>(text.size());
        edits()[edit] = s;
    }
    return edit;
}

bool isEditControl(WindowId window) {
    return editState(window) != nullptr;
}

std::string editText(WindowId edit) {
    return windowTitle(edit);
}

void editSetText(WindowId edit, const std::string& text) {
    EditState* s = editState(edit);
    if (!s)
        return;
    setWindowText(edit, text);
    s->start = s->end = static_cast<int>(text.size());
    s->canUndo = false;
}

void editGetSelection(WindowId edit, int& start, int& end) {
    start = end = 0;
    if (const EditState* s = editState(edit))
        ordered(*s, start, end);
}

void editSetSelection(WindowId edit, int start, int end) {
    EditState* s = editState(edit);
    if (!s)
        return;
    const std::string text = windowTitle(edit);
    s->start = clampTo(start, text);
    s->end = clampTo(end, text);
}

bool editHasSelection(WindowId edit) {
    int a = 0, b = 0;
    editGetSelection(edit, a, b);
    return a != b;
}

void editReplaceSelection(WindowId edit, const std::string& text) {
    EditState* s = editState(edit);
    if (!s)
        return;
    std::string whole = windowTitle(edit);
    int a = 0, b = 0;
    ordered(*s, a, b);
    std::string insert = text;
    if (s->limit > 0) {
        const int room = s->limit - (static_cast<int>(whole.size()) - (b - a));
        insert.resize(static_cast<std::size_t>(std::clamp(room, 0, static_cast<int>(insert.size()))));
    }
    s->undoText = whole;
    s->undoStart = s->start;
    s->undoEnd = s->end;
    s->canUndo = true;
    whole.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), insert);
    setWindowText(edit, whole);
    s->start = s->end = a + static_cast<int>(insert.size());
}

bool editCanUndo(WindowId edit) {
    const EditState* s = editState(edit);
    return s && s->canUndo;
}

bool editUndo(WindowId edit) {
    EditState* s = editState(edit);
    if (!s || !s->canUndo)
        return false;
    // Undoing twice redoes, as the control's one level of undo does.
    const std::string now = windowTitle(edit);
    const int ns = s->start, ne = s->end;
    setWindowText(edit, s->undoText);
    s->start = s->undoStart;
    s->end = s->undoEnd;
    s->undoText = now;
    s->undoStart = ns;
    s->undoEnd = ne;
    return true;
}

void editCopy(WindowId edit) {
    int a = 0, b = 0;
    editGetSelection(edit, a, b);
    if (a == b)
        return;
    clipboard::empty();
    clipboard::setData(clipboard::CF_TEXT, windowTitle(edit).substr(static_cast<std::size_t>(a),
                                                                    static_cast<std::size_t>(b - a)));
}

void editCut(WindowId edit) {
    if (!editHasSelection(edit))
        return;
    editCopy(edit);
    editReplaceSelection(edit, "");
}

void editPaste(WindowId edit) {
    std::string text;
    if (editState(edit) && clipboard::getData(clipboard::CF_TEXT, text))
        editReplaceSelection(edit, text);
}

void editClear(WindowId edit) {
    if (editHasSelection(edit))
        editReplaceSelection(edit, "");
}

void editSetMargins(WindowId edit, int left, int right) {
    if (EditState* s = editState(edit)) {
        s->left = left;
        s->right = right;
    }
}

void editMargins(WindowId edit, int& left, int& right) {
    left = right = 0;
    if (const EditState* s = editState(edit)) {
        left = s->left;
        right = s->right;
    }
}

void editSetLimit(WindowId edit, int limit) {
    if (EditState* s = editState(edit))
        s->limit = limit < 0 ? 0 : limit;
}

int editLimit(WindowId edit) {
    const EditState* s = editState(edit);
    return s ? s->limit : 0;
}

namespace detail {
void resetEditControls() {
    edits().clear();
}
} // namespace detail

} // namespace host
