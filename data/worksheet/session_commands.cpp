#include "data/worksheet/session_commands.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"
#include "worksheet/engine_words.h"
#include "worksheet/var_storage.h"

namespace {

constexpr INT4 kMostQuestions = 5;
enum : INT4 { REPLY_EMPTY = -1, REPLY_NO = 0, REPLY_YES = 1 };

bool isVariableKind(INT4 kind) {
    return kind == ARG_CONSTANT || kind == ARG_COLUMN || kind == ARG_MATRIX;
}

} // namespace

INT4 mExecEraseVariables(CellStore&) {
    const INT4 n = mGetArgCount();
    if (n == 0) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= n; ++i)
        if (!isVariableKind(mGetArgKind(i))) {
            mPutErrorLine(mStringText(MSG_ILLEGAL_ARGUMENT_UNSTORED_CONSTANT_USE));
            mQueueMessage(0, ERROR_MSG);
            return 0;
        }
    for (INT4 i = 1; i <= n; ++i) {
        const INT4 kind = mGetArgKind(i), number = mGetArgId(i);
        mDropVariable(kind, number);
        mNoteVarChanged(kind, number);
    }
    return 0;
}

INT4 mExecYesNoQuestion() {
    if (mGetArgCount() != 1 || mGetArgKind(1) != ARG_CONSTANT) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        mQueueMessage(0, ERROR_MSG);
        return 0;
    }
    if (mCheckKeyboardInput() == 0) {
        mQueueMessage(0, ERROR_MSG);
        return 0;
    }
    INT4 reply = REPLY_NO;
    if (!mAreTypedQuestionsAnswered()) {
        // Nobody to answer: the answer is an empty reply's, Yes, and no input line is read.
        mNoteUnaskedQuestion("YESNO K" + std::to_string(mGetArgId(1)), "Yes", true);
        reply = REPLY_YES;
    }
    for (INT4 asked = 1; asked <= kMostQuestions && mAreTypedQuestionsAnswered(); ++asked) {
        mAskYesNo(reply, 0);
        if (reply == REPLY_EMPTY || reply == REPLY_NO || reply == REPLY_YES)
            break;
        if (asked == kMostQuestions) {
            reply = REPLY_NO;
            break;
        }
        mLinePutText("Please answer Yes or No");
        mLineEndAsError();
    }
    const double answer = reply == REPLY_NO ? 0.0 : 1.0;
    mSetConstantByRef(mGetArgId(1), answer);
    return 0;
}

INT4 mExecReservedCommand() {
    return 0;
}

INT4 mExecNotImplemented() {
    mPutErrorLine(mStringText(MSG_NOT_YET_IMPLEMENTED));
    const INT4 n = mGetArgCount();
    if (n != 2)
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
    else if (mGetArgKind(2) != ARG_CONSTANT)
        mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
    return 0;
}
