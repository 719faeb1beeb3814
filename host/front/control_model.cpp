#include "host/front/control_model.h"

#include "host/text/cp1252.h"
#include "host/win/accel.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/rich_text.h"
#include "host/win/splitter.h"
#include "host/win/tree_control.h"

#include <algorithm>
#include <optional>

namespace host::front {
namespace {

WindowId mdiClientOf(WindowId frame) {
    for (WindowId child : childWindows(frame))
        if (windowKind(child) == WindowKind::MdiClient)
            return child;
    return 0;
}

WindowId splitterOf(WindowId frame) {
    for (WindowId child : childWindows(frame))
        if (isSplitter(child))
            return child;
    return 0;
}

void addTreeNodes(WindowId tree, TreeNode parent, TreeSpec& spec) {
    for (TreeNode node : treeChildren(tree, parent)) {
        TreeItemSpec item;
        item.node = node;
        item.parent = parent;
        item.text = cp1252ToUtf8(treeText(tree, node));
        item.expanded = treeIsExpanded(tree, node);
        item.hasChildren = !treeChildren(tree, node).empty();
        item.image = treeItemImage(tree, node, false);
        item.selectedImage = treeItemImage(tree, node, true);
        spec.items.push_back(std::move(item));
        addTreeNodes(tree, node, spec);
    }
}

void pictureSize(const RichPicture& picture, int32_t& width, int32_t& height);

// A point as the mouse messages carry it: x in the low word, y in the high word.
LPARAM makeLParam(int32_t x, int32_t y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

RichRunSpec runSpec(const RichRun& run) {
    RichRunSpec spec;
    spec.picture = run.picture != nullptr;
    spec.text = spec.picture ? std::string() : cp1252ToUtf8(run.text);
    spec.face = cp1252ToUtf8(run.format.face);
    spec.pointTenths = run.format.height / 2; // twips to tenths of a point
    spec.bold = run.format.bold;
    spec.italic = run.format.italic;
    spec.underline = run.format.underline;
    spec.colour = run.format.colour;
    if (run.picture != nullptr)
        pictureSize(*run.picture, spec.pictureWidth, spec.pictureHeight);
    return spec;
}

// The screen size of a picture: its goal size when the text gives one (twips at 96 dots an
// inch), else its own size in pixels (a metafile's units taken as pixels); at least 1 by 1.
void pictureSize(const RichPicture& picture, int32_t& width, int32_t& height) {
    width = picture.goalWidth > 0 ? (picture.goalWidth * 96 + 720) / 1440 : picture.width;
    height = picture.goalHeight > 0 ? (picture.goalHeight * 96 + 720) / 1440 : picture.height;
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
}

bool isFormWindow(WindowId window) {
    for (WindowId child : childWindows(window))
        if (isEditControl(child))
            return true;
    return false;
}

FieldSpec fieldOf(WindowId window) {
    FieldSpec field;
    field.window = window;
    field.id = controlId(window);
    field.edit = isEditControl(window);
    const uint32_t style = windowStyle(window);
    field.multiLine = field.edit && (style & ES_MULTILINE) != 0;
    field.readOnly = field.edit && (style & ES_READONLY) != 0;
    field.text = cp1252ToUtf8(field.edit ? editText(window) : windowTitle(window));
    if (field.edit) {
        int right = 0;
        editMargins(window, field.leftMargin, right);
    }
    return field;
}

} // namespace

ControlModel::ControlModel(std::function<void()> inputCame, RichTextLocator locator)
    : m_inputCame(std::move(inputCame)), m_locator(std::move(locator)) {}

RichTextControl* ControlModel::richTextOf(WindowId window) {
    if (!m_locator || window == 0 || !isWindow(window))
        return nullptr;
    return m_locator(window);
}

PaneSpec ControlModel::paneOf(WindowId pane) {
    PaneSpec spec;
    spec.window = pane;
    if (isTreeControl(pane)) {
        spec.kind = PaneSpec::Tree;
        return spec;
    }
    if (isListControl(pane)) {
        spec.kind = PaneSpec::List;
        return spec;
    }
    if (isEditControl(pane)) {
        spec.kind = PaneSpec::Text;
        return spec;
    }
    if (isFormWindow(pane)) {
        spec.kind = PaneSpec::Form;
        return spec;
    }
    // A pane that holds the rich-text window (the report pad's view moves into its pane).
    std::vector<WindowId> pending{pane};
    while (!pending.empty()) {
        const WindowId window = pending.back();
        pending.pop_back();
        if (richTextOf(window) != nullptr) {
            spec.kind = PaneSpec::RichText;
            spec.window = window;
            return spec;
        }
        for (WindowId child : childWindows(window))
            pending.push_back(child);
    }
    return spec;
}

std::vector<ControlWindowSpec> ControlModel::controlWindows() {
    std::vector<ControlWindowSpec> windows;
    const WindowId client = mdiClientOf(mainWindow());
    if (client == 0)
        return windows;
    for (WindowId frame : childWindows(client)) {
        if (windowKind(frame) != WindowKind::MdiChild || !isWindowShown(frame))
            continue;
        const WindowId splitter = splitterOf(frame);
        if (splitter == 0)
            continue;
        ControlWindowSpec spec;
        spec.window = frame;
        spec.title = cp1252ToUtf8(windowTitle(frame));
        spec.minimized = showState(frame) == ShowState::Minimized;
        const WindowId active = splitterActivePane(splitter);
        for (int column = 0; column < splitterColumns(splitter); ++column) {
            const WindowId pane = splitterPane(splitter, 0, column);
            if (pane == 0)
                continue;
            PaneSpec paneSpec = paneOf(pane);
            int minimum = 0;
            splitterColumnInfo(splitter, column, paneSpec.width, minimum);
            paneSpec.active = pane == active;
            spec.panes.push_back(paneSpec);
        }
        windows.push_back(std::move(spec));
    }
    return windows;
}

TreeSpec ControlModel::tree(uint32_t tree) {
    TreeSpec spec;
    if (!isTreeControl(tree))
        return spec;
    addTreeNodes(tree, 0, spec);
    spec.caret = treeCaret(tree);
    return spec;
}

ListSpec ControlModel::list(uint32_t list) {
    ListSpec spec;
    if (!isListControl(list))
        return spec;
    for (int column = 0; column < listColumnCount(list); ++column)
        spec.columns.push_back({cp1252ToUtf8(listColumnTitle(list, column)), listColumnWidth(list, column)});
    spec.rows = listRowCount(list);
    for (int row = listNextRow(list, -1, LVIS_SELECTED); row >= 0;
         row = listNextRow(list, row, LVIS_SELECTED))
        spec.selected.push_back(row);
    spec.focused = listFocusedRow(list);
    return spec;
}

std::vector<std::string> ControlModel::listRow(uint32_t list, int32_t row) {
    std::vector<std::string> cells;
    if (!isListControl(list) || row < 0 || row >= listRowCount(list))
        return cells;
    for (int column = 0; column < listColumnCount(list); ++column)
        cells.push_back(cp1252ToUtf8(listCellText(list, row, column)));
    return cells;
}

RichTextSpec ControlModel::richText(uint32_t window) {
    RichTextSpec spec;
    const RichTextControl* control = richTextOf(window);
    if (control == nullptr)
        return spec;
    for (const RichParagraph& paragraph : control->document().paragraphs) {
        RichParagraphSpec paragraphSpec;
        paragraphSpec.align = static_cast<int>(paragraph.format.align);
        for (const RichRun& run : paragraph.runs)
            paragraphSpec.runs.push_back(runSpec(run));
        spec.paragraphs.push_back(std::move(paragraphSpec));
    }
    spec.selectionStart = static_cast<int32_t>(control->selectionStart());
    spec.selectionEnd = static_cast<int32_t>(control->selectionEnd());
    spec.changes = control->changeCount();
    return spec;
}

void ControlModel::erase(RichTextControl& control, bool forward) {
    if (!control.hasSelection()) {
        const std::size_t caret = control.selectionStart();
        if (forward) {
            if (caret >= control.length())
                return;
            control.setSelection(caret, caret + 1);
        } else {
            if (caret == 0)
                return;
            control.setSelection(caret - 1, caret);
        }
    }
    control.replaceSelection("", true, true);
}

LabelEditSpec ControlModel::labelEdit(uint32_t control) {
    LabelEditSpec spec;
    WindowId edit = 0;
    if (isTreeControl(control)) {
        edit = treeEditControl(control);
        spec.item = static_cast<int32_t>(treeEditingNode(control));
    } else if (isListControl(control)) {
        edit = listEditControl(control);
        spec.item = listFocusedRow(control);
    }
    if (edit == 0 || !isWindow(edit))
        return LabelEditSpec{};
    spec.open = true;
    spec.text = cp1252ToUtf8(editText(edit));
    return spec;
}

int32_t ControlModel::listRowImage(uint32_t list, int32_t row) {
    if (!isListControl(list) || row < 0 || row >= listRowCount(list))
        return -1;
    return host::listRowImage(list, row);
}

std::vector<FieldSpec> ControlModel::fields(uint32_t pane) {
    std::vector<FieldSpec> fields;
    if (!isWindow(pane))
        return fields;
    if (isEditControl(pane)) {
        fields.push_back(fieldOf(pane));
        return fields;
    }
    // In the order the controls were made (the children come topmost first).
    const std::vector<WindowId> children = childWindows(pane);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (isEditControl(*it) || windowKind(*it) == WindowKind::Control)
            fields.push_back(fieldOf(*it));
    return fields;
}

bool ControlModel::richPicture(uint32_t window, int32_t position, PictureSpec& picture) {
    const RichTextControl* control = richTextOf(window);
    if (control == nullptr || position < 0)
        return false;
    int32_t at = 0;
    for (const RichParagraph& paragraph : control->document().paragraphs) {
        for (const RichRun& run : paragraph.runs) {
            if (at == position && run.picture != nullptr) {
                picture.kind = static_cast<int>(run.picture->kind);
                pictureSize(*run.picture, picture.width, picture.height);
                picture.bytes = run.picture->bytes;
                return true;
            }
            at += static_cast<int32_t>(run.length());
            if (at > position)
                return false;
        }
        ++at; // the paragraph mark
    }
    return false;
}

void ControlModel::endLabelEdit(WindowId control, const std::string& text, bool cancel) {
    const WindowId edit = isTreeControl(control)   ? treeEditControl(control)
                          : isListControl(control) ? listEditControl(control)
                                                   : 0;
    if (edit == 0)
        return;
    if (!cancel) {
        const std::optional<std::string> label = utf8ToCp1252(text, 0);
        if (!label) {
            // A character the labels cannot hold: the edit stays as it was, and the user hears it.
            messageBeep(MB_ICONEXCLAMATION);
            cancel = true;
        } else {
            editSetText(edit, *label);
        }
    }
    if (isTreeControl(control))
        treeEndLabelEdit(control, cancel);
    else
        listEndLabelEdit(control, cancel);
}

void ControlModel::labelEditText(WindowId control, const std::string& text) {
    const WindowId edit = isTreeControl(control)   ? treeEditControl(control)
                          : isListControl(control) ? listEditControl(control)
                                                   : 0;
    // A character the labels cannot hold is met (and refused) when the edit ends.
    const std::optional<std::string> label = utf8ToCp1252(text, 0);
    if (edit != 0 && label && *label != editText(edit))
        editSetText(edit, *label);
}

// A right click sends the context-menu message with the screen point of what was clicked in the
// model's own geometry, as the control does with the pointer's position; the menu key sends it
// with no point (-1, -1). A right click on a tree node that is not the caret highlights it for the
// time of the menu; one on a list row selects the row first, as a click does.
void ControlModel::contextMenu(const ControlAction& action) {
    const WindowId window = action.window;
    int32_t x = -1, y = -1;
    Rect rect;
    if (isTreeControl(window)) {
        const auto node = static_cast<TreeNode>(action.item);
        const bool onNode = action.value == 0 && node != 0 && treeIsNode(window, node);
        if (onNode && treeItemRect(window, node, true, rect)) {
            x = std::max(1, rect.left + 1);
            y = rect.top + rect.height() / 2;
            clientToScreen(window, x, y);
        } else if (action.value == 0) {
            return; // a right click beside the nodes opens nothing
        }
        const TreeNode highlighted = treeDropHighlight(window);
        if (onNode && node != treeCaret(window))
            treeSetDropHighlight(window, node);
        sendMessage(window, WM_CONTEXTMENU, window, makeLParam(x, y));
        if (treeIsNode(window, highlighted) || highlighted == 0)
            treeSetDropHighlight(window, highlighted);
        return;
    }
    if (!isListControl(window))
        return;
    if (action.value == 0) {
        const int row = action.item;
        if (row >= 0 && row < listRowCount(window)) {
            if ((listRowState(window, row) & LVIS_SELECTED) == 0)
                host::listClick(window, row, false, false);
            if (!listRowRect(window, row, rect))
                return;
            x = 1;
            y = rect.top + rect.height() / 2;
        } else {
            // The empty area below the rows.
            const int rows = listRowCount(window);
            x = 1;
            y = rows > 0 && listRowRect(window, rows - 1, rect) ? rect.bottom + 1 : kListHeaderHeight + 1;
        }
        clientToScreen(window, x, y);
    }
    sendMessage(window, WM_CONTEXTMENU, window, makeLParam(x, y));
}

void ControlModel::act(const ControlAction& action) {
    const WindowId window = action.window;
    switch (action.kind) {
    case ControlAction::TreeSelect:
        if (isTreeControl(window))
            treeSelect(window, static_cast<TreeNode>(action.item));
        break;
    case ControlAction::TreeExpand:
        if (isTreeControl(window))
            treeExpand(window, static_cast<TreeNode>(action.item), action.value != 0);
        break;
    case ControlAction::ListClick:
        if (isListControl(window))
            host::listClick(window, action.item, action.shift, action.control);
        break;
    case ControlAction::ListDoubleClick:
        if (isListControl(window) && action.item >= 0 && action.item < listRowCount(window))
            listDoubleClick(window, action.item);
        break;
    case ControlAction::ListColumnWidth:
        if (isListControl(window) && action.value >= 0)
            listSetColumnWidth(window, action.item, action.value);
        break;
    case ControlAction::PaneActivated: {
        // The pane's frame becomes the active child window, as a click into it makes it.
        WindowId frame = window;
        while (frame != 0 && windowKind(frame) != WindowKind::MdiChild)
            frame = parentWindow(frame);
        if (frame != 0 && activeMdiChild(parentWindow(frame)) != frame)
            activateMdiChild(frame);
        // The splitter's pane is the control itself or the window that holds it.
        WindowId pane = window;
        while (pane != 0 && parentWindow(pane) != 0 && !isSplitter(parentWindow(pane)))
            pane = parentWindow(pane);
        const WindowId splitter = pane != 0 ? parentWindow(pane) : 0;
        int row = 0, column = 0;
        if (isSplitter(splitter) && splitterPaneAt(splitter, pane, row, column))
            splitterSetActivePane(splitter, row, column);
        if (isWindow(window))
            setFocus(window);
        break;
    }
    case ControlAction::RichTextSelect:
        if (RichTextControl* control = richTextOf(window)) {
            const auto anchor = static_cast<std::size_t>(std::max(0, action.item));
            const auto caret = static_cast<std::size_t>(std::max(0, action.value));
            control->setSelection(std::min(anchor, caret), std::max(anchor, caret));
        }
        break;
    case ControlAction::RichTextType:
        if (RichTextControl* control = richTextOf(window))
            control->replaceSelection(utf8ToCp1252(action.text).value_or(std::string()), true, true);
        break;
    case ControlAction::PaneWidth:
        if (const WindowId splitter = isWindow(window) ? splitterOf(window) : 0;
            splitter != 0 && action.item >= 0 && action.item < splitterColumns(splitter) &&
            action.value >= 0) {
            int current = 0, minimum = 0;
            splitterColumnInfo(splitter, action.item, current, minimum);
            splitterSetColumnInfo(splitter, action.item, action.value, minimum);
            splitterRecalcLayout(splitter);
        }
        break;
    case ControlAction::KeyDown:
        if (isTreeControl(window) || isListControl(window) || isEditControl(window)) {
            // The control's procedure (and the object that took it over) handles the key with
            // the modifiers held as the key state says.
            const bool shiftWas = isKeyDown(VK_SHIFT), controlWas = isKeyDown(VK_CONTROL);
            setKeyDown(VK_SHIFT, action.shift);
            setKeyDown(VK_CONTROL, action.control);
            sendMessage(window, WM_KEYDOWN, static_cast<WPARAM>(action.item), 0);
            setKeyDown(VK_SHIFT, shiftWas);
            setKeyDown(VK_CONTROL, controlWas);
        }
        break;
    case ControlAction::RichTextErase:
        if (RichTextControl* control = richTextOf(window))
            erase(*control, action.value != 0);
        break;
    case ControlAction::LabelEditBegin:
        if (isTreeControl(window) && treeIsNode(window, static_cast<TreeNode>(action.item)))
            treeEditLabel(window, static_cast<TreeNode>(action.item));
        else if (isListControl(window) && action.item >= 0 && action.item < listRowCount(window))
            listEditLabel(window, action.item);
        break;
    case ControlAction::LabelEditEnd:
        endLabelEdit(window, action.text, action.value != 0);
        break;
    case ControlAction::LabelEditText:
        labelEditText(window, action.text);
        break;
    case ControlAction::ContextMenu:
        contextMenu(action);
        break;
    case ControlAction::FieldText:
        if (isEditControl(window) && (windowStyle(window) & ES_READONLY) == 0) {
            // A character the field cannot hold leaves the field as it was, with a beep.
            const std::optional<std::string> text = utf8ToCp1252(action.text, 0);
            if (!text)
                messageBeep(MB_ICONEXCLAMATION);
            else if (*text != editText(window))
                editSetText(window, *text);
            // Leaving the field is its loss of the focus, on which the form stores it.
            if (action.value != 0) {
                if (focusWindow() == window)
                    setFocus(parentWindow(window));
                else
                    sendMessage(window, WM_KILLFOCUS, 0, 0);
            }
        }
        break;
    }
    if (m_inputCame)
        m_inputCame();
}

} // namespace host::front
