#include "services/at_once_reports.h"

#include "host/win/msgbox.h"
#include "services/ask_yes_no.h"
#include "services/output_state.h"
#include "services/yield_loop.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kAtOnceBoxCaption = "KESTRIX";

// How many scopes are open, and the error messages their lines made, each as the text of one box.
int g_openScopes = 0;
std::vector<std::string> g_kept;

// The marks an error line or message starts with in the session, which a box does without.
constexpr std::string_view kMarks[] = {"* ERROR * ", "* WARNING * ", "* NOTE * ", "* NOTE  * ",
                                       "** NOTE ** "};

std::string_view withoutMark(std::string_view text) {
    for (std::string_view mark : kMarks)
        if (text.substr(0, mark.size()) == mark)
            return text.substr(mark.size());
    return text;
}

// A line that goes on with the message above it: blanks, then "* " ("        * ...").
bool continues(std::string_view text, std::string_view& rest) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == 0 || first == std::string_view::npos || text.substr(first, 2) != "* ")
        return false;
    rest = text.substr(first + 2);
    return true;
}

void showKept() {
    std::vector<std::string> boxes;
    boxes.swap(g_kept);
    for (const std::string& text : boxes)
        host::showMessageBox(host::activeWindow(), text, kAtOnceBoxCaption,
                             host::MB_OK | host::MB_ICONEXCLAMATION);
}

} // namespace

CmAtOnceReports::CmAtOnceReports() {
    // Where nobody answers the program's boxes (a script at the console) nothing is shown in one.
    if (mIsCommandRunning() || mInYieldLoop() || !mAreWorkQuestionsAnswered())
        return;
    active_ = true;
    mark_ = mMarkMessages();
    ++g_openScopes;
}

CmAtOnceReports::~CmAtOnceReports() {
    if (!active_)
        return;
    --g_openScopes;
    showKept();
    mShowMessagesQueuedSince(mark_);
}

bool mKeepAtOnceErrorLine(std::string_view text) {
    if (g_openScopes == 0 || g_OutputState.bForceLine == 0)
        return false;
    // The blank lines around an error belong to the session's layout, not to the message.
    if (text.find_first_not_of(' ') == std::string_view::npos)
        return true;
    std::string_view rest;
    if (!g_kept.empty() && continues(text, rest)) {
        g_kept.back() += ' ';
        g_kept.back() += rest;
    } else {
        g_kept.emplace_back(withoutMark(text));
    }
    return true;
}

void mResetAtOnceReports() {
    g_openScopes = 0;
    g_kept.clear();
}
