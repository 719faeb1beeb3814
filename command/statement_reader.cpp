#include "command/statement_reader.h"
#include "command/macro/macro_executor.h"

#include "base/engine_text.h"
#include "command/argument_scanner.h"
#include "command/command_dictionary.h"
#include "command/command_feed.h"
#include "command/command_files.h"
#include "command/session_loop.h"
#include "command/skip_after_error.h"
#include "command/state_names.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/password_mask.h"
#include "services/reported_errors.h"
#include "services/run_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "session/history.h"
#include "session/line_store.h"
#include "session/session_output.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet_title.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

// Data lines read from any source since the program started.
INT4 g_dataLinesRead = 0;
INT4 g_inputLinesRead = 0;

constexpr INT4 kFeedLineLength = 512;
constexpr INT4 kMaxEchoPieces = 100;

using state_names::R;

// Characters of the last physical line beyond the width it was read with.
INT4 g_charactersCut = 0;

void noteLineLength(std::size_t whole, INT4 width) {
    const std::size_t kept = static_cast<std::size_t>(std::max<INT4>(width, 0));
    g_charactersCut =
        whole > kept
            ? static_cast<INT4>(std::min<std::size_t>(whole - kept, std::numeric_limits<INT4>::max()))
            : 0;
}
using state_names::S;

bool statementIsDataMode(INT4 mode) {
    return mode >= READ_DATA_OWN;
}

bool statementWordIs(const char* word) {
    return std::memcmp(S.szCommandWord, word, 4) == 0;
}

bool sessionAcceptsCommands() {
    return mSessionView().mEnableCommands(2) != 0;
}

// Flushes the pending output into the session and marks the current line as the prompt line.
void showPromptLine() {
    CmSession& session = mSessionView();
    session.mFlushPendingOutput();
    session.mMarkLine(2);
}

char* line() {
    return R.lineBuffer;
}

