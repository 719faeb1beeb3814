#include "app/leave_question.h"

#include "files/dialogs/file_menu.h"
#include "graphdoc/graph_window_list.h"

#include <cstring>

namespace {
bool g_exitConfirmed = false;
} // namespace

bool mConfirmExit() {
    if (mAreWorkQuestionsAnswered() && !mAskSaveProjectBeforeClosing())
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
    if (!mAreWorkQuestionsAnswered())
        return true;
    if (!mAskSaveProjectBeforeClosing())
        return false;
    return leaving || ged::mOKToCloseAllGraphs(false);
}

void mForgetExitConfirmation() {
    g_exitConfirmed = false;
}
