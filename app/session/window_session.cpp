#include "app/session/window_session.h"

#include "app/graph_windows/graph_editor_frame.h"
#include "app/graph_windows/graph_window_input.h"
#include "app/preferences/pref_window_layout.h"
#include "app/session/app_shell.h"
#include "app/session/console.h"
#include "app/session/leave_question.h"
#include "app/windows/application_object.h"
#include "app/windows/bars.h"
#include "app/windows/control_table_view.h"
#include "app/windows/dialog_table_view.h"
#include "app/windows/main_frame.h"
#include "app/windows/menus.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/session_view.h"
#include "app/windows/window_file_dialogs.h"
#include "app/windows/window_frames.h"
#include "base/cmstring.h"
#include "base/resource_text.h"
#include "dde/dde_menu.h"
#include "dde/dde_server.h"
#include "doe/optimizer/mr_opt_plot.h"
#include "files/projman/projman_notify.h"
#include "files/projman/report_view.h"
#include "graph/files/brushed_row_flags.h"
#include "graph/files/brushing.h"
#include "graph/files/graph_data_object.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/attribute_palette.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_ops.h"
#include "graphdoc/graph_window_frame.h"
#include "graphdoc/palette_pictures.h"
#include "graphdoc/tool_palette.h"
#include "host/app/application.h"
#include "host/clipboard/clipboard.h"
#include "host/front/canvas_surface.h"
#include "host/front/control_model.h"
#include "host/gdi/color_dialog.h"
#include "host/gdi/font_dialog.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/sys/disk_names.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"
#include "host/win/accel.h"
#include "host/win/bars.h"
#include "host/win/dialog.h"
#include "host/win/drop_list.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/popup_menu.h"
#include "host/win/window.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/replaced_characters.h"
#include "services/run_state.h"
#include "services/statement_state.h"
#include "services/yield_loop.h"
#include "session/line_store.h"
#include "worksheet/data_window_access.h"
#include "worksheet/name_manager.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <optional>

