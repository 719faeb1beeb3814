#include "command/skip_after_error.h"

#include "command/statement_reader.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/reported_errors.h"
#include "services/statement_state.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxSkippedLines = 30000;

} // namespace

void mSkipAfterError() {
    StatementState& s = g_StatementState;
    s.iReaderMode = READ_SKIP_AFTER_ERROR;
    int skipped = 0;
    // The line just refused opens a subcommand block (it ends with ";"): the block's lines are
    // read as subcommand lines ("SUBC> ") up to the first that does not end with ";", so that a
    // subcommand that is also a command's word (COUNTS, MEAN, ERASE) does not run.
    if (mLastNonBlankCharacter() == ';') {
        s.iReaderMode = READ_SUBCOMMAND;
        while (skipped < kMaxSkippedLines) {
            mReadStatement();
            if (s.bEndOfInput > 0)
                break;
            ++skipped;
            if (mLastNonBlankCharacter() != ';')
                break;
        }
        s.iReaderMode = READ_SKIP_AFTER_ERROR;
    }
    mPromptSkippedLinesAsCommands(true);
    for (int i = 0; s.bEndOfInput <= 0 && i < kMaxSkippedLines; ++i) {
        mReadStatement();
        if (s.bEndOfInput > 0) {
            ++skipped;
            break;
        }
        if (s.iCommandGroup > 0) {
            g_FreeReadState.needNewLine = false;
            break;
        }
        ++skipped;
    }
    mPromptSkippedLinesAsCommands(false);
    if (skipped > 0) {
        mLinePutText("* " + std::to_string(skipped) + " lines bypassed");
        mLineEnd();
    }
    s.iReaderMode = READ_COMMAND;
}

