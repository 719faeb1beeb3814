#include "app/graph_windows/graph_editor_frame.h"

#include "app/windows/menu_source.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/program_frame.h"
#include "base/cmstring.h"
#include "base/resource_text.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_file_dialogs.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "host/clipboard/clipboard.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "menus/graph_editor_menu_source.h"
#include "messages/message_ids.h"

#include <optional>

using host::Accel;
using host::FALT;
using host::FCONTROL;
using host::FSHIFT;
using host::app::CmdCode;
using host::app::CommandUI;

namespace {

bool g_editor = false;

// Command ids of the editor's frame.
enum : uint32_t {
    kOpen = 40140,
    kStandardOpen = 57601,
    kExit = 40145,
    kSaveCopyAs = 41015,
    kStandardSaveAs = 57604,
    kPrint = 41020,
    kPaste = 57637,
    kViewMode = 48002,
    kSetGraphPlacement = 45060,
};

bool graphOpen() {
    return !CmGraphDoc::vcmGraphs.empty();
}

// The graph the frame's commands act on: the active graph window's.
CmGraphDoc* activeGraph() {
    CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
    return mIsGraphActive() && CmGraphDoc::mIsOpen(doc) ? doc : nullptr;
}

bool clipboardHoldsGraph() {
    return host::clipboard::hasData(host::clipboard::registerFormat(mGraphGetClipFmtUserName()));
}

// Open: a graph file chosen in the graph library's open dialog, in a new graph window.
void openGraphFile() {
    std::string path;
    if (mGetOpenGraphFileName(path, mStringText(STR_GE_OPEN_TITLE)) == 1 && !path.empty())
        mGraphEditorOpenFiles({path});
}

// Paste while no graph is being edited: the graph on the clipboard in a new graph window.
bool pastesGraph() {
    const CmGraphDoc* doc = activeGraph();
    return doc == nullptr || doc->mIsViewMode();
}

} // namespace

void mSetGraphEditorProgram(bool editor) {
    // The main frame (below the graph windows) takes the editor's menus, keys, toolbar and
    // commands through its program frame.
    static const CmProgramFrame editorFrame{&mLoadGraphEditorMenu, &mGraphEditorAcceleratorEntries,
                                            &mGraphEditorToolbar, &mGraphEditorCommand,
                                            &mGraphEditorOpenFiles};
    g_editor = editor;
    mProgramFrame() = editor ? &editorFrame : nullptr;
}

bool mIsGraphEditorProgram() {
    return g_editor;
}

bool mReadGraphEditorMenu(host::MenuTemplate& menu, std::string& error) {
    const MenuIncludes none = [](const std::string&) -> std::optional<host::MenuTemplate> {
        return std::nullopt;
    };
    return mReadMenuSource(kGraphEditorMenuSource, none, menu, error);
}

host::MenuHandle mLoadGraphEditorMenu() {
    host::MenuTemplate menu;
    std::string error;
    if (!mReadGraphEditorMenu(menu, error))
        return 0;
    return host::buildMenu(menu);
}

const std::vector<Accel>& mGraphEditorAcceleratorEntries() {
    static const std::vector<Accel> entries = {
        {FCONTROL, 'A', 57642},          {FCONTROL, 'C', 57634},
        {FCONTROL | FSHIFT, 'C', 57634}, {FCONTROL, host::VK_INSERT, 57634},
        {FCONTROL, 'O', kOpen},          {FCONTROL, 'P', kPrint},
        {FCONTROL, 'V', kPaste},         {FSHIFT, host::VK_INSERT, kPaste},
        {FCONTROL, 'Z', 57643},          {FALT, host::VK_BACK, 57643},
        {FCONTROL, 'X', 57635},          {FSHIFT, host::VK_DELETE, 57635},
        {0, host::VK_F3, 48020},
    };
    return entries;
}

const std::vector<UINT4>& mGraphEditorToolbar() {
    static const std::vector<UINT4> buttons = {kOpen, kSaveCopyAs, 0, kPrint, 0, 57635,     57634, kPaste,
                                               0,     57643,       0, 45055,  0, kViewMode, 48003};
    return buttons;
}

bool mGraphEditorCommand(uint32_t id, CmdCode code, CommandUI* ui) {
    const bool update = code == CmdCode::Update && ui != nullptr;
    const bool run = code == CmdCode::Command;
    switch (id) {
    case kOpen:
    case kStandardOpen:
        if (update)
            ui->enable(true);
        if (run)
            openGraphFile();
        return true;
    case kExit:
        // Exit is the program's (its unsaved graphs are offered for saving); its menu carries no
        // list of recent projects here.
        if (update) {
            ui->enable(true);
            return true;
        }
        return false;
    case kSaveCopyAs:
    case kStandardSaveAs:
    case kPrint:
        if (update) {
            ui->setText(mStringText(id == kPrint ? STR_GE_PRINT : STR_GE_SAVE_COPY_AS));
            ui->enable(activeGraph() != nullptr);
            return true;
        }
        if (activeGraph() == nullptr)
            return run; // nothing to save or print: the hidden session window never gets it
        if (id == kStandardSaveAs) {
            if (run)
                activeGraph()->mDoMenuCommand(kSaveCopyAs);
            return true;
        }
        return false;
    case kPaste:
        if (!pastesGraph())
            return false;
        if (update) {
            ui->setText(mStringText(STR_GE_PASTE_GRAPH));
            ui->enable(clipboardHoldsGraph());
        }
        if (run)
            mPasteGraphFromClipboard(false);
        return true;
    case 57634:
    case 57635:
    case 57642:
    case 57643:
    case 48702:
    case kSetGraphPlacement:
        // The Edit commands act on the active graph; without one they do nothing.
        if (activeGraph() != nullptr)
            return id == kSetGraphPlacement && update ? (ui->enable(true), true) : false;
        if (update)
            ui->enable(false);
        return true;
    case kViewMode:
        // With no graph open, View shows its mark (a graph opens in view mode) and is disabled.
        if (update && !graphOpen()) {
            ui->setRadio(true);
            ui->enable(false);
            return true;
        }
        return false;
    case 45010:
    case 45015:
    case 45020:
    case 45025:
    case 45030:
    case 45035:
        // The window commands arrange graph windows: only while one is open.
        if (update) {
            ui->enable(graphOpen());
            return true;
        }
        return !graphOpen();
    case 57600:
    case 57603:
    case 57607:
    case 57606:
    case 57616:
    case 57664:
    case 57602:
    case 57665:
        // The platform's standard file commands have no use in the editor.
        if (update)
            ui->enable(false);
        return true;
    default:
        return false;
    }
}

void mGraphEditorOpenFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (IsKestrixGraph(name)) {
            // The graph window is titled by its file, as the one named on the command line is.
            if (mOpenGraphFile(name, false) && !mGraphWindows().empty())
                mSetGraphWindowTitle(mGraphWindows().size() - 1, name);
            continue;
        }
        std::string message = mStringText(STR_GE_NOT_GRAPH_FILE);
        if (const std::size_t at = message.find("%1"); at != std::string::npos)
            message.replace(at, 2, name);
        host::showMessageBox(host::mainWindow(), message, mStringText(STR_GE_CAPTION),
                             host::MB_OK | host::MB_ICONEXCLAMATION);
    }
}
