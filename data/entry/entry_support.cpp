#include "data/entry/entry_support.h"

#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "command/command_feed.h"
#include "command/statement_reader.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cctype>
#include <string>

bool mDataInputAtTerminal() {
    return mInputAtTerminal();
}

bool mDataInputInteractive() {
    return mInputAtInteractiveTerminal();
}

bool mDataReadAsFromFile() {
    return !mDataInputInteractive() && (!mDataInputAtTerminal() || mSessionPromptsForInput());
}

void mDataErrorLine(const std::string& text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

void mDataForcedLine(const std::string& text) {
    mLinePutText(text);
    mLineEndAsError();
}

std::string mCurrentLineText() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 last = std::clamp<INT4>(r.lastNonBlank, 0, static_cast<INT4>(sizeof r.lineBuffer));
    return std::string(r.lineBuffer, static_cast<std::size_t>(last));
}

char mCurrentLineEnd() {
    const std::string line = mCurrentLineText();
    return line.empty() ? ' ' : line.back();
}

bool mTakeQuotedFileName() {
    // The name may stand in single quotes, as the subcommand was always written, or in double
    // quotes like the file name argument of READ and SET: whichever quote comes first opens it.
    const std::string line = mCurrentLineText();
    const std::size_t open = line.find_first_of("'\"");
    const std::size_t close = open == std::string::npos ? open : line.find(line[open], open + 1);
    if (close == std::string::npos || close == open + 1) {
        mDataErrorLine(mStringText(MSG_FILE_NEEDS_A_FILE_NAME_IN_QUOTES));
        return false;
    }
    const std::string name = line.substr(open + 1, close - open - 1);
    if (name.size() > 260) {
        mQueueMessage(MSG_INVALID_FILE_NAME, ERROR_MSG);
        return false;
    }
    mSetFileNameText(name.data(), static_cast<INT4>(name.size()));
    return true;
}

FormatSource mFormatSourceFromLine() {
    FormatSource source;
    source.line = mCurrentLineText();
    source.interactiveTerminal =
        mDataInputInteractive() && g_OutputState.iOutputUnit == g_OutputState.iTerminalUnit;
    source.nextLine = [](std::string& line) {
        StatementState& s = g_StatementState;
        const INT4 saved = s.iReaderMode;
        s.iReaderMode = READ_CONTINUATION;
        mReadStatement();
        s.iReaderMode = saved;
        if (s.bEndOfInput > 0)
            return false;
        line = mCurrentLineText();
        return true;
    };
    return source;
}

bool mIsEndLine(const std::string& line) {
    const std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.size() - at < 3)
        return false;
    for (std::size_t k = 0; k < 3; ++k)
        if (std::toupper(static_cast<unsigned char>(line[at + k])) != "END"[k])
            return false;
    return line.size() == at + 3 || !std::isalnum(static_cast<unsigned char>(line[at + 3]));
}

bool mGoOnAfterRefusedSubcommand() {
    if (mDataInputInteractive()) {
        mClearMessages();
        return true;
    }
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    return false;
}

void mNoteDataDroppedAfterError(INT4 dataLinesBefore) {
    const StatementState& s = g_StatementState;
    INT4 dropped = mDataLinesRead() - dataLinesBefore;
    // The line that ended the data is no data line.
    if (dropped > 0 && s.bEndOfInput <= 0 && s.iStatementStatus > 0)
        --dropped;
    if (dropped <= 0)
        return;
    mLinePutText("* NOTE * " + std::to_string(dropped) +
                 " data lines after the error skipped; the values before it are kept.");
    mLineEnd();
}

SubcommandLines mReadDataSubcommands(const char* words, const INT4* codes, INT4 count, INT4 maxLines,
                                     const std::function<bool(INT4 keyword, INT4& last)>& take) {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = words,
        .codes = codes,
        .count = count,
        .maxLines = maxLines,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onRefused = [](const SubcommandLine&) { return mGoOnAfterRefusedSubcommand(); },
        .stopRequested = mIsCloseRequested,
        .onKeyword =
            [&take](SubcommandLine& line) {
                return take(line.keyword, line.last) ? SubcommandStep::Next : SubcommandStep::Stop;
            },
    });
    switch (end) {
    case SubcommandEnd::Finished:
        return SubcommandLines::Ended;
    case SubcommandEnd::Aborted:
        return SubcommandLines::Aborted;
    default:
        return SubcommandLines::Refused;
    }
}

namespace {

// The reply to the question about an open group: 1 yes, 0 no, -1 no answer. Only a line whose
// first word is Y, YES, N or NO (in any case) answers; anything else (a command typed after the
// data, an unclear word) is no answer and is given back to the command reader, unread.
INT4 readCloseGroupReply() {
    std::string line;
    if (!mSessionLink().readReplyLine(line))
        return -1;
    std::size_t first = line.find_first_not_of(" \t");
    std::string word;
    for (std::size_t i = first;
         i != std::string::npos && i < line.size() && std::isalpha(static_cast<unsigned char>(line[i])); ++i)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
    const bool wordEnds = first == std::string::npos || first + word.size() >= line.size() ||
                          line[first + word.size()] == ' ' || line[first + word.size()] == '\t';
    if (wordEnds && (word == "Y" || word == "YES"))
        return 1;
    if (wordEnds && (word == "N" || word == "NO"))
        return 0;
    if (first != std::string::npos)
        mGiveBackLine(line);
    return -1;
}

} // namespace

bool mAskToCloseOpenGroup() {
    mDataForcedLine("          All data after the last open parenthesis will be deleted");
    mDataForcedLine("          unless you want a closing parenthesis inserted at the end.");
    if (!mAreTypedQuestionsAnswered()) {
        // Nobody to answer: No, and the next line stays a command.
        mNoteUnaskedQuestion("Insert closing parenthesis (Yes/No)?", "No", true);
        return false;
    }
    mLinePutText("Insert closing parenthesis (Yes/No)?");
    mLineEnd();
    // One line at most: a line that does not answer counts as no and stays to be run.
    return readCloseGroupReply() == 1;
}

bool mRefuseCutDataLine(INT4 lineNumber) {
    if (mLastLineCharactersCut() <= 0)
        return false;
    const INT4 width = std::clamp<INT4>(g_FreeReadState.lineLength, 1, sizeof g_FreeReadState.lineBuffer);
    mWriteMessageArgs(g_MessageCollector, MSG_DATA_LINE_CUT, MSG_TO_SESSION, ERROR_MSG, {lineNumber, width});
    return true;
}

void mWidenTimeField(CmFieldFormat& format) {
    if (format.column >= 0)
        return;
    UINT4 saved[3];
    mGetTimeFormatBits(saved[0], saved[1], saved[2]);
    mSetTimeFormatBits(static_cast<UINT4>(format.decimals), static_cast<UINT4>(format.pattern1),
                       static_cast<UINT4>(format.pattern2));
    char text[81] = {};
    LONG32 length = 0, width = 0;
    mGetTimePatternF(text, 80, length, width);
    mSetTimeFormatBits(saved[0], saved[1], saved[2]);
    format.width = std::max<INT4>(format.width, width);
}
