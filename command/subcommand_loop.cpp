#include "command/subcommand_loop.h"

#include "command/command_help.h"
#include "command/statement_reader.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// True when the loop reads on after the refused `line`.
bool readOnAfterRefused(const SubcommandLoop& loop, const SubcommandLine& line) {
    if (loop.onRefused)
        return loop.onRefused(line);
    if (loop.refused == RefusedLineRule::ReadOnAtTerminalUnlessLastOrStop)
        return mInputAtInteractiveTerminal() && line.last == 0 &&
               std::memcmp(g_StatementState.szCommandWord, "STOP", 4) != 0;
    if (loop.refused != RefusedLineRule::Stop && mInputAtInteractiveTerminal()) {
        if (loop.refused == RefusedLineRule::ClearAndReadOnAtTerminal)
            mClearMessages();
        return true;
    }
    if (loop.refusedMessage)
        mQueueMessage(*loop.refusedMessage, ERROR_MSG);
    return false;
}

bool isRefused(const SubcommandLoop& loop, const SubcommandLine& line) {
    if (line.ended != 0)
        return !(loop.endBeforeRefused && line.keyword == SUBC_END);
    return loop.ignoredIsRefused && line.keyword == SUBC_IGNORED;
}

// What the loop does after the handler took a keyword line; nothing when it reads on.
std::optional<SubcommandEnd> afterKeyword(SubcommandStep step, const SubcommandLine& line) {
    switch (step) {
    case SubcommandStep::Next:
        if (line.last != 0)
            return SubcommandEnd::Finished;
        return std::nullopt;
    case SubcommandStep::ReadOn:
        return std::nullopt;
    case SubcommandStep::Finish:
        return SubcommandEnd::Finished;
    case SubcommandStep::Stop:
        return SubcommandEnd::Stopped;
    }
    return std::nullopt;
}

SubcommandEnd outOfLines(const SubcommandLoop& loop) {
    if (loop.outOfLinesMessage)
        mQueueMessage(*loop.outOfLinesMessage, ERROR_MSG);
    return SubcommandEnd::OutOfLines;
}

// The loop of a keyword list nested in an enclosing one (bypassToOuterList).
SubcommandEnd runNestedList(const SubcommandLoop& loop) {
    static constexpr char kNoWord[] = "@@@@";
    static constexpr INT4 kNoCode[1] = {0};
    for (INT4 n = 0; n < loop.maxLines; ++n) {
        SubcommandLine line;
        if (loop.beforeLine)
            loop.beforeLine();
        mReadSubcommand(loop.words, loop.codes, loop.count, line.keyword, line.ended, line.last);
        if (line.keyword >= SUBC_FIRST_KEYWORD) {
            if (const auto end = afterKeyword(loop.onKeyword(line), line))
                return *end;
            continue;
        }
        if (line.keyword == SUBC_IGNORED && line.ended == 0 && line.last == 0 && mKeywordListDepth() == 2)
            mReadSubcommand(kNoWord, kNoCode, 1, line.keyword, line.ended, line.last);
        if (line.keyword == SUBC_ABORT)
            return SubcommandEnd::Aborted;
        if (line.keyword == SUBC_END)
            return SubcommandEnd::Finished;
        if (line.keyword == SUBC_HELP || (line.keyword == SUBC_IGNORED && mLastNonBlankCharacter() == ';'))
            continue;
        if (line.ended != 0 || line.last != 0)
            return SubcommandEnd::Refused;
    }
    return outOfLines(loop);
}

// The loop of a command reader that matches its lines' words itself (onLine).
SubcommandEnd runOwnWords(const SubcommandLoop& loop) {
    StatementState& s = g_StatementState;
    for (INT4 n = 0; n < loop.maxLines; ++n) {
        if (loop.beforeLine)
            loop.beforeLine();
        s.iReaderMode = READ_SUBCOMMAND;
        mReadStatement();
        s.iReaderMode = READ_COMMAND;
        if (s.bEndOfInput > 0)
            return SubcommandEnd::Aborted;
        switch (loop.onLine()) {
        case SubcommandStep::Next:
        case SubcommandStep::ReadOn:
            break;
        case SubcommandStep::Finish:
            return SubcommandEnd::Finished;
        case SubcommandStep::Stop:
            return SubcommandEnd::Stopped;
        }
    }
    return outOfLines(loop);
}

} // namespace

SubcommandEnd mRunSubcommandLoop(const SubcommandLoop& loop) {
    if (loop.onLine)
        return runOwnWords(loop);
    if (loop.bypassToOuterList)
        return runNestedList(loop);
    for (INT4 n = 0; n < loop.maxLines; ++n) {
        SubcommandLine line;
        if (loop.beforeLine)
            loop.beforeLine();
        mReadSubcommand(loop.words, loop.codes, loop.count, line.keyword, line.ended, line.last);
        if (loop.stopRequested && loop.stopRequested())
            return SubcommandEnd::Aborted;
        if (loop.abortFirst && line.keyword == SUBC_ABORT)
            return SubcommandEnd::Aborted;
        if (isRefused(loop, line)) {
            if (readOnAfterRefused(loop, line))
                continue;
            return SubcommandEnd::Refused;
        }
        switch (line.keyword) {
        case SUBC_ABORT:
            return SubcommandEnd::Aborted;
        case SUBC_IGNORED: // only inside a keyword list, where the line is never the last
            continue;
        case SUBC_HELP: // never the last line; inside a keyword list the reader has shown it
            if (mKeywordListDepth() == 0)
                mShowCommandHelp(SUBC_HELP);
            if (loop.helpEndsAtListEnd && mIsSubcommandListEnded() != 0)
                return SubcommandEnd::HelpAtEnd;
            continue;
        case SUBC_END:
            return SubcommandEnd::Finished;
        default:
            break;
        }
        if (const auto end = afterKeyword(loop.onKeyword(line), line))
            return *end;
    }
    return outOfLines(loop);
}

INT4 mBypassSubcommandLines(const SubcommandBypass& bypass) {
    StatementState& s = g_StatementState;
    INT4 skipped = 0;
    while (skipped < bypass.maxLines) {
        s.iReaderMode = READ_SUBCOMMAND;
        mReadStatement();
        if (s.bEndOfInput > 0)
            break;
        if (bypass.blankLineEnds) {
            const FreeReadState& r = g_FreeReadState;
            const std::string_view line(r.lineBuffer,
                                        static_cast<std::size_t>(std::max<INT4>(r.lastNonBlank, 0)));
            if (line.find_first_not_of(' ') == std::string_view::npos)
                break;
        }
        ++skipped;
        if (bypass.onLine)
            bypass.onLine();
        if (mLastNonBlankCharacter() == '.')
            break;
    }
    s.iReaderMode = READ_COMMAND;
    if (skipped > 0)
        mWriteLinesBypassed(skipped, bypass.period);
    return skipped;
}

void mDropSubcommandLines() {
    g_StatementState.iReaderMode = READ_SUBCOMMAND;
    while (mLastNonBlankCharacter() == ';' && g_StatementState.bEndOfInput <= 0)
        mReadStatement();
}

void mWriteLinesBypassed(INT4 count, bool period) {
    mLinePutString(2, "* ");
    mLinePutInteger(count, 0);
    const std::string_view tail = period ? " lines bypassed." : " lines bypassed";
    mLinePutString(static_cast<INT4>(tail.size()), tail);
    mLineEndAsError();
}
