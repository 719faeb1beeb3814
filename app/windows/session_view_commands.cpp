// The session view's commands as the application routes them: the Edit and Editor menus (the
// session text answers them), the search dialogs, and the section commands of the context menu
// (append a section to the report, bring its graph to the front, Lucidora).
#include "app/windows/application_object.h"
#include "app/windows/context_help.h"
#include "app/windows/lucidora.h"
#include "app/windows/menus.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/session_search_dialogs.h"
#include "app/windows/session_view.h"
#include "app/windows/window_frames.h"
#include "files/projman/report_doc.h"
#include "graphdoc/graph_doc.h"
#include "host/gdi/surface.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

using namespace host;
using host::app::CmdCode;
using host::app::CommandUI;

namespace {

enum : UINT4 {
    ID_APPEND_SECTION = 40665,
    ID_GRAPH_TO_FRONT = 40558,
    ID_LUCIDORA = 57669,
    ID_LUCIDORA_KEY = 40638,
    ID_FIND = 46120,
    ID_REPLACE = 46125,
    ID_FIND_NEXT = 46073,
};

bool isSectionCommand(UINT4 id) {
    return id == ID_APPEND_SECTION || id == ID_GRAPH_TO_FRONT || id == ID_LUCIDORA || id == ID_LUCIDORA_KEY;
}

// The caret commands that the view's accelerator table binds to keys.
bool isCursorCommand(UINT4 id) {
    return (id >= 46000 && id <= 46006) || (id >= 46009 && id <= 46013) || id == 46020 || id == 46021 ||
           id == 46039 || id == 46063 || id == 46064 || id == 46082 || id == 46100 || id == 46105;
}

const CmSessionSection* sectionAtCaret() {
    const CmSession& s = mSessionView();
    return s.mFindSectionAbove(s.currentLine());
}

void updateSectionCommand(UINT4 id, CommandUI& ui) {
    const CmSession& s = mSessionView();
    const CmSessionSection* section = sectionAtCaret();
    switch (id) {
    case ID_APPEND_SECTION:
        ui.enable(s.selection().mode == SELECT_NONE);
        return;
    case ID_GRAPH_TO_FRONT:
        if (section && section->graph && !section->graphDoc) {
            ui.setText("Graph Has Been Closed");
            ui.enable(false);
        } else {
            ui.enable(section && section->graph && section->graphDoc);
        }
        return;
    default:
        ui.enable(section && section->kind != 0);
        return;
    }
}

void doSectionCommand(UINT4 id) {
    CmSession& s = mSessionView();
    if (id == ID_APPEND_SECTION) {
        INT4 line = s.currentLine() >= 0 ? s.currentLine() : s.lineCount() - 1;
        while (line > 0 && !s.mSectionAt(line) && !(s.line(line).attribute & LINE_TITLE))
            --line;
        mGetReportDoc().mAppendSection(line, s.mSectionEnd(line));
        return;
    }
    const CmSessionSection* section = sectionAtCaret();
    if (!section)
        return;
    if (id == ID_GRAPH_TO_FRONT) {
        CmGraphDoc* graph = section->graphDoc;
        const WindowId frame = CmGraphDoc::mIsOpen(graph) ? graph->mGetFrameWindow() : 0;
        if (!isWindow(frame))
            return;
        if (showState(frame) == ShowState::Minimized)
            setShowState(frame, ShowState::Normal); // restored without being activated first
        sendMessage(parentWindow(frame), WM_MDIACTIVATE, frame, 0);
        mRequestFrameToFront(frame);
        return;
    }
    if (section->kind != 0)
        mShowLucidoraTopic(section->kind);
}

void beepNow(gdi::Surface* surface) {
    if (surface)
        surface->beep(MB_ICONINFORMATION);
    else
        messageBeep(MB_ICONINFORMATION);
}

// The dialog help title of a command that opens a common dialog, or null.
const char* dialogHelpTitle(uint32_t id) {
    switch (id) {
    case 41015:
        return "Save Window As";
    case 41020:
        return "Print Window";
    case 46130:
    case 46135:
    case 46140:
        return "Font Selection";
    default:
        return nullptr;
    }
}

void setItemText(CommandUI& ui, std::string text) {
    if (text.empty())
        return;
    mProcessMenuItemText(text);
    ui.setText(text);
}

} // namespace

bool CmSessionView::onCmdMsg(uint32_t id, CmdCode code, CommandUI* ui) {
    CmSession& s = mSessionView();
    CmSession::CommandState state;
    const bool search = id == ID_FIND || id == ID_REPLACE;
    const bool cursor = isCursorCommand(id);
    const bool ours = search || cursor || isSectionCommand(id) || s.mUpdateCommand(id, state);
    if (!ours)
        return View::onCmdMsg(id, code, ui);
    switch (code) {
    case CmdCode::Probe:
        return true;
    case CmdCode::Update:
        if (!ui)
            return true;
        if (isSectionCommand(id)) {
            updateSectionCommand(id, *ui);
        } else if (search) {
            ui->enable(!mIsSessionSearchDialogOpen());
        } else if (cursor) {
            ui->enable(true);
        } else {
            ui->enable(state.enabled && (id != ID_FIND_NEXT || !mIsSessionSearchDialogOpen()));
            if (id == 46110 || id == 46115)
                ui->setCheck(state.checked ? 1 : 0);
            setItemText(*ui, state.text);
            // The Undo button's tooltip follows the Edit menu's Undo entry.
            if (id == 57643)
                mSetCommandPromptText(CmString(state.enabled ? 5911 : 5909).str(),
                                      state.enabled ? 5911 : 5909);
        }
        return true;
    case CmdCode::Command: {
        const bool queuedBefore = mHasQueuedMessages() != 0;
        if (id == ID_FIND)
            mOpenSessionFindDialog();
        else if (id == ID_REPLACE)
            mOpenSessionReplaceDialog();
        else if (isSectionCommand(id))
            doSectionCommand(id);
        else if (id == 57637 && !(mGetApplication() && mGetApplication()->m_bSessionRunning))
            beepNow(m_surface); // nothing is pasted before the application runs
        else if (cursor)
            s.mCursorCommand(static_cast<INT4>(id), isKeyDown(VK_SHIFT));
        else {
            // The common dialogs these commands open answer their Help button with the topic
            // of their title while they are up.
            const char* helpTitle = dialogHelpTitle(id);
            if (helpTitle != nullptr)
                SetDialogHelp(helpTitle);
            s.mDoCommand(id);
            if (helpTitle != nullptr)
                ClearDialogHelp();
        }
        showEditMessages(queuedBefore);
        afterAction();
        return true;
    }
    }
    return false;
}
