#include "app/session/leave_question.h"

#include "app/graph_windows/graph_editor_frame.h"
#include "app/windows/application_object.h"
#include "app/windows/main_frame.h"
#include "files/dialogs/file_menu.h"
#include "graphdoc/graph_window_list.h"
#include "host/win/window.h"

#include <cstring>

namespace {
bool g_exitConfirmed = false;

// A person at the program's windows, with the main window shown. A print request (/P) keeps the
// main window hidden and closes the program once the file is printed: nobody started that
// closing, so nothing is asked and nothing is saved.
bool someoneAnswers() {
    if (!mAreWorkQuestionsAnswered())
        return false;
    const CMainFrame* frame = mGetMainFrame();
    return frame == nullptr || host::isWindowShown(frame->window());
}
} // namespace

bool mConfirmExit() {
    // The graph editor keeps no project: its graphs with unsaved changes are offered for saving.
    if (mIsGraphEditorProgram()) {
        if (someoneAnswers() && !ged::mOKToCloseAllGraphs(false))
            return false;
        g_exitConfirmed = true;
        return true;
    }
    if (someoneAnswers() && !mAskSaveProjectBeforeClosing())
        return false;
    g_exitConfirmed = true;
    return true;
}

bool mConfirmGivingUpSession(const char* title) {
    const bool leaving = title != nullptr && std::strcmp(title, "STOP") == 0;
    if (leaving && g_exitConfirmed) {
        g_exitConfirmed = false;
        return true;
    }
    // Where nobody answers, leaving goes on unasked; a restart, which empties the worksheets,
    // goes on too, the session noting the save question it did not ask.
    if (!someoneAnswers())
        return leaving || mAskSaveProjectBeforeClosing(true);
    if (!mAskSaveProjectBeforeClosing())
        return false;
    return leaving || ged::mOKToCloseAllGraphs(false);
}

void mForgetExitConfirmation() {
    g_exitConfirmed = false;
}