INT4 lastNonBlankOf(const char* text, INT4 length) {
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

// When another worksheet became current since the last command, the history list gets the
// "Results for:" line naming it.
void noteNewWorksheetInHistory() {
    if (mGetCurrentWorksheet() == nullptr || !mIsNewWorksheetForHistory())
        return;
    std::string header;
    mGetResultsHeader(header);
    mHistory().mAddNote(header);
    mNoteHistoryPrint();
}

void readFromFeed(char* buffer, INT4 length) {
    char fed[kFeedLineLength];
    std::memset(fed, ' ', sizeof fed);
    if (!mCommandFeed(fed, kFeedLineLength)) {
        // No line came: the reader must not run the previous line again. When the program is
        // closing, the input has ended.
        std::memset(buffer, ' ', static_cast<std::size_t>(length));
        if (mIsCloseRequested())
            S.bEndOfInput = 1;
        return;
    }
    std::memset(buffer, ' ', static_cast<std::size_t>(length));
    std::memcpy(buffer, fed, static_cast<std::size_t>(std::min(length, R.lineLength)));
    noteLineLength(static_cast<std::size_t>(mLastFedLineLength()),
                   std::min({length, R.lineLength, kFeedLineLength}));
}

void readFromFile(char* buffer, INT4 length) {
    std::string text;
    const INT4 result = mReadCommandFileLine(g_OutputState.iInputUnit, text);
    std::memset(buffer, ' ', static_cast<std::size_t>(length));
    if (result == -2) {
        // A line without end (a device, a damaged file) ends the file instead of the memory.
        mWriteMessageArgs(g_MessageCollector, MSG_INPUT_LINE_TOO_LONG, MSG_TO_SESSION, ERROR_MSG,
                          {static_cast<INT4>(kMaxCommandFileLine)});
        S.bEndOfInput = 1;
        return;
    }
    if (result < 0) {
        mReportCommandFileError(g_OutputState.iInputUnit);
        S.bEndOfInput = 1;
        return;
    }
    if (result > 0 || (!text.empty() && text[0] == '\x1A')) {
        S.bEndOfInput = 1;
        return;
    }
    std::memcpy(buffer, text.data(),
                std::min(text.size(), static_cast<std::size_t>(std::min(length, R.lineLength))));
    const std::size_t used = text.find_last_not_of(" \r\n");
    noteLineLength(used == std::string::npos ? 0 : used + 1, std::min(length, R.lineLength));
}

// Writes the line to the journal when one is open, and adds it to the history list unless
// the journal write failed (the journal is then turned off). A password in the line is masked
// in the journal, and such a line stays out of the history.
void journalLine(const char* buffer, INT4 length) {
    const INT4 used = lastNonBlankOf(buffer, length);
    const std::string_view typed(buffer, static_cast<std::size_t>(used));
    const std::string shown = mMaskPasswords(typed);
    if (g_SessionControl.iJournalUnit <= 0 || mWriteJournalLine(g_SessionControl.iJournalUnit, shown)) {
        if (shown == typed)
            mAddHistoryLine(buffer, used);
        return;
    }
    for (std::string_view forced :
         {"*  ERROR  *  Cannot write to Journal file. ",
          "            File may be read-only or disk may be full. ", "", "*  NOTE  * Journal turned off."}) {
        mLinePutText(forced);
        mLineEndAsError();
    }
    mCloseJournal(g_SessionControl.iJournalUnit);
    g_SessionControl.iJournalUnit = 0;
}

// Ends one echoed piece the way the source of the line asks for.
void endEchoLine(bool noteCase, bool forced) {
    OutputState& o = g_OutputState;
    if (forced) {
        mLineEndAsError();
    } else if (noteCase) {
        mLineEnd();
    } else if (!mInputAtTerminal() && g_SessionControl.bEchoExecLines != 0) {
        if (o.bAlsoTerminal != 0)
            showPromptLine();
        if (g_SessionControl.bOutfileEcho != 0)
            mLineEnd();
        else if (o.bAlsoTerminal != 0) {
            mLineWriteToUnit(o.iTerminalUnit);
            mLineClearBuffer();
        } else
            mLineClearBuffer();
    } else if (o.bCollectErrors != 0) {
        const INT4 echo = o.bEchoToSession;
        o.bEchoToSession = 0;
        mLineEnd();
        o.bEchoToSession = echo;
    } else if (mInputAtTerminal()) {
        // a batch session at the terminal writes no prompt: its echo goes straight to the terminal
        if (!mSessionIsInteractive() && (o.bAlsoTerminal != 0 || o.iOutputUnit == o.iTerminalUnit))
            mLineWriteToUnit(o.iTerminalUnit);
        if (g_SessionControl.bOutfileEcho != 0 && o.iOutputUnit != o.iTerminalUnit)
            mLineWriteToUnit(o.iOutputUnit);
        mLineClearBuffer();
    } else {
        mLineClearBuffer();
    }
}

const char* echoPrefix(INT4 mode) {
    switch (mode) {
    case READ_COMMAND:
        return "KSX > ";
    case READ_SUBCOMMAND:
        return "SUBC> ";
    case READ_ARGUMENT_LINES:
    case READ_SAME_LINE:
    case READ_CONTINUATION:
        return "CONT> ";
    default:
        return "DATA> ";
    }
}

} // namespace

void mTabsToBlanks(char* buffer, const INT4& length) {
    for (INT4 i = 0; i < length; ++i)
        if (buffer[i] == '\t')
            buffer[i] = ' ';
}

void mSetFileNameText(const char* text, const INT4& length) {
    if (length < 1 || length > static_cast<INT4>(sizeof R.fileNameText)) {
        mPutInternalError("FREEREAD", "091200");
        return;
    }
    std::memset(R.fileNameText, ' ', sizeof R.fileNameText);
    std::memcpy(R.fileNameText, text, static_cast<std::size_t>(length));
    R.fileNameLength = length;
    R.fileNameGiven = true;
}

void mGetStatementTextSpan() {
    R.continuationCount = 1;
    const INT4 mode = S.iReaderMode;
    if (mode != READ_COMMAND && mode != READ_SAME_LINE) {
        R.scanPosition = 1;
        return;
    }
    INT4 last = R.lastNonBlank;
    if (last >= 1 && line()[last - 1] == '&')
        last -= 1;
    else if (last >= 2 && line()[last - 1] == '+' && line()[last - 2] == '+')
        last -= 2;
    INT4 pos = 1;
    while (pos <= last && line()[pos - 1] == ' ')
        ++pos;
    while (pos <= last && line()[pos - 1] != ' ')
        ++pos;
    R.scanPosition = pos;
}