namespace {

namespace front = host::front;

// Notification code of an edit whose text changed (high word of WM_COMMAND's wParam).
constexpr uint32_t kEditChanged = 0x0300;
// Notification code of a list whose selection changed.
constexpr uint32_t kListSelectionChanged = 1;
// The toolbar's Current Data Window and Project Manager commands.
constexpr uint32_t kShowDataWindowCommand = 40584;
constexpr uint32_t kShowProjectManagerCommand = 40582;

std::string utf8(const std::string& text) {
    return host::cp1252ToUtf8(text);
}

// A data window font as the worksheet keeps it (a face or size left out of a preference file or
// worksheet read as the page's defaults, Arial and 10 points).
front::GridFont gridFont(const CmString& face, INT4 points, INT4 style) {
    front::GridFont font;
    if (!face.str().empty())
        font.face = utf8(face.str());
    if (points > 0)
        font.points = points;
    font.style = style & (front::GridFont::kUnderline | front::GridFont::kBold | front::GridFont::kItalic |
                          front::GridFont::kStrikeOut);
    return font;
}

std::vector<front::MenuEntry> frontMenuEntries(host::MenuHandle menu) {
    std::vector<front::MenuEntry> entries;
    for (const host::MenuItem& item : host::menuItems(menu)) {
        front::MenuEntry entry;
        entry.id = item.id;
        entry.separator = item.isSeparator();
        entry.text = utf8(item.text);
        if (item.popup != 0)
            entry.items = frontMenuEntries(item.popup);
        // The graph editor's colour menu is drawn by its owner: its swatches and "Custom:".
        if ((item.flags & MF_OWNERDRAW) != 0) {
            std::string text;
            entry.swatch = mColorItemLook(item.id, entry.rgb, text);
            if (!entry.swatch)
                entry.text = utf8(text);
        }
        // The attribute palette's picture menus: each entry's picture, drawn as the graph draws
        // what it sets.
        if ((item.flags & host::MF_BITMAP) != 0)
            if (const auto picture = mAttributeMenuPicture(item.id)) {
                entry.text = mAttributeMenuPictureName(item.id);
                entry.pictureWidth = picture->width();
                entry.pictureHeight = picture->height();
                entry.picture = picture->data();
            }
        entry.newColumn = (item.flags & MF_MENUBREAK) != 0;
        entry.enabled = (item.flags & (host::MF_GRAYED | host::MF_DISABLED)) == 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The report pad's rich-text control behind its window.
host::RichTextControl* reportControlOf(host::WindowId window) {
    CmReportView* view = mReportView();
    return view != nullptr && view->window() == window ? &view->mControl() : nullptr;
}

// The model as the windows see it, and what the user does in them.
class WindowModel : public front::WindowModelAccess {
public:
    bool inputCame = false;
    bool closing = false;
    // The graph editor: the session lines already looked at for errors.
    INT4 editorLinesSeen = 0;
    front::ControlModel controlModel{[this] { inputCame = true; }, reportControlOf};

    // The graph editor shows no project manager.
    front::ControlModelAccess* controls() override { return graphEditor ? nullptr : &controlModel; }
    front::FrameModelAccess* frameAccess = nullptr;
    front::FrameModelAccess* frames() override { return frameAccess; }

    bool graphEditor = false;
    std::string frameTitle() override {
        CMainFrame* frame = mGetMainFrame();
        if (frame == nullptr)
            return std::string();
        if (graphEditor)
            return "Kestrix Graph Editor";
        // The title follows the project's file name (saved or opened under a new one).
        frame->OnUpdateFrameTitle();
        return utf8(host::windowTitle(frame->window()));
    }

    std::vector<front::MenuEntry> menuBar() override {
        CMainFrame* frame = mGetMainFrame();
        return frame != nullptr ? frontMenuEntries(host::windowMenu(frame->window()))
                                : std::vector<front::MenuEntry>{};
    }

    std::vector<front::ToolbarSpec> toolbars() override {
        std::vector<front::ToolbarSpec> bars;
        CMainFrame* frame = mGetMainFrame();
        if (frame == nullptr)
            return bars;
        for (host::WindowId bar : {frame->m_mainToolbar, frame->m_projManToolbar}) {
            if (graphEditor && bar == frame->m_projManToolbar)
                continue;
            if (bar == 0 || !host::isWindow(bar))
                continue;
            front::ToolbarSpec spec;
            spec.title = utf8(host::windowTitle(bar));
            spec.visible = host::isWindowShown(bar);
            for (const host::ToolbarButton& button : host::toolbarButtons(bar))
                spec.commands.push_back(button.command);
            bars.push_back(std::move(spec));
        }
        // The toolbar of the active graph window's optimization plot, while that window has it.
        const host::WindowId child = host::activeMdiChild(frame->mdiClient());
        if (const CmGraphFrame* graph = child != 0 ? mGraphFrameFromWindow(child) : nullptr) {
            const host::WindowId bar = graph->mGetToolbar();
            if (bar != 0 && host::isWindow(bar) && host::isWindowShown(bar) && host::isWindowShown(child)) {
                front::ToolbarSpec spec;
                spec.title = utf8(host::windowTitle(bar));
                spec.visible = true;
                for (const host::ToolbarButton& button : host::toolbarButtons(bar))
                    spec.commands.push_back(button.command);
                bars.push_back(std::move(spec));
            }
        }
        return bars;
    }

    front::CommandState commandState(uint32_t id) override {
        front::CommandState state;
        host::app::Application* app = host::app::theApp();
        if (app == nullptr)
            return state;
        const host::app::CommandUI ui = app->commandState(id);
        state.enabled = ui.enabled;
        state.checked = ui.check != 0;
        state.radio = ui.radio;
        state.hasText = ui.text.has_value();
        if (ui.text)
            state.text = utf8(*ui.text);
        state.tip = utf8(toolTip(id, graphEditor));
        return state;
    }

    // A toolbar button's tooltip: the part after the line feed of the command's text, or for
    // the print and clipboard buttons the text of what they act on in the active window.
    static std::string toolTip(uint32_t id, bool graphEditor) {
        const bool cells = mIsWorksheetActive();
        UINT4 text = 0;
        // The graph editor prints graphs only.
        if (id == 41020 && graphEditor)
            text = 5902;
        else if (id == 41020)
            text = mIsSessionActive() ? 5901 : mIsGraphActive() ? 5902 : cells ? 5903 : 0;
        else if (cells && (id == 57632 || id == 57635 || id == 57637 || id == 57634))
            text = id == 57632 ? 5907 : id == 57635 ? 5904 : id == 57637 ? 5906 : 5905;
        else if (id == 57634 && mIsGraphActive())
            text = 5908;
        if (text != 0)
            return CmString(text).str();
        const std::string whole = CmString(id).str();
        const std::size_t feed = whole.find('\n');
        return feed == std::string::npos ? std::string() : whole.substr(feed + 1);
    }

    void commandKeys(bool shift, bool control) override {
        host::setKeyDown(host::VK_SHIFT, shift);
        host::setKeyDown(host::VK_CONTROL, control);
    }

    void runCommand(uint32_t id) override {
        if (CMainFrame* frame = mGetMainFrame())
            host::postMessage(frame->window(), host::WM_COMMAND, id, 0);
        inputCame = true;
    }

    std::string windowMenuItem(int32_t number, const std::string& title) override {
        if (number <= 0)
            return utf8(mStringText(14019));
        std::string item = "&" + std::to_string(number) + " " +
                           host::utf8ToCp1252(title, '?', false).value_or(std::string());
        mAddWindowKeyHint(item);
        return utf8(item);
    }

    std::string statusText() override {
        CMainFrame* frame = mGetMainFrame();
        if (frame == nullptr || frame->m_statusBar == 0)
            return {};
        return utf8(host::statusPaneText(frame->m_statusBar, 0));
    }

    std::string sessionTitle() override {
        CmApplication* app = mGetApplication();
        if (app != nullptr && app->m_pSessionTemplate != nullptr &&
            !app->m_pSessionTemplate->documents().empty())
            return utf8(app->m_pSessionTemplate->documents().front()->title());
        return "Session";
    }

    std::string sessionWindowText() override {
        CmSession& session = mSessionView();
        std::string text;
        for (INT4 line = 0; line < session.lineCount(); ++line) {
            if (line > 0)
                text += '\n';
            text += session.line(line).text;
        }
        return utf8(text);
    }

    void sessionInput(const front::ViewInput& input) override;

    // The close box is the Exit command of the main frame, which may ask about unsaved work
    // first; the session ends when the STOP it queues runs.
    void closeRequested() override {
        if (CMainFrame* frame = mGetMainFrame())
            host::postMessage(frame->window(), host::WM_CLOSE, 0, 0);
        else
            closing = true;
        inputCame = true;
    }

    bool dialogNotify(uint32_t dialog, const std::vector<front::ControlAnswer>& controls, uint32_t id,
                      uint32_t code) override {
        applyAnswers(dialog, controls, 0);
        if (code == front::kNotifyPosted) {
            host::dispatchPostedMessages(dialog);
            return !host::isWindow(dialog) || host::isDialogEnded(dialog);
        }
        // Typing reached the dialog with the answers: the edit's new text and its change notice.
        if (code == front::kNotifyEdited)
            return !host::isWindow(dialog) || host::isDialogEnded(dialog);
        if (code == front::kNotifyHelp) {
            host::sendMessage(dialog, host::WM_HELP, 0, 0);
            return !host::isWindow(dialog) || host::isDialogEnded(dialog);
        }
        const host::WindowId control = host::childById(dialog, id);
        if (control == 0)
            return !host::isWindow(dialog) || host::isDialogEnded(dialog);
        host::ControlKind kind;
        if (code == front::kNotifyFocus) {
            host::setFocus(control);
        } else if (host::controlKindOf(dialog, id, kind) && kind == host::ControlKind::TrackBar) {
            // A track bar the user moved scrolls its dialog to the new position, as its scroll
            // message (an upright one's WM_VSCROLL) with the thumb's position does.
            const host::Rect place = host::windowRect(control);
            const uint32_t message =
                place.bottom - place.top > place.right - place.left ? WM_VSCROLL : WM_HSCROLL;
            constexpr uint32_t kThumbPosition = 4;
            const auto position = static_cast<uint32_t>(std::max(host::trackBarPosition(dialog, id), 0));
            host::sendMessage(dialog, message, (position << 16) | kThumbPosition, control);
        } else {
            const uint32_t notice =
                code == front::kNotifyDoubleClick ? host::LBN_DBLCLK : kListSelectionChanged;
            host::sendMessage(dialog, host::WM_COMMAND, id | (notice << 16), control);
        }
        return !host::isWindow(dialog) || host::isDialogEnded(dialog);
    }

    // The states of the controls the user changed, put into the model's dialog as the user's
    // actions would (`button`: the button being pressed, which changes its own state).
    static void applyAnswers(uint32_t dialog, const std::vector<front::ControlAnswer>& controls,
                             uint32_t button) {
        for (const front::ControlAnswer& answer : controls) {
            host::ControlKind kind;
            if (!host::controlKindOf(dialog, answer.id, kind))
                continue;
            switch (kind) {
            case host::ControlKind::CheckBox:
            case host::ControlKind::RadioButton:
                // The pressed one keeps its state: the click itself changes it in the model.
                if (answer.id != button)
                    host::setCheck(dialog, answer.id, answer.checked);
                break;
            case host::ControlKind::ListBox:
                applySelection(dialog, answer);
                break;
            case host::ControlKind::Edit: {
                // Text the user typed reaches the dialog as typing does: the edit's new text,
                // then its change notice.
                const host::WindowId edit = host::childById(dialog, answer.id);
                std::string text = host::decodeUserText(answer.text);
                // No more is typed than the field takes.
                if (const int limit = host::editLimit(dialog, answer.id);
                    limit > 0 && text.size() > static_cast<std::size_t>(limit) &&
                    host::windowTitle(edit) != text)
                    text.resize(static_cast<std::size_t>(limit));
                if (host::windowTitle(edit) != text) {
                    host::setWindowText(edit, text);
                    // Typing leaves the caret at the end of the text.
                    host::editSetSelection(dialog, answer.id, static_cast<int>(text.size()), 0);
                    host::sendMessage(dialog, host::WM_COMMAND, answer.id | (kEditChanged << 16), edit);
                }
                // Where the user left the caret or the selection.
                if (answer.selectionStart >= 0)
                    host::editSetSelection(dialog, answer.id, answer.selectionStart, answer.selectionLength);
                break;
            }
            case host::ControlKind::TrackBar:
                host::setTrackBarPosition(dialog, answer.id, answer.position);
                break;
            default:
                break;
            }
        }
    }

    bool dialogButton(uint32_t dialog, const std::vector<front::ControlAnswer>& controls,
                      uint32_t button) override {
        applyAnswers(dialog, controls, button);
        if (host::childById(dialog, button) != 0) {
            host::clickButton(dialog, button);
        } else if (button == static_cast<uint32_t>(host::IDCANCEL)) {
            // Escape without a Cancel button: the dialog hears Cancel; one that does not end
            // then is ended as cancelled.
            host::sendMessage(dialog, host::WM_COMMAND, host::IDCANCEL, 0);
            if (host::isWindow(dialog) && !host::isDialogEnded(dialog))
                host::endDialog(dialog, host::IDCANCEL);
        }
        // A press in a modeless dialog is input for the program's loop, which then shows what
        // it changed (the session's selection, a data window's current cell).
        if (!host::isInModalRun(dialog))
            inputCame = true;
        return !host::isWindow(dialog) || host::isDialogEnded(dialog);
    }

    front::DialogSpec dialogSpec(uint32_t dialog) override {
        front::DialogSpec spec;
        spec.caption = utf8(host::windowTitle(dialog));
        std::vector<host::WindowId> children = host::childWindows(dialog);
        // Window ids grow with creation: their order is the order the controls were declared in.
        std::sort(children.begin(), children.end());
        for (host::WindowId child : children) {
            front::ControlSpec control;
            control.id = host::controlId(child);
            host::ControlKind kind;
            const host::Rect place = host::windowRect(child);
            control.left = place.left;
            control.top = place.top;
            control.right = place.right;
            control.bottom = place.bottom;
            if (!host::controlKindOf(dialog, control.id, kind)) {
                if (mDialogTableControl(child, control))
                    spec.controls.push_back(std::move(control));
                continue;
            }
            control.kind = static_cast<int>(kind);
            control.text = utf8(host::windowTitle(child));
            control.enabled = host::isWindowEnabled(child);
            control.visible = host::isWindowShown(child);
            control.checked = host::isChecked(dialog, control.id);
            // The tool palette's button of the current graph's tool shows pressed.
            if (const CmToolPalette* tools = CmGraphDoc::mGetToolPalette();
                tools != nullptr && dialog == tools->mGetWindow() && control.id >= IDC_TOOL_ARROW &&
                control.id <= IDC_TOOL_POLYGON)
                if (const CmGraphDoc* graph = CmGraphDoc::mGetCurrentGraph())
                    control.checked = control.id - IDC_TOOL_ARROW == static_cast<uint32_t>(graph->mGetTool());
            control.groupStart = (host::windowStyle(child) & host::WS_GROUP) != 0;
            control.fixedPitch = host::isControlFixedPitch(child);
            if (kind == host::ControlKind::ListBox) {
                control.multiSelect = host::listIsMultiSelect(dialog, control.id);
                control.dropDown = host::isControlDropDown(child) && !control.multiSelect;
                control.scrollDown = static_cast<int>(host::listScrollBarsDown(child));
                control.scrollAcross = static_cast<int>(host::listScrollBarsAcross(child));
                control.dropRows = host::dropDownRows(child);
                for (const std::string& item : host::listItems(dialog, control.id))
                    control.items.push_back(utf8(item));
                control.selected = host::listSelectedItems(dialog, control.id);
            }
            if (kind == host::ControlKind::TrackBar)
                control.position = host::trackBarPosition(dialog, control.id);
            if (kind == host::ControlKind::Edit) {
                control.multiLine = (host::windowStyle(child) & host::ES_MULTILINE) != 0;
                control.readOnly = (host::windowStyle(child) & host::ES_READONLY) != 0;
                host::editSelection(dialog, control.id, control.selectionStart, control.selectionLength);
                control.maxLength = host::editLimit(dialog, control.id);
            }
            spec.controls.push_back(std::move(control));
        }
        spec.focusOnBox = host::takeDialogBoxFocus(dialog);
        if (const host::WindowId focus = host::focusWindow();
            focus != 0 && host::parentWindow(focus) == dialog)
            spec.focus = host::controlId(focus);
        // The focus on a table's cell editor is the table's.
        for (host::WindowId inner = host::focusWindow(); spec.focus == 0 && inner != 0;
             inner = host::parentWindow(inner))
            if (host::parentWindow(inner) == dialog && host::isDescendant(host::focusWindow(), inner))
                spec.focus = host::controlId(inner);
        const host::Rect box = host::windowRect(dialog);
        spec.width = box.right - box.left;
        spec.height = box.bottom - box.top;
        spec.keepsPlace = host::dialogKeepsPlace(dialog);
        if (spec.keepsPlace) {
            spec.placeLeft = box.left;
            spec.placeTop = box.top;
            spec.placeRight = box.right;
            spec.placeBottom = box.bottom;
        }
        return spec;
    }

    void dialogPlaced(uint32_t dialog, int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        if (host::isWindow(dialog) && host::dialogKeepsPlace(dialog))
            host::moveWindow(dialog, {left, top, right, bottom});
    }

    void toolWindowClosed(uint32_t dialog) override {
        if (host::isWindow(dialog))
            host::sendMessage(dialog, host::WM_CLOSE, 0, 0);
        inputCame = true;
    }

    void paintDialogTable(uint32_t dialog, uint32_t id, front::Canvas& canvas) override {
        mPaintDialogTable(dialog, id, canvas);
    }
    void dialogTableInput(uint32_t dialog, uint32_t id, const front::ViewInput& input) override {
        mDialogTableInput(dialog, id, input);
    }
    std::vector<TableScrollBar> dialogTableScrollBars(uint32_t dialog, uint32_t id) override {
        return mDialogTableScrollBars(dialog, id);
    }
    uint32_t dialogTableCursor(uint32_t dialog, uint32_t id, int32_t x, int32_t y) override {
        return mDialogTableCursor(dialog, id, x, y);
    }
    bool dialogTableTab(uint32_t dialog, uint32_t id, bool back) override {
        return mDialogTableTab(dialog, id, back);
    }
    bool dialogTableListOpen(uint32_t dialog, uint32_t id) override {
        const host::WindowId library = mControlTableOf(dialog, id);
        return library != 0 && mControlTableListOpen(library);
    }
    void dialogTableListChosen(uint32_t dialog, uint32_t id, int32_t index) override {
        if (const host::WindowId library = mControlTableOf(dialog, id); library != 0)
            mControlTableListChosen(library, index);
    }
    void dialogAnswers(uint32_t dialog, const std::vector<front::ControlAnswer>& controls) override {
        if (host::isWindow(dialog))
            applyAnswers(dialog, controls, 0);
    }
    bool dialogKey(uint32_t dialog, uint32_t key, bool& ended) override {
        ended = false;
        if (!host::isWindow(dialog))
            return false;
        // (Ctrl held, 0x10000 in `key`, is the message's second parameter)
        const bool kept = host::sendMessage(dialog, host::WM_KEYDOWN, key & 0xFFFF, key >> 16) != 0;
        ended = !host::isWindow(dialog) || host::isDialogEnded(dialog);
        return kept;
    }

    std::vector<uint32_t> toolWindows() override { return mShownToolWindows(); }

    bool sessionWindowShown() override { return !graphEditor; }

    // The open graph (an index into mGraphWindows()) of window `graph`.
    static std::optional<std::size_t> graphIndex(uint32_t graph) {
        const std::vector<GraphWindowRecord>& graphs = mGraphWindows();
        for (std::size_t i = 0; i < graphs.size(); ++i)
            if (static_cast<uint32_t>(graphs[i].number) == graph)
                return i;
        return std::nullopt;
    }

    // A graph in view mode is dragged out whole; an optimization plot's drags move its factors.
    bool graphDragsOut(uint32_t graph) override {
        const std::optional<std::size_t> index = graphIndex(graph);
        if (!index)
            return false;
        const CmGraphDoc* doc = mGraphWindows()[*index].doc;
        return CmGraphDoc::mIsOpen(doc) && doc->mIsViewMode() && doc->mGetOptiPlot() == 0;
    }

    std::vector<std::pair<std::string, std::string>> graphDragData(uint32_t graph) override {
        const std::optional<std::size_t> index = graphIndex(graph);
        return index ? mGraphMimeData(*index) : std::vector<std::pair<std::string, std::string>>{};
    }

    // What is dropped waits for the program's loop, which opens it (waitForWindowInput).
    std::vector<std::string> droppedFiles;
    std::vector<std::string> droppedGraphs;
    void filesDropped(const std::vector<std::string>& paths) override {
        droppedFiles.insert(droppedFiles.end(), paths.begin(), paths.end());
        inputCame = true;
    }
    std::vector<std::string> droppedTypes() override { return {kGraphMimeType}; }
    void dataDropped(const std::string& type, const std::string& bytes) override {
        if (type == kGraphMimeType) {
            droppedGraphs.push_back(bytes);
            inputCame = true;
        }
    }

    std::vector<uint32_t> modelessDialogs() override { return mShownModelessDialogs(); }

    std::vector<front::GraphWindowSpec> graphWindows() override {
        std::vector<front::GraphWindowSpec> windows;
        for (const GraphWindowRecord& record : mGraphWindows()) {
            if (!record.shown && !record.done)
                continue;
            // Windows are numbered from 1 for the user.
            std::string title = "Graph " + std::to_string(record.number + 1);
            if (!record.title.empty())
                title += ": " + record.title;
            const uint32_t frame = record.frame != 0 && host::isWindow(record.frame) ? record.frame : 0;
            const bool opti = mFindOptiPlot(record.number) != nullptr;
            windows.push_back({static_cast<uint32_t>(record.number), utf8(title), record.aspect,
                               static_cast<uint64_t>(host::gfx::updateCount()), frame, opti});
        }
        return windows;
    }

    bool graphPicture(uint32_t graph, int32_t width, int32_t height, std::vector<uint8_t>& rgb) override {
        if (width <= 0 || height <= 0)
            return false;
        for (const GraphWindowRecord& record : mGraphWindows()) {
            if (static_cast<uint32_t>(record.number) != graph)
                continue;
            // The window's size is the graph's size from now on: a picture exported from the
            // window converts the graph at the size it is shown.
            const host::gfx::PixelSize before = host::gfx::driverWindowSize(record.path);
            host::gfx::setDriverWindowSize(record.path, {width, height});
            if (before.width != width || before.height != height)
                mOptiPlotWindowResized(record.number);
            // The selected objects show their handle marks in the picture.
            ged::mWithSelectionMarks(
                record.path, [&] { rgb = host::gfx::renderToRaster(record.path, width, height).data(); });
            return true;
        }
        return false;
    }

    bool graphInput(uint32_t graph, int32_t width, int32_t height, const front::ViewInput& input) override {
        return mGraphWindowInput(graph, width, height, input);
    }
    void graphContextMenu(uint32_t graph, int32_t x, int32_t y) override {
        mGraphWindowContextMenu(graph, x, y);
    }
    bool graphViewOrigin(uint32_t graph, int32_t& left, int32_t& top) override {
        return mGraphWindowViewOrigin(graph, left, top);
    }
    std::vector<GraphObjectBox> graphSelection(uint32_t graph) override {
        return mGraphWindowSelection(graph);
    }
    int32_t graphCursor(uint32_t graph, int32_t x, int32_t y, int32_t width, int32_t height) override {
        return mGraphWindowCursor(graph, x, y, width, height);
    }
    void graphScrollBars(uint32_t graph, GraphScrollBar& horizontal, GraphScrollBar& vertical) override {
        mGraphWindowScrollBars(graph, horizontal, vertical);
    }

    std::vector<uint32_t> grids() override {
        std::vector<uint32_t> ids;
        // The graph editor shows graph windows only.
        if (graphEditor)
            return ids;
        mGetWorkBook().mForEach([&ids](CmWorksheet& worksheet) {
            if (worksheet.mGetView() != nullptr)
                ids.push_back(static_cast<uint32_t>(worksheet.mGetOwner()));
        });
        return ids;
    }

    front::GridInfo gridInfo(uint32_t grid) override {
        front::GridInfo info;
        CmWorksheet* worksheet = nullptr;
        CmWorksheetView* view = viewOf(grid, worksheet);
        if (view == nullptr)
            return info;
        info.grid = grid;
        std::string caption = mGetFrameCaption(worksheet->mGetOwner());
        info.title = utf8(caption.empty() ? worksheet->mGetTitle().str() : caption);
        info.current = worksheet == mGetCurrentWorksheet();
        const OwnerId front = mGetActiveWorksheetFrame();
        if (worksheet->mGetOwner() == front || (front == 0 && info.current))
            info.frame = mDataWindowsFrame();
        const CmGridExtent extent = mGetGridExtent(*worksheet);
        const CmCellBlock selection = view->mGetSelection();
        const INT4 row = view->mGetCurrentRow();
        const INT4 column = view->mGetCurrentColumn();
        const INT4 anchorRow = row == selection.firstRow ? selection.lastRow : selection.firstRow;
        const INT4 anchorColumn =
            column == selection.firstColumn ? selection.lastColumn : selection.firstColumn;
        // Room to type below the longest column and right of the last one used.
        info.rows = static_cast<int32_t>(std::min<int64_t>(
            static_cast<int64_t>(std::max({extent.rows, row, anchorRow})) + kSpareRows, INT32_MAX - 1));
        info.columns = std::min<INT4>(std::max({extent.lastColumn + kSpareColumns, kMinimumColumns,
                                                view->mPositionOfColumn(column) + 1}),
                                      kColumnLimit);
        info.currentRow = row;
        info.currentColumn = view->mPositionOfColumn(column);
        info.anchorRow = anchorRow;
        info.anchorColumn = view->mPositionOfColumn(anchorColumn);
        info.firstRow = view->mGetFirstRow();
        info.firstColumn = view->mGetFirstColumn();
        info.lastRow = extent.rows;
        info.lastColumn = mGetLastPositionInUse(*worksheet, *view, extent.lastColumn);
        info.editing = view->mIsCellEditActive();
        info.editText = utf8(view->mGetEditText());
        info.generation = view->mGetGeneration();
        const CmDataWindowSettings& settings = worksheet->mGetWindowSettings();
        info.dataFont = gridFont(settings.sDataFont, settings.i4DataFontSize, settings.i4DataFontStyle);
        info.labelFont = gridFont(settings.sLabelFont, settings.i4LabelFontSize, settings.i4LabelFontStyle);
        return info;
    }

    std::vector<front::GridColumn> gridColumns(uint32_t grid, int32_t first, int32_t count) override {
        std::vector<front::GridColumn> columns;
        CmWorksheet* worksheet = nullptr;
        CmWorksheetView* view = viewOf(grid, worksheet);
        if (view == nullptr)
            return columns;
        for (int32_t position = std::max(first, 1); position < first + count && position <= kColumnLimit;
             ++position) {
            const CmGridColumn header = mGetGridColumn(*worksheet, *view, view->mColumnAtPosition(position));
            columns.push_back(
                {header.column, header.label, utf8(header.name), header.text, header.hidden, header.width});
        }
        return columns;
    }

    std::vector<std::string> gridCells(uint32_t grid, int32_t firstRow, int32_t rows, int32_t firstColumn,
                                       int32_t columns) override {
        CmWorksheet* worksheet = nullptr;
        const CmWorksheetView* view = viewOf(grid, worksheet);
        if (view == nullptr)
            return {};
        std::vector<std::string> texts =
            mGetGridPage(*worksheet, *view, firstRow, rows, firstColumn, columns);
        for (std::string& text : texts)
            if (!text.empty() && !isAscii(text))
                text = utf8(text);
        return texts;
    }

    std::vector<uint8_t> gridBrushedRows(uint32_t grid, int32_t firstRow, int32_t rows,
                                         uint32_t& rgb) override {
        CmWorksheet* worksheet = nullptr;
        if (viewOf(grid, worksheet) == nullptr || rows <= 0 || !mHasBrushedRows(worksheet->mGetOwner()))
            return {};
        rgb = mGetBrushShownColor();
        std::vector<uint8_t> flags(static_cast<std::size_t>(rows), 0);
        mGetBrushedRowFlags(firstRow, firstRow + rows - 1, reinterpret_cast<char*>(flags.data()),
                            worksheet->mGetOwner());
        return flags;
    }

    void gridScrolled(uint32_t grid, int32_t firstRow, int32_t firstColumn, int32_t rows,
                      int32_t columns) override {
        CmWorksheet* worksheet = nullptr;
        if (CmWorksheetView* view = viewOf(grid, worksheet))
            view->mSetVisibleRange(firstRow, firstColumn, rows, columns);
    }

    void gridActivated(uint32_t grid) override {
        // The menus and commands (Find, Replace, Find Next, Print Window) are the data window's;
        // when that changed, the windows show the data window's menu bar and toolbar at once.
        const bool wasActive = mIsWorksheetActive();
        mActivateModelFrame(kViewWorksheet);
        mSetActiveWorksheetFrame(static_cast<OwnerId>(grid));
        if (!wasActive && mIsWorksheetActive())
            inputCame = true;
        CmWorksheet* worksheet = nullptr;
        // While a command reads its data the worksheet it works on stays current.
        // (The windows then show the captions' marks of the worksheet made current.)
        if (viewOf(grid, worksheet) != nullptr && worksheet != mGetCurrentWorksheet() && atCommandPrompt() &&
            mGetWorkBook().mSetCurrentWorksheet(worksheet->mGetOwner(), false))
            inputCame = true;
    }

    bool gridSetCurrent(uint32_t grid, int32_t row, int32_t column, bool extend) override {
        CmWorksheet* worksheet = nullptr;
        CmWorksheetView* view = viewOf(grid, worksheet);
        return view != nullptr && view->mSetCurrentCell(row, view->mColumnAtPosition(column), extend);
    }

    // A width the user drags is the column's own, as one typed into the width dialog: kept with
    // the column when the worksheet is saved, and no longer fitted to the data.
    void gridSetColumnWidth(uint32_t grid, int32_t column, double width) override {
        CmWorksheet* worksheet = nullptr;
        CmWorksheetView* view = viewOf(grid, worksheet);
        if (view == nullptr)
            return;
        const INT4 number = view->mColumnAtPosition(column);
        width = std::max(width, 0.25);
        view->mSetColumnWidth(number, width);
        if (worksheet != nullptr && worksheet->mFindVariable(number, COLUMN_VARIABLE) != nullptr) {
            worksheet->mSetVarRealWidth(COLUMN_VARIABLE, number, width);
            worksheet->mSetVarAutoWidth(COLUMN_VARIABLE, number, false);
        }
    }

    bool gridEnter(uint32_t grid, int32_t row, int32_t column, const std::string& text) override {
        CmWorksheet* worksheet = nullptr;
        CmWorksheetView* view = viewTakingInput(grid, worksheet);
        if (view == nullptr)
            return false;
        if (!view->mSetCurrentCell(row, view->mColumnAtPosition(column)))
            return false;
        view->mBeginCellEdit(host::decodeUserText(text));
        // A typed value that lost characters says so in the session at once.
        if (mQueueReplacedCharacterNote())
            mFlushMessagesKeepState();
        const INT4 changed = view->mGetCurrentColumn();
        if (view->mEndCellEdit()) {
            // The column's automatic format follows its new values, as after a command, and a
            // number or date that needs more room than the column has widens it.
            mRefreshChangedColumns(false, changed);
            mWidenColumnForEntry(*worksheet, *view, changed);
            return true;
        }
        // The window keeps the refused text in its editor for the user to mend or drop.
        view->mCancelCellEdit();
        return false;
    }

    bool gridSetName(uint32_t grid, int32_t column, const std::string& name) override {
        CmWorksheet* worksheet = nullptr;
        CmWorksheetView* view = viewTakingInput(grid, worksheet);
        if (view == nullptr)
            return false;
        const std::string text = host::decodeUserText(name);
        if (text.size() + 1 > static_cast<size_t>(MAX_LABEL_LENGTH)) {
            host::showMessageBox(0, CmString(STR_NAME_TOO_LONG).c_str(), "Data Window",
                                 host::MB_OK | host::MB_ICONEXCLAMATION);
            return false;
        }
        const INT4 number = view->mColumnAtPosition(column);
        // The reason of a refusal is queued for the session; the user typing in the data window
        // is told it in a box instead.
        const KsxMessage saved = g_MessageCollector;
        if (!worksheet->mSetVarLabel(COLUMN_VARIABLE, number, CmString(text), false, true)) {
            std::string reason = "The column cannot take this name.";
            if (g_MessageCollector.queue.size() > saved.queue.size())
                reason = g_MessageCollector.queue[saved.queue.size()].text.str();
            g_MessageCollector = saved;
            host::showMessageBox(0, reason, "Data Window", host::MB_OK | host::MB_ICONEXCLAMATION);
            return false;
        }
        g_MessageCollector = saved;
        view->mRedrawColumn(number);
        return true;
    }

private:
    // Rows below the longest column that the grid offers for typing (moving down offers more).
    static constexpr INT4 kSpareRows = 1;
    static constexpr INT4 kSpareColumns = 10;
    static constexpr INT4 kMinimumColumns = 50;

    // Whether the session waits for a command line (not for a command's data).
    static bool atCommandPrompt() { return g_StatementState.iReaderMode == 0; }

    static CmWorksheetView* viewOf(uint32_t grid, CmWorksheet*& worksheet) {
        worksheet = mGetWorkBook().mFind(static_cast<OwnerId>(grid));
        return worksheet != nullptr ? worksheet->mGetView() : nullptr;
    }

    // The view of the grid a user typed into, made current, or null: a command reading its data
    // lines (SET at "DATA> ") stores its columns when they end, so a cell typed meanwhile could
    // be lost and the grid waits for it (said once); values go to the current worksheet, so the
    // grid typed in becomes current first.
    CmWorksheetView* viewTakingInput(uint32_t grid, CmWorksheet*& worksheet) {
        CmWorksheetView* view = viewOf(grid, worksheet);
        if (view == nullptr)
            return nullptr;
        if (!atCommandPrompt()) {
            mRefuseGridInputWhileReading();
            return nullptr;
        }
        gridActivated(grid);
        return view;
    }

    static bool isAscii(const std::string& text) {
        for (const char ch : text)
            if (static_cast<unsigned char>(ch) >= 0x80)
                return false;
        return true;
    }

    static void applySelection(uint32_t dialog, const front::ControlAnswer& answer) {
        if (host::listIsMultiSelect(dialog, answer.id)) {
            const int count = host::listCount(dialog, answer.id);
            if (count > 0)
                host::listSelectItemRange(dialog, answer.id, 0, count - 1, false);
            for (int index : answer.selected)
                host::listSelectItemRange(dialog, answer.id, index, index, true);
        } else {
            host::listSetSelection(dialog, answer.id, answer.selected.empty() ? -1 : answer.selected.front());
        }
    }
};

// The command of the accelerator entry a key press matches: the session view's table (the
// main one while another window is active), then the main frame's; 0 when none matches.
// The session view's own table, for keys typed before the view was first activated.
host::AccelHandle g_sessionKeys = 0;

uint32_t acceleratorCommand(uint32_t key, bool shift, bool control, bool alt) {
    if (g_hSessionAccel == 0 && g_sessionKeys == 0)
        g_sessionKeys = mLoadSessionAccelerators();
    return mAcceleratorCommand({g_hSessionAccel != 0 ? g_hSessionAccel : g_sessionKeys, mGetMainAcctable()},
                               key, shift, control, alt);
}

// What the user did in the session window becomes the messages its view takes, queued for the
// waiting message loop. A key that is an accelerator becomes its command instead.
void WindowModel::sessionInput(const front::ViewInput& input) {
    CmSessionView* view = mGetSessionView();
    if (view == nullptr || view->window() == 0)
        return;
    const host::WindowId window = view->window();
    const auto post = [window](uint32_t message, host::WPARAM wParam, host::LPARAM lParam) {
        host::postMessage(window, message, wParam, lParam);
    };
    const host::LPARAM point = static_cast<host::LPARAM>(
        (static_cast<uint32_t>(static_cast<uint16_t>(input.y)) << 16) | static_cast<uint16_t>(input.x));
    const host::WPARAM keys =
        (input.shift ? host::WPARAM{MK_SHIFT} : 0) | (input.control ? host::WPARAM{MK_CONTROL} : 0);
    // The modifier keys as held for this input reach the view in the queue's order, before it.
    const auto postKeyState = [&post](bool shift, bool control, bool alt) {
        post(WM_KSX_KEY_STATE, (shift ? 1u : 0u) | (control ? 2u : 0u) | (alt ? 4u : 0u), 0);
    };
    // A key, a click or the focus in the session window makes its frame the model's active one
    // again, so that the menus and the commands are the session's.
    if (input.kind == front::ViewInput::KeyDown || input.kind == front::ViewInput::MouseDown ||
        input.kind == front::ViewInput::DoubleClick || input.kind == front::ViewInput::FocusIn)
        mActivateModelFrame(kViewSession);
    switch (input.kind) {
    case front::ViewInput::KeyDown: {
        postKeyState(input.shift, input.control, input.alt);
        // While a command computes, Ctrl+C breaks it (at other times it copies).
        if (mInYieldLoop() && input.control && !input.alt && input.key == 'C') {
            post(host::WM_CHAR, 3, 0);
            break;
        }
        if (input.key != 0) {
            if (const uint32_t command =
                    acceleratorCommand(input.key, input.shift, input.control, input.alt)) {
                post(host::WM_COMMAND, command | (1u << 16), 0);
                break;
            }
            post(input.alt ? host::WM_SYSKEYDOWN : host::WM_KEYDOWN, input.key, 0);
        }
        if (input.alt || input.text.empty())
            break;
        const std::string typed = host::utf8ToCp1252(input.text).value_or(std::string());
        // A file name typed here reaches the system with the characters typed, not their '?'.
        host::noteTypedQuestionMarks(input.text, typed);
        for (const char ch : typed)
            post(host::WM_CHAR, static_cast<unsigned char>(ch), 0);
        break;
    }
    case front::ViewInput::KeyUp:
        if (input.key == host::VK_SHIFT || input.key == host::VK_CONTROL || input.key == host::VK_MENU)
            postKeyState(input.shift && input.key != host::VK_SHIFT,
                         input.control && input.key != host::VK_CONTROL,
                         input.alt && input.key != host::VK_MENU);
        post(host::WM_KEYUP, input.key, 0);
        break;
    case front::ViewInput::MouseDown:
        // Alt held with the button selects a column block.
        postKeyState(input.shift, input.control, input.alt);
        post(input.middle ? host::WM_MBUTTONDOWN : host::WM_LBUTTONDOWN,
             keys | (input.middle ? host::WPARAM{MK_MBUTTON} : host::WPARAM{MK_LBUTTON}), point);
        break;
    case front::ViewInput::MouseUp:
        post(WM_LBUTTONUP, keys, point);
        break;
    case front::ViewInput::MouseMove:
        post(WM_MOUSEMOVE, keys | MK_LBUTTON, point);
        break;
    case front::ViewInput::DoubleClick:
        post(WM_LBUTTONDBLCLK, keys | MK_LBUTTON, point);
        break;
    case front::ViewInput::Wheel:
        post(host::WM_MOUSEWHEEL, static_cast<host::WPARAM>(static_cast<uint16_t>(input.delta)) << 16, point);
        break;
    case front::ViewInput::VScroll:
    case front::ViewInput::HScroll:
        post(input.kind == front::ViewInput::VScroll ? WM_VSCROLL : WM_HSCROLL,
             static_cast<host::WPARAM>(static_cast<uint16_t>(input.code)) |
                 (static_cast<host::WPARAM>(static_cast<uint16_t>(input.position)) << 16),
             0);
        break;
    case front::ViewInput::Resize:
        post(host::WM_SIZE, 0, point);
        break;
    case front::ViewInput::FocusIn:
        post(host::WM_SETFOCUS, 0, 0);
        break;
    case front::ViewInput::FocusOut:
        post(host::WM_KILLFOCUS, 0, 0);
        break;
    case front::ViewInput::Held:
        return; // the session window's text has no use for a button held still
    }
    inputCame = true;
}

WindowModel* g_model = nullptr;
front::WindowFrontEnd* g_frontEnd = nullptr;
bool g_windowsOpen = false;
// The session window's drawing surface while the windows are open.
std::optional<host::front::CanvasSurface> g_sessionSurface;

// The session view draws on the session window from now on.
void attachSessionSurface() {
    CmSessionView* view = mGetSessionView();
    front::Canvas* canvas = g_frontEnd->sessionCanvas();
    if (view == nullptr || canvas == nullptr)
        return;
    g_sessionSurface.emplace(*canvas);
    view->mAttachSurface(&*g_sessionSurface);
}

void detachSessionSurface() {
    if (!g_sessionSurface)
        return;
    CmSessionView* view = mGetSessionView();
    if (view != nullptr && view->surface() == &*g_sessionSurface)
        view->mAttachSurface(nullptr);
    g_sessionSurface.reset();
}

// The clipboard's text as last exchanged with the system clipboard, by which either side's
// change is seen: what the program copied goes to the system clipboard when the windows next
// wait, and text another program copied replaces the program's clipboard when input comes.
struct ClipboardSync {
    std::string local;  // Windows-1252
    std::string system; // UTF-8
    // A copied graph goes to the system clipboard in every desktop type it is rendered in; its
    // native block is how either side's new graph is told from the one last exchanged.
    std::string graph;
    // Graph objects copied in edit mode go in their own desktop type, with the text of a copied
    // text object beside them; their block tells either side's new copy from the last exchanged.
    std::string objects;
    uint32_t changes = 0;      // the front end's count of the system clipboard's changes, last seen
    uint32_t localChanges = 0; // the program's clipboard's count of changes, last looked at
};
ClipboardSync g_clipboard;

// The program's clipboard text as other programs on this desktop take text: UTF-8, each line
// ended by a line feed alone (the program's lines end with a carriage return and a line feed).
std::string systemClipboardText(const std::string& local) {
    const std::string text = utf8(local);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

void offerClipboard() {
    // A graph copied since the last look (the same graph copied again is offered again).
    const uint32_t localChanges = host::clipboard::changes();
    const bool changed = localChanges != g_clipboard.localChanges;
    if (!changed && host::clipboard::hasData(host::clipboard::registerFormat(mGraphGetClipFmtUserName())))
        return;
    g_clipboard.localChanges = localChanges;
    if (std::vector<std::pair<std::string, std::string>> typed = mGraphClipboardMimeData(); !typed.empty()) {
        g_clipboard.graph = typed.front().second;
        // Text copied next is offered even when it is the text offered before the graph.
        g_clipboard.local.clear();
        g_clipboard.system.clear();
        g_frontEnd->setClipboardData(typed);
        return;
    }
    std::string local;
    const bool hasText = host::clipboard::getData(host::clipboard::CF_TEXT, local);
    if (std::string objects; changed && host::clipboard::getData(ged::mGEClipboardFormat(), objects)) {
        g_clipboard.local = hasText ? local : std::string();
        g_clipboard.system = hasText ? systemClipboardText(local) : std::string();
        std::vector<std::pair<std::string, std::string>> typed{{ged::kGraphObjectsMimeType, objects}};
        if (hasText)
            typed.emplace_back("text/plain", g_clipboard.system);
        g_clipboard.objects = std::move(objects);
        g_clipboard.graph.clear();
        g_frontEnd->setClipboardData(typed);
        return;
    }
    if (!hasText || local == g_clipboard.local)
        return;
    g_clipboard.local = local;
    g_clipboard.system = systemClipboardText(local);
    std::string link;
    if (mGetLinkFormat() != 0 && host::clipboard::getData(mGetLinkFormat(), link))
        g_frontEnd->setClipboardTextAndLink(g_clipboard.system, link);
    else
        g_frontEnd->setClipboardText(g_clipboard.system);
}

// The text another program put on the system clipboard as the program's clipboard holds text:
// in the program's character set, each line ended by a carriage return and a line feed (the
// system's line feed alone is such a line end; a carriage return already before it is kept).
std::string programClipboardText(const std::string& system) {
    const std::string text = host::utf8ToCp1252(system).value_or(std::string());
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

// Graph objects another program copied become the program's clipboard objects (with the text
// copied beside them), which Paste in a graph's edit mode makes; a block that does not read whole
// and sound is left alone.
bool takeClipboardObjects() {
    std::string block;
    if (!g_frontEnd->clipboardData(ged::kGraphObjectsMimeType, block) || block == g_clipboard.objects)
        return false;
    // (a bound far past any copied selection, a plot's data points among it)
    constexpr std::size_t kLargestObjectsBlock = std::size_t{64} << 20;
    if (block.size() > kLargestObjectsBlock || !ged::mGEClipBlockIsSound(block))
        return false;
    std::string system;
    g_frontEnd->clipboardText(system);
    host::clipboard::empty();
    host::clipboard::setData(ged::mGEClipboardFormat(), block);
    g_clipboard.local = programClipboardText(system);
    if (!g_clipboard.local.empty())
        host::clipboard::setData(host::clipboard::CF_TEXT, g_clipboard.local);
    g_clipboard.system = std::move(system);
    g_clipboard.objects = std::move(block);
    g_clipboard.graph.clear();
    g_clipboard.localChanges = host::clipboard::changes();
    return true;
}

// A graph another program copied (the graph editor, another session) becomes the program's
// clipboard graph, which Paste Graph opens as an editable graph window.
void takeClipboardGraph() {
    const uint32_t changes = g_frontEnd->clipboardChanges();
    if (changes == g_clipboard.changes)
        return;
    g_clipboard.changes = changes;
    if (takeClipboardObjects())
        return;
    std::string block;
    if (!g_frontEnd->clipboardData(kGraphMimeType, block) || block == g_clipboard.graph)
        return;
    std::string png;
    g_frontEnd->clipboardData("image/png", png);
    if (mTakeGraphMimeData(block, png)) {
        // What the program now holds came from the system clipboard: nothing to offer back.
        g_clipboard.localChanges = host::clipboard::changes();
        g_clipboard.graph = std::move(block);
        g_clipboard.local.clear();
        g_clipboard.system.clear();
    }
}

void takeClipboard() {
    takeClipboardGraph();
    std::string system;
    if (!g_frontEnd->clipboardText(system) || system == g_clipboard.system)
        return;
    // The program's own copy (the data window puts its cells there too, with their link): keep
    // what the program holds beside the text; the next wait offers both to other programs.
    if (std::string local;
        host::clipboard::getData(host::clipboard::CF_TEXT, local) && systemClipboardText(local) == system)
        return;
    g_clipboard.system = system;
    g_clipboard.local = programClipboardText(system);
    host::clipboard::empty();
    host::clipboard::setData(host::clipboard::CF_TEXT, g_clipboard.local);
    // A link another program copied with its text (Paste Link and the link dialogs read it).
    if (std::string link; g_frontEnd->clipboardLink(link))
        host::clipboard::setData(mGetLinkFormat() != 0 ? mGetLinkFormat() : mRegisterLinkFormat(),
                                 std::move(link));
}

// Files dropped on the main window open as dropped files do (the main frame's WM_DROPFILES); a
// graph dropped in the program's own type opens in a new graph window when it is a whole native
// graph block holding a graph file.
void openDropped() {
    if (std::vector<std::string> files = std::move(g_model->droppedFiles); !files.empty()) {
        g_model->droppedFiles.clear();
        CmDroppedFiles list{std::move(files)};
        if (CMainFrame* frame = mGetMainFrame())
            host::sendMessage(frame->window(), host::WM_DROPFILES, reinterpret_cast<host::WPARAM>(&list), 0);
    }
    std::vector<std::string> graphs = std::move(g_model->droppedGraphs);
    g_model->droppedGraphs.clear();
    for (const std::string& block : graphs) {
        NativeGraphBlock parts;
        if (mParseNativeGraphBlock(block, parts) &&
            parts.file.substr(0, 7).find(";; HMF") != std::string_view::npos)
            mGraphCreateFromClipFmt(block, false);
    }
}

// The graph editor shows no session window: the errors its commands wrote there since the last
// look (a graph file that could not be opened) are shown in a message box instead.
void showEditorErrors() {
    CmSession& session = mSessionView();
    const INT4 count = session.lineCount();
    if (g_model->editorLinesSeen > count)
        g_model->editorLinesSeen = 0;
    std::string text;
    for (INT4 line = g_model->editorLinesSeen; line < count; ++line) {
        const std::string& shown = session.line(line).text;
        constexpr std::string_view kError = "* ERROR *";
        if (shown.compare(0, kError.size(), kError) != 0)
            continue;
        const std::size_t start = shown.find_first_not_of(' ', kError.size());
        if (start == std::string::npos)
            continue;
        if (!text.empty())
            text += '\n';
        text += shown.substr(start);
    }
    g_model->editorLinesSeen = count;
    if (!text.empty())
        host::showMessageBox(host::mainWindow(), text, "Kestrix Graph Editor",
                             host::MB_OK | host::MB_ICONEXCLAMATION);
}

// The input source of the windows: shows the model's state, then processes the window system's
// events until the user typed a line, chose a command or closed the main window.
bool waitForWindowInput() {
    if (!g_windowsOpen) {
        g_windowsOpen = g_frontEnd->open(*g_model);
        if (!g_windowsOpen) {
            mPostCloseRequest();
            return false;
        }
        attachSessionSurface();
        // The session starts in the window a saved window layout named, else in the session
        // window, the one the user types in first: the model's active frame, with its Editor
        // menu. The data window and the project manager are brought forward as their toolbar
        // buttons bring them.
        // The graph editor's first window is its newest graph's.
        if (g_model->graphEditor && g_model->frameAccess != nullptr && !mGraphWindows().empty()) {
            g_model->frameAccess->windowActivated(front::FrameModelAccess::kActivatedGraph,
                                                  static_cast<uint32_t>(mGraphWindows().back().number));
        } else if (const int start = g_model->graphEditor ? kViewSession : mStartupActiveView();
                   start != kViewSession && host::mainWindow() != 0) {
            host::sendMessage(host::mainWindow(), host::WM_COMMAND,
                              start == kViewWorksheet ? kShowDataWindowCommand : kShowProjectManagerCommand,
                              0);
        } else {
            mActivateModelFrame(kViewSession);
        }
        mResetMenuBar();
        // The frame may have been the active one before the session ran: the main toolbar is laid
        // out for it now.
        mUpdateToolbar(-1);
        // The real main window shows: so does the model's, for what asks whether it is visible.
        if (host::mainWindow() != 0)
            host::showWindow(host::mainWindow(), true);
    }
    if (g_model->graphEditor)
        showEditorErrors();
    // What was dropped while a command ran opens now.
    if (!g_model->droppedFiles.empty() || !g_model->droppedGraphs.empty()) {
        openDropped();
        return true;
    }
    // The automatic formats of the columns the last command changed follow their values before
    // the data windows show them.
    mRefreshChangedColumns(false, 0);
    // A design a command stored in a worksheet gets its Design item in the project manager.
    mProjManRecheckDesigns();
    // The session's text as the last command left it, and the caret at the prompt.
    if (CmSessionView* view = mGetSessionView(); view != nullptr && view->surface() != nullptr) {
        view->mRepaintNow();
        mSessionView().mUpdateCaret();
    }
    offerClipboard();
    g_frontEnd->refresh();
    g_model->inputCame = false;
    // Other programs' transactions on the session bus are looked at between the windows' turns.
    bool busWork = false;
    const bool timerDue = mPumpWindows(*g_frontEnd, [&busWork] {
        busWork = !g_model->closing && mDDEWindowWaitWoken();
        return g_model->inputCame || g_model->closing || busWork;
    });
    if (busWork && !g_model->inputCame) {
        host::postMessage(0, 0, 0, 0);
        return true;
    }
    if (g_model->inputCame || timerDue) {
        takeClipboard();
        openDropped();
        return true;
    }
    // Closing the main window ends the session as the end of the console's input does.
    mPostCloseRequest();
    return false;
}

// Messages the yield loop hands on while a command computes: the session window's own (keys become
// type-ahead there, Ctrl+C the break; the view scrolls, selects and draws), the Cancel command and
// the idle wake. The rest (menu and toolbar commands, other windows' input, closing) waits, in
// order, until the command is over: a command chosen meanwhile must not run inside the one
// running, nor a window change the worksheet it works on.
bool takenDuringCommand(const host::Message& message) {
    constexpr uint32_t kCancelCommand = 40602;
    if (message.message == host::WM_COMMAND)
        return (message.wParam & 0xFFFF) == kCancelCommand;
    if (message.window == 0)
        return message.message == 0;
    const CmSessionView* view = mGetSessionView();
    return view != nullptr && message.window == view->window() && message.message != host::WM_CONTEXTMENU;
}

// The yield loop's pump while the windows are open and the engine works (a command, or the
// statements of an exec file): the window system's events (the windows repaint, and what the user
// does becomes the model's messages), then the messages taken now.
void pumpDuringCommand() {
    if (g_frontEnd == nullptr || !g_windowsOpen || g_model == nullptr || g_model->closing ||
        mWaitingForInput())
        return;
    if (CmSessionView* view = mGetSessionView(); view != nullptr && view->surface() != nullptr)
        view->mRepaintNow();
    g_frontEnd->refresh();
    g_frontEnd->pumpWhileBusy();
    std::vector<host::Message> waiting;
    host::Message message;
    // The posted messages only: the timers (after them) stay due for the next wait.
    while (host::peekMessage(message, false) && message.message != host::WM_TIMER) {
        host::peekMessage(message, true);
        if (message.message == host::WM_QUIT || !takenDuringCommand(message))
            waiting.push_back(message);
        else
            host::dispatchMessage(message);
    }
    for (const host::Message& kept : waiting) {
        if (kept.message == host::WM_QUIT)
            host::postQuitMessage(static_cast<int>(kept.wParam));
        else
            host::postMessage(kept.window, kept.message, kept.wParam, kept.lParam);
    }
}

int answerBoxInWindow(const host::MessageBoxRequest& box) {
    const int answer = g_frontEnd->messageBox({utf8(box.text), utf8(box.caption), box.type});
    return answer != 0 ? answer : host::defaultAnswer(box.type);
}

void answerDialog(host::WindowId dialog) {
    if (!g_frontEnd->runDialog(dialog, g_model->dialogSpec(dialog)) && host::isWindow(dialog) &&
        !host::isDialogEnded(dialog))
        host::endDialog(dialog, host::IDCANCEL);
}

// The font dialog answered by the window system's own.
std::optional<host::gdi::FontDialogChoice> answerFontDialog(const host::gdi::FontDialogRequest& request) {
    const front::FontRequest shown{request.face,   request.pointTenths, request.bold,
                                   request.italic, request.underline,   request.fixedPitchOnly};
    front::FontChoice choice;
    if (!g_frontEnd->fontDialog(shown, choice))
        return std::nullopt;
    return host::gdi::FontDialogChoice{choice.face, choice.pointTenths, choice.bold ? 700 : 400,
                                       choice.italic, choice.underline};
}

// The colour dialog answered by the window system's own.
std::optional<host::gdi::Colour> answerColorDialog(host::gdi::ColorDialogRequest& request) {
    std::array<uint32_t, 16> custom{};
    if (request.custom != nullptr)
        custom = *request.custom;
    uint32_t chosen = 0;
    const bool ok = g_frontEnd->colorDialog(request.initial, custom, chosen);
    if (request.custom != nullptr)
        *request.custom = custom;
    if (!ok)
        return std::nullopt;
    return chosen;
}

// The attribute palette's menus are owned by the palette or by the current graph's view, and a
// dialog control's menus by the control, which take their commands themselves: the frame's update handlers
// know nothing of them.
bool answersItsOwnMenu(host::WindowId owner) {
    if (owner == 0 || owner == host::mainWindow())
        return false;
    // A control of a dialog (a table's keyword menu) greys its own entries and takes its choice.
    if (const host::WindowId parent = host::parentWindow(owner);
        parent != 0 && host::windowKind(parent) == host::WindowKind::Dialog)
        return true;
    if (const CmAttPalette* palette = CmGraphDoc::mGetAttPalette();
        palette != nullptr && owner == palette->mGetWindow())
        return true;
    const CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
    return doc != nullptr && (owner == doc->mGetViewWindow() || owner == doc->mGetFrameWindow());
}

} // namespace

// A context menu is shown by the front end; the entries' states come from the update handlers.
uint32_t answerPopupMenu(const host::PopupMenuRequest& request) {
    if (g_frontEnd == nullptr)
        return 0;
    std::vector<front::MenuEntry> entries = frontMenuEntries(request.menu);
    if (answersItsOwnMenu(request.owner))
        for (front::MenuEntry& entry : entries)
            entry.fixedState = true;
    return g_frontEnd->popupMenu(entries, request.x, request.y);
}

namespace {
// The open list of a table's drop-down cell, shown by the windows over the dialog.
bool openTableList(const host::DropListRequest& request) {
    if (g_frontEnd == nullptr || g_model == nullptr || !host::isWindow(request.owner))
        return false;
    std::vector<std::string> items;
    for (const std::string& item : request.items)
        items.push_back(host::cp1252ToUtf8(item));
    const std::array<int32_t, 4> cell = {request.cell.left, request.cell.top, request.cell.right,
                                         request.cell.bottom};
    return g_frontEnd->openDialogTableList(static_cast<uint32_t>(host::parentWindow(request.owner)),
                                           host::controlId(request.owner), cell, items, request.selection);
}
} // namespace

std::vector<uint32_t> mShownToolWindows() {
    std::vector<uint32_t> shown;
    const host::WindowId tools =
        CmGraphDoc::mGetToolPalette() ? CmGraphDoc::mGetToolPalette()->mGetWindow() : 0;
    const host::WindowId attributes =
        CmGraphDoc::mGetAttPalette() ? CmGraphDoc::mGetAttPalette()->mGetWindow() : 0;
    for (const host::WindowId palette : {tools, attributes})
        if (palette != 0 && host::isWindow(palette) && host::isWindowShown(palette))
            shown.push_back(static_cast<uint32_t>(palette));
    return shown;
}

std::vector<uint32_t> mShownModelessDialogs() {
    const std::vector<uint32_t> tools = mShownToolWindows();
    std::vector<uint32_t> shown;
    for (const host::WindowId dialog : host::modelessDialogs()) {
        // Top-level dialogs only: one placed inside another window is part of that window.
        if (host::parentWindow(dialog) != 0 || !host::isWindowShown(dialog) || host::isDialogEnded(dialog))
            continue;
        if (std::find(tools.begin(), tools.end(), static_cast<uint32_t>(dialog)) != tools.end())
            continue;
        shown.push_back(static_cast<uint32_t>(dialog));
    }
    return shown;
}

namespace {
bool g_graphEditorWindows = false;
} // namespace

void mSetGraphEditorWindows(bool editor) {
    g_graphEditorWindows = editor;
    mSetGraphEditorProgram(editor);
}

int mRunWindowSession(const std::string& commandLine, front::WindowFrontEnd& frontEnd,
                      const CmProgramRun& program) {
    std::setlocale(LC_ALL, "C");
    WindowModel model;
    model.graphEditor = g_graphEditorWindows;
    g_model = &model;
    g_frontEnd = &frontEnd;
    g_windowsOpen = false;
    g_clipboard = {};
    host::setMessageBoxResponder(answerBoxInWindow);
    mSetWorkQuestionsAnswered(true);
    host::setDialogResponder(answerDialog);
    host::setPopupMenuResponder(answerPopupMenu);
    host::setDropListOpener(openTableList);
    host::gdi::setFontDialogResponder(answerFontDialog);
    host::gdi::setColorDialogResponder(answerColorDialog);
    mSetWindowFileDialogs(&frontEnd);
    model.frameAccess = mOpenWindowFrames(frontEnd, [] { g_model->inputCame = true; });
    // Windows are centred and kept within the screen the windows really have.
    int32_t screenWidth = 0, screenHeight = 0;
    if (frontEnd.screenSize(screenWidth, screenHeight))
        host::setScreenSize(screenWidth, screenHeight);
    // The session is set up as the console's is; its final lines go to the session window.
    mAttachConsoleOutput(stdout, ConsoleInput::Pipe);
    // The session window shows the lines; nothing is written to standard output. Its commands
    // may be disabled there (Editor > Enable Commands, the Session preference): the menus and
    // dialogs still run commands, their failures then shown in the error box.
    mSessionView().onLineEnded = nullptr;
    mSessionView().mKeepCommandsEnabled(false);
    host::setInputSource(waitForWindowInput);
    mSetMessagePump(pumpDuringCommand);
    // Each graph gets its window's frame in the main frame while the windows are shown.
    mSetGraphFramesWanted(true);
    const bool started = program.start(commandLine);
    mSessionView().mFlushPendingOutput();
    host::setInputSource(nullptr);
    mSetMessagePump(nullptr);
    detachSessionSurface();
    if (g_sessionKeys != 0) {
        host::destroyAcceleratorTable(g_sessionKeys);
        g_sessionKeys = 0;
    }
    frontEnd.close();
    program.finish();
    mSetGraphFramesWanted(false);
    mCloseWindowFrames();
    mSetWindowFileDialogs(nullptr);
    host::gdi::setFontDialogResponder(nullptr);
    host::gdi::setColorDialogResponder(nullptr);
    host::setPopupMenuResponder(nullptr);
    host::setDropListOpener(nullptr);
    host::setDialogResponder(nullptr);
    host::setMessageBoxResponder(nullptr);
    mSetWorkQuestionsAnswered(false);
    g_frontEnd = nullptr;
    g_model = nullptr;
    return started ? 0 : 1;
}

void mRepaintWindows() {
    if (g_frontEnd == nullptr || !g_windowsOpen || g_model == nullptr || g_model->closing)
        return;
    static std::chrono::steady_clock::time_point last;
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(100))
        return;
    last = now;
    if (CmSessionView* view = mGetSessionView(); view != nullptr && view->surface() != nullptr)
        view->mRepaintNow();
    g_frontEnd->refresh();
    g_frontEnd->repaint();
}
