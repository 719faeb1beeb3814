#include "services/ask_yes_no.h"

#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/session_link.h"

#include <set>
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
bool g_inputHoldsReplies = false;
bool g_typedQuestionsAnswered = true;

std::set<std::string>& notedQuestions() {
    static std::set<std::string> noted;
    return noted;
}
} // namespace

void mSetWorkQuestionsAnswered(bool answered) {
    g_workQuestionsAnswered = answered;
}

bool mAreWorkQuestionsAnswered() {
    return g_workQuestionsAnswered;
}

void mSetInputHoldsReplies(bool holds) {
    g_inputHoldsReplies = holds;
}

bool mInputHoldsReplies() {
    return g_inputHoldsReplies;
}

void mSetTypedQuestionsAnswered(bool answered) {
    g_typedQuestionsAnswered = answered;
}

bool mAreTypedQuestionsAnswered() {
    return g_typedQuestionsAnswered;
}

void mNoteUnaskedQuestion(std::string_view question, std::string_view answer, bool atOnce) {
    if (!notedQuestions().emplace(question).second)
        return;
    if (atOnce)
        mWriteMessageArgs(g_MessageCollector, MSG_QUESTION_NOT_ASKED, MSG_TO_SESSION, NOTE_MSG,
                          {question, answer});
    else
        mQueueMessageArgsUnique(g_MessageCollector, MSG_QUESTION_NOT_ASKED, MSG_TO_SESSION, NOTE_MSG,
                                {question, answer});
}

void mForgetUnaskedQuestions() {
    notedQuestions().clear();
}