namespace {
bool g_skippedLinesPromptedAsCommands = false;
} // namespace

void mPromptSkippedLinesAsCommands(bool on) {
    g_skippedLinesPromptedAsCommands = on;
}

void mWritePrompt(const INT4& mode) {
    if (mode == -1) {
        R.promptNumber = 0;
        showPromptLine();
        return;
    }
    if (!mSessionPromptsForInput())
        return;
    mLinePageControl(-2);
    const bool asCommand = mode == READ_SKIP_AFTER_ERROR && g_skippedLinesPromptedAsCommands;
    R.promptNumber = mode == READ_COMMAND || asCommand                          ? 1
                     : mode == READ_ARGUMENT_LINES || mode == READ_CONTINUATION ? 2
                     : mode == READ_SUBCOMMAND                                  ? 3
                                                                                : 4;
    if (sessionAcceptsCommands()) {
        static constexpr const char* kPrompts[] = {"", "KSX > ", "CONT> ", "SUBC> ", "DATA> "};
        mAppendPendingOutput(kPrompts[R.promptNumber], 6, 0);
        if (R.promptNumber == 1)
            mEndCommandOutput(1);
    }
    showPromptLine();
}

void mWriteMacroPrompt(const INT4& mode) {
    if (mode != -1 && mSessionPromptsForInput()) {
        R.promptNumber = mode == READ_COMMAND                                       ? 1
                         : mode == READ_ARGUMENT_LINES || mode == READ_CONTINUATION ? 2
                         : mode == READ_SUBCOMMAND                                  ? 3
                                                                                    : 4;
        if (sessionAcceptsCommands()) {
            static constexpr const char* kPrompts[] = {"", "%KSX > ", "%CONT> ", "%SUBC> ", "%DATA> "};
            mAppendPendingOutput(kPrompts[R.promptNumber], 7, 0);
        }
    } else if (mode == -1) {
        R.promptNumber = 0;
    }
    // The index of the prompt plus 100, once: a macro reading line after line from its own
    // unit keeps the index it had.
    R.promptNumber = R.promptNumber % 100 + 100;
    showPromptLine();
}

void mPromptForInput(const INT4& mode) {
    if (g_iMacroLevel > 0 && !mInputAtTerminal())
        mWriteMacroPrompt(mode);
    else
        mWritePrompt(mode);
}

INT4 mLastLineCharactersCut() {
    return g_charactersCut;
}

void mGetInputLine(char* buffer, const INT4& length, const INT4& keepWidth) {
    const INT4 mode = S.iReaderMode;
    g_charactersCut = 0;
    if (mode == READ_COMMAND && mInputAtTerminal() && mIsStartupFilePending()) {
        mBuildStartupInvocation(buffer, length);
    } else if (mInputAtTerminal()) {
        if (mode == READ_COMMAND)
            noteNewWorksheetInHistory();
        readFromFeed(buffer, length);
    } else if (g_OutputState.iInputUnit == kMacroInputUnit) {
        mMacroSupplyLine(buffer, length);
    } else {
        readFromFile(buffer, length);
    }
    if (S.bEndOfInput > 0 && mInputAtTerminal() && !mSessionIsInteractive()) {
        S.bEndOfInput = 2;
        mQueueMessage(MSG_MISSING_STOP, ERROR_MSG);
    }
    if (S.bEndOfInput > 0) {
        R.journalThisLine = true;
        return;
    }
    ++g_inputLinesRead;
    if (mode == READ_COMMAND && mInputAtTerminal())
        mClearBreakLatch();
    if (mode < READ_DATA_OWN || mode > READ_DATA_SCANNED)
        mTabsToBlanks(buffer, length);
    if (mode == READ_DATA_OWN && keepWidth >= 1 && keepWidth <= 3) {
        const bool isEnd = std::string_view(buffer, 3) == "END" || std::string_view(buffer, 3) == "end";
        if (!isEnd)
            std::memset(buffer + keepWidth, ' ', static_cast<std::size_t>(length - keepWidth));
    }
    if (R.journalThisLine && mode != READ_SKIP_AFTER_ERROR && mInputAtTerminal())
        journalLine(buffer, length);
    if (mode == READ_DATA_OWN)
        mEchoInputLine();
    R.journalThisLine = true;
}