namespace {

bool commandWordIs(const char* word) {
    return std::memcmp(g_StatementState.szCommandWord, word, 4) == 0;
}

// The line last read begins with the word END (any case).
bool lastLineIsEnd() {
    const char* line = g_FreeReadState.lineBuffer;
    const std::size_t size = sizeof g_FreeReadState.lineBuffer;
    std::size_t at = 0;
    while (at < size && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (at + 3 > size || std::toupper(static_cast<unsigned char>(line[at])) != 'E' ||
        std::toupper(static_cast<unsigned char>(line[at + 1])) != 'N' ||
        std::toupper(static_cast<unsigned char>(line[at + 2])) != 'D')
        return false;
    return at + 3 == size || !std::isalnum(static_cast<unsigned char>(line[at + 3]));
}

// The commands that read data lines after their subcommands. (DSET fills its column from its
// subcommands alone: it reads no data lines.)
constexpr std::array<const char*, 4> kDataCommands = {"SET ", "READ", "INSE", "TSET"};

bool isDataCommand(const char* commandWord) {
    bool dataCommand = false;
    for (const char* word : kDataCommands)
        dataCommand = dataCommand || std::memcmp(commandWord, word, 4) == 0;
    return dataCommand;
}

void noteSkipped(int skipped) {
    if (skipped > 0) {
        mLinePutText("* NOTE * " + std::to_string(skipped) +
                     " data lines of the refused command skipped, up to END.");
        mLineEnd();
    }
}

// The command's subcommand block goes on past the line last read: that line ends with ";" (the
// command's own line, when its reader read no other).
bool subcommandLinesLeft(const CommandLineMark& mark) {
    return mInputLinesRead() == mark.linesRead ? mark.endsWithSemicolon : mLastNonBlankCharacter() == ';';
}

} // namespace

void mSkipDataOfRefusedCommand(INT4 dataLinesBefore, const CommandLineMark& mark, const char* commandWord) {
    StatementState& s = g_StatementState;
    bool formatted = g_FreeReadState.formattedData;
    g_FreeReadState.formattedData = false;
    // ABORT as the last subcommand line drops the command, and its data lines with it.
    const bool aborted = commandWordIs("ABOR");
    if (!isDataCommand(commandWord) || (mGetErrorCount() == 0 && !aborted) || s.bEndOfInput > 0)
        return;
    // A command that failed part-way through its data: the rest is skipped unless its last line
    // was END or a line the reader will read again (a command that ended the data).
    const bool dataRead = mDataLinesRead() != dataLinesBefore;
    if (dataRead && (!g_FreeReadState.needNewLine || lastLineIsEnd()))
        return;
    // A command that names a data file takes no data lines from the input, but lines that look
    // like data may follow all the same (READ 'Height' 'Weight' names the file "Height"): lines
    // up to END are passed over unless they are commands, whatever a FORMAT said of the file,
    // and they are prompted as the command lines they most likely are.
    const bool fileNamed = g_FreeReadState.fileNameGiven || s.iTextArgLength > 0;
    if (fileNamed)
        formatted = false;
    if (mInputAtTerminal() && mAreWorkQuestionsAnswered())
        return;
    // Subcommand lines still to come: the command was refused before its reader read them all
    // (an error in force in an exec file, or a refused subcommand).
    const bool subcommandsLeft = !dataRead && subcommandLinesLeft(mark);
    // The refusal's messages come before the lines passed over.
    mFlushMessages();
    if (subcommandsLeft) {
        // The rest of the block is read as subcommand lines ("SUBC> ") and dropped, up to the one
        // that ends it: a FILE among them means that no data lines follow, a FORMAT (but TSET's)
        // that the data lines are formatted.
        bool fileGiven = false;
        s.iReaderMode = READ_SUBCOMMAND;
        for (int i = 0; i < kMaxSkippedLines; ++i) {
            mReadStatement();
            if (s.bEndOfInput > 0)
                break;
            formatted = formatted || (commandWordIs("FORM") && std::memcmp(commandWord, "TSET", 4) != 0);
            fileGiven = fileGiven || commandWordIs("FILE");
            if (mLastNonBlankCharacter() != ';')
                break;
        }
        s.iReaderMode = READ_COMMAND;
        if (fileGiven || s.bEndOfInput > 0)
            return;
    }
    s.iReaderMode = READ_SKIP_AFTER_ERROR;
    mPromptSkippedLinesAsCommands(fileNamed);
    int skipped = 0;
    const bool firstMayBeCommand = mInputAtTerminal() && !subcommandsLeft;
    for (int i = 0; i < kMaxSkippedLines; ++i) {
        // The lines of formatted data are data whatever word they begin with ("New" is a text):
        // they are passed over up to END. At the terminal a command line straight after the
        // refused command shows that the person typed no data lines: it runs.
        const bool wordsAreData = formatted && (i > 0 || !firstMayBeCommand);
        {
            const DataWordsAreDataScope words(wordsAreData);
            mReadStatement();
        }
        if (s.bEndOfInput > 0)
            break;
        if (formatted ? lastLineIsEnd() : commandWordIs("END ")) {
            ++skipped;
            break;
        }
        if (wordsAreData) {
            ++skipped;
            continue;
        }
        // A command line is not data: the commands typed after a refused command without
        // data lines run.
        if (s.iCommandGroup > 0) {
            g_FreeReadState.needNewLine = false;
            break;
        }
        ++skipped;
    }
    mPromptSkippedLinesAsCommands(false);
    s.iReaderMode = READ_COMMAND;
    noteSkipped(skipped);
}

CommandLineMark mMarkCommandLine() {
    return {mReportedErrorCount(), mInputLinesRead(), mLastNonBlankCharacter() == ';'};
}

void mSkipSubcommandsOfRefusedCommand(const CommandLineMark& mark, const char* commandWord) {
    const StatementState& s = g_StatementState;
    // The command-definition layer writes its errors at once and leaves no error state.
    const bool refused = mGetErrorCount() > 0 || mReportedErrorCount() > mark.reportedErrors;
    if (!refused || s.bEndOfInput > 0 || isDataCommand(commandWord) ||
        std::memcmp(commandWord, "LET ", 4) == 0 || mInputAtInteractiveTerminal())
        return;
    // A line left for the reader to read again (a command that ended the subcommands) is the
    // next command's.
    if (!g_FreeReadState.needNewLine)
        return;
    // A reader that read no line after the command's own may have rewritten the line as it
    // scanned it (a model's terms): the line as read decides.
    const bool more =
        mInputLinesRead() == mark.linesRead ? mark.endsWithSemicolon : mLastNonBlankCharacter() == ';';
    if (!more)
        return;
    // The refusal's messages come before the dropped lines.
    mFlushMessages();
    g_StatementState.iReaderMode = READ_SUBCOMMAND;
    do
        mReadStatement();
    while (mLastNonBlankCharacter() == ';' && s.bEndOfInput <= 0);
    g_StatementState.iReaderMode = READ_COMMAND;
}
