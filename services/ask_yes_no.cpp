#include "services/ask_yes_no.h"

#include "services/session_link.h"

#include <string>

void mAskYesNo(INT4& reply, const INT4& echo) {
    std::string line;
    SessionLink& link = mSessionLink();
    if (!link.readReplyLine(line)) {
        reply = -1;
        return;
    }
    if (echo == 1)
        link.appendPendingOutput(line, true);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
        reply = -1;
        return;
    }
    switch (line[first]) {
    case 'Y':
    case 'y':
        reply = 1;
        break;
    case 'N':
    case 'n':
        reply = 0;
        break;
    case '?':
    case 'H':
    case 'h':
        reply = -2;
        break;
    default:
        reply = -3;
    }
}

namespace {
bool g_workQuestionsAnswered = false;
} // namespace

void mSetWorkQuestionsAnswered(bool answered) {
    g_workQuestionsAnswered = answered;
}

bool mAreWorkQuestionsAnswered() {
    return g_workQuestionsAnswered;
}