void mEchoInputLine() {
    // The lines of the start-up file are echoed whatever ECHO says, so that the user sees what
    // ran before the first prompt.
    struct StartupEcho {
        INT4 saved = g_SessionControl.bEchoExecLines;
        StartupEcho() {
            if (mReadingStartupFile())
                g_SessionControl.bEchoExecLines = 1;
        }
        ~StartupEcho() { g_SessionControl.bEchoExecLines = saved; }
    } startupEcho;
    OutputState& o = g_OutputState;
    const INT4 mode = S.iReaderMode;
    const bool fromFile = !mInputAtTerminal() && o.iTerminalInputUnit != kForcedEchoUnit;
    const bool noteCase =
        mode == READ_COMMAND && fromFile && g_SessionControl.bEchoExecLines == 0 && statementWordIs("NOTE");
    if (!noteCase) {
        if (g_SessionControl.bEchoExecLines == 0 && g_SessionControl.bOutfileEcho == 0)
            return;
        if (statementIsDataMode(mode) && mode <= READ_DATA_SCANNED &&
            ((R.dataEchoOff && fromFile) || (S.iStatementStatus > 0 && !statementWordIs("END "))))
            return;
        if (mode == READ_SKIP_AFTER_ERROR || R.suppressNextEcho || statementWordIs("NEWP") ||
            statementWordIs("NOEC"))
            return;
    }
    const bool forced = o.iTerminalInputUnit == kForcedEchoUnit;
    if (!(mSessionPromptsForInput() && o.iOutputUnit == o.iTerminalUnit)) {
        const INT4 keep = mode == READ_COMMAND ? 5 : 2;
        mLinePageControl(keep);
    }
    // A line read from a file or a macro whose echo goes neither to the terminal nor to the output
    // file is cleared as soon as it is built: it is not built (a macro loop's statements pass here
    // at every turn), only its buffer cleared when it has anything to show.
    const bool echoed = g_SessionControl.bEchoExecLines != 0
                            ? o.bAlsoTerminal != 0 || g_SessionControl.bOutfileEcho != 0
                            : o.bCollectErrors != 0;
    if (!forced && !noteCase && !mInputAtTerminal() && !echoed) {
        const INT4 length = std::clamp<INT4>(R.lineLength, 0, sizeof R.lineBuffer);
        if (std::any_of(line(), line() + length, [](char c) { return c != ' '; }))
            mLineClearBuffer();
        o.bEchoToSession = 1;
        return;
    }
    INT4 start = 1;
    INT4 last = lastNonBlankOf(line(), std::min<INT4>(R.lineLength, sizeof R.lineBuffer));
    if (noteCase) {
        while (start <= last && line()[start - 1] == ' ')
            ++start;
        start += 5;
        if (start > last) {
            mPutInternalError("FREEREAD", "084450");
            return;
        }
    }
    // The line as it is shown: a password in it masked.
    const std::string shown =
        mMaskPasswords(std::string_view(line(), static_cast<std::size_t>(std::max<INT4>(last, 0))));
    last = static_cast<INT4>(shown.size());
    o.bEchoToSession = sessionAcceptsCommands() ? 1 : 0;
    const INT4 width = std::max<INT4>(o.iOutputWidth - 6, 1);
    const bool macroRuns = g_iMacroLevel > 0 && !mInputAtTerminal();
    for (INT4 piece = 0; start <= last && piece < kMaxEchoPieces; ++piece) {
        const INT4 n = std::min(width, last - start + 1);
        if (!noteCase) {
            if (macroRuns)
                mLinePutChar(piece == 0 && mode != READ_SKIP_AFTER_ERROR ? '%' : ' ');
            mLinePutText(piece > 0 || mode == READ_SKIP_AFTER_ERROR ? "    > " : echoPrefix(mode));
        }
        mLinePutString(n, std::string_view(shown).substr(static_cast<std::size_t>(start - 1),
                                                         static_cast<std::size_t>(n)));
        endEchoLine(noteCase, forced);
        start += n;
    }
    o.bEchoToSession = 1;
}

void mEchoInputLineForced() {
    OutputState& o = g_OutputState;
    if (!mSessionIsInteractive())
        return;
    const INT4 echo = g_SessionControl.bEchoExecLines, outfile = g_SessionControl.bOutfileEcho;
    const INT4 also = o.bAlsoTerminal, terminal = o.iTerminalInputUnit;
    g_SessionControl.bEchoExecLines = g_SessionControl.bOutfileEcho = o.bAlsoTerminal = 1;
    o.iTerminalInputUnit = kForcedEchoUnit;
    mEchoInputLine();
    g_SessionControl.bEchoExecLines = echo;
    g_SessionControl.bOutfileEcho = outfile;
    o.bAlsoTerminal = also;
    o.iTerminalInputUnit = terminal;
}

namespace {

// A line of a statement (not data) longer than the input width is refused whole: what fits would
// run as something else (a number cut short, a list of terms without its end, a ";" lost so that
// the subcommands run as commands). It is echoed as read, with the message, and the reader goes
// on with the next line. A person at the keyboard types the line again. In a script the statement
// fails: a first line is dropped with the lines that belong to it (up to the next command line),
// and a later line raises the error state, so that its command does not run.
void refuseCutLine(INT4 mode, INT4 lineCount, INT4 width) {
    mEchoInputLine();
    mLineEnd();
    mLinePutText("* ERROR * A command line is longer than " + std::to_string(width) +
                 " characters and was not read:");
    mLineEndAsError();
    mLinePutText("        * none of it was run.  Continue it on the next line after an &");
    mLineEndAsError();
    mLinePutText("        * at the end of this one, or widen the input with IW.");
    mLineEndAsError();
    mLineEnd(); // the first error line counted the error
    g_charactersCut = 0;
    if (mInputAtInteractiveTerminal())
        return;
    if (mode == READ_COMMAND && lineCount <= 1) {
        mSkipAfterError();
        return;
    }
    mQueueMessage(0, ERROR_MSG);
}

} // namespace

void mScanStatementLine(INT4& position, const INT4& lineCount, INT4& wordEnd) {
    const INT4 mode = S.iReaderMode;
    const INT4 promptMode = lineCount <= 1 ? mode : READ_ARGUMENT_LINES;
    const INT4 width = std::clamp<INT4>(R.lineLength, 1, sizeof R.lineBuffer);
    for (;;) {
        if (R.needNewLine && S.bEndOfInput != 2) {
            for (;;) {
                S.bEndOfInput = 0;
                mPromptForInput(promptMode);
                mGetInputLine(line(), width, 0);
                // A command line is asked for again; a continuation line that the input no longer
                // holds ends the statement.
                const bool retry =
                    mode == READ_COMMAND && lineCount <= 1 && mSessionPromptsForInput() && S.bEndOfInput > 0;
                if (!retry)
                    break;
            }
        }
        if (S.bEndOfInput > 0)
            return;
        R.needNewLine = true;
        INT4 last = 0;
        wordEnd = 0;
        bool inWord = false, wordDone = false;
        // In a data line a '#' inside a text between double quotes is part of the text; outside
        // one it starts a comment.
        const bool dataLine = statementIsDataMode(mode);
        bool inText = false;
        bool comment = false;
        for (INT4 i = 1; i <= width; ++i) {
            const char ch = line()[i - 1];
            if (ch == '#' && !inText) {
                comment = true;
                break;
            }
            if (dataLine && ch == '"')
                inText = !inText;
            if (ch != ' ') {
                last = i;
                if (!wordDone)
                    inWord = true;
            } else if (inWord && !wordDone) {
                wordEnd = i;
                wordDone = true;
            }
        }
        if (wordEnd > last)
            wordEnd = 0;
        R.lastNonBlank = last;
        if (last == 0) {
            mEchoInputLine();
            continue;
        }
        // (What lies beyond the width of a line whose comment starts within it is comment.)
        if (g_charactersCut > 0 && !comment && !dataLine && mode != READ_SKIP_AFTER_ERROR) {
            refuseCutLine(mode, lineCount, width);
            if (S.bEndOfInput > 0)
                return;
            if (mode == READ_COMMAND && lineCount > 1 && !mInputAtInteractiveTerminal()) {
                // A continuation line refused in a script ends its statement (which fails): the
                // next line is a new command, never joined to the refused one.
                std::memset(line(), ' ', static_cast<std::size_t>(width));
                R.lastNonBlank = 0;
                R.continuationPending = false;
                position = 1;
                return;
            }
            continue;
        }
        R.continuationPending =
            line()[last - 1] == '&' || (last >= 2 && line()[last - 1] == '+' && line()[last - 2] == '+');
        position = 1;
        if (mode == READ_ARGUMENT_LINES || mode == READ_CONTINUATION) {
            mEchoInputLine();
            return;
        }
        while (position <= last && line()[position - 1] == ' ')
            ++position;
        if (lineCount <= 1) {
            std::memset(S.szCommandWord, ' ', 4);
            const char first = mToUpper(line()[position - 1]);
            if (first == '%') {
                std::memcpy(S.szCommandWord, "MC  ", 4);
                ++position;
            } else if (first == '?' || first == '\xBF') {
                std::memcpy(S.szCommandWord, "HELP", 4);
                ++position;
            } else if (mIsCharAlpha(first)) {
                INT4 n = 0;
                while (n < 4 && position <= width && mIsCharAlpha(line()[position - 1])) {
                    S.szCommandWord[n++] = mToUpper(line()[position - 1]);
                    ++position;
                }
                // The rest of a long command word ("HISTOGRAM") is no argument.
                while (position <= width && mIsCharAlpha(line()[position - 1]))
                    ++position;
            }
            if (mode == READ_COMMAND)
                std::memcpy(R.lastCommandWord, S.szCommandWord, 4);
        }
        if (lineCount <= 1 && (mode == READ_COMMAND || (statementIsDataMode(mode) && !R.dataWordsAreData))) {
            INT4 attribute = 0;
            mLookupCommandWord(attribute);
        }
        mEchoInputLine();
        return;
    }
}

INT4 mDataLinesRead() {
    return g_dataLinesRead;
}

INT4 mInputLinesRead() {
    return g_inputLinesRead;
}

void mReadStatement() {
    const INT4 mode = S.iReaderMode;
    INT4 lineCount = 1;
    bool scanNow = mode == READ_SAME_LINE;
    if (!scanNow) {
        std::memset(S.szCommandWord, ' ', 4);
        S.iArgCount = 0;
        S.iStatementStatus = 0;
        R.tokenKind = 0;
        if (mode == READ_COMMAND) {
            std::memset(R.fileNameText, ' ', sizeof R.fileNameText);
            R.fileNameLength = 0;
            S.iTextArgLength = 0;
        }
        if (mode < READ_DATA_OWN || mode > READ_SKIP_AFTER_ERROR)
            R.fileNameGiven = false;
    }
    for (;;) {
        if (!scanNow) {
            if (mode == READ_COMMAND) {
                g_CommandAttributes.hintLevel = 1;
                g_CommandAttributes.rawText = 0;
            }
            INT4 position = 1, wordEnd = 0;
            mScanStatementLine(position, lineCount, wordEnd);
            R.scanPosition = position;
            R.suppressNextEcho = false;
            if (S.bEndOfInput > 0)
                return;
            if (statementIsDataMode(mode) && mode <= READ_DATA_SCANNED)
                ++g_dataLinesRead;
            if (mode == READ_DATA_SCANNED)
                R.continuationPending = false;
            if (mode == READ_ARGUMENT_LINES || mode == READ_SUBCOMMAND || mode == READ_CONTINUATION ||
                mode == READ_DATA_SCANNED || g_CommandAttributes.rawText == 1 ||
                (statementIsDataMode(mode) && mode <= READ_SKIP_AFTER_ERROR && S.iStatementStatus > 0))
                return;
        }
        R.continuationCount = lineCount;
        if (mode != READ_SKIP_AFTER_ERROR)
            mScanArgumentList();
        scanNow = false;
        // The input ended where the scanner asked for a continuation line.
        if (!R.continuationPending || S.bEndOfInput > 0)
            return;
        if (R.tokenKind < 0 && mInputAtInteractiveTerminal())
            return;
        if (statementWordIs("DELE"))
            return;
        ++lineCount;
    }
}

INT4 mReadContinuationLine() {
    const StatementState statement = g_StatementState;
    g_StatementState.iReaderMode = READ_CONTINUATION;
    mReadStatement();
    const INT4 ended = g_StatementState.bEndOfInput;
    g_StatementState = statement;
    g_StatementState.bEndOfInput = ended;
    return ended;
}
