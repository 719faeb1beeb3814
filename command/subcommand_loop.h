// The loop of a command reader over its subcommand lines. The loop reads each line through the
// subcommand reader (mReadSubcommand: the "SUBC> " prompt, echo and journal, the unknown-word
// and pattern messages), handles ABORT, HELP, END and ignored lines, passes each keyword line to
// the command reader's handler, and stops after at most `maxLines` lines. What differs between
// command readers is given in SubcommandLoop: the order of ABORT and END against a refused line,
// whether HELP on the last line ends the reading, the rule for a refused line, the message when
// the lines run out, and the handler itself. A command reader whose own scanner reads its lines
// takes each line as typed instead (onLine). The command reader acts on how the loop ended.
#pragma once
#include "base/types.h"
#include "command/subcommand_reader.h"

#include <functional>
#include <optional>

// One subcommand line as the subcommand reader gave it back.
struct SubcommandLine {
    INT4 keyword = 0; // SUBC_IGNORED, SUBC_ABORT, SUBC_HELP, SUBC_END, or entry + 3
    INT4 ended = 0;   // the reader refused the line (its arguments or its word)
    INT4 last = 0;    // no further subcommand line follows
    // The table entry (from 1) of a keyword line.
    INT4 entry() const { return keyword - SUBC_FIRST_KEYWORD + 1; }
};

// What the keyword handler asks of the loop after taking a line.
enum class SubcommandStep {
    Next,   // read the next line, unless this line was the last (the loop has Finished)
    ReadOn, // read the next line, even after the last
    Finish, // the subcommands are over (Finished)
    Stop,   // stop reading (Stopped)
};

// How the loop ended.
enum class SubcommandEnd {
    Finished,   // END, a lone period, the last keyword line, or the handler's Finish
    Aborted,    // ABORT, the end of the input, or the loop's stop request
    Refused,    // a refused line that the rule for refused lines does not read past
    HelpAtEnd,  // HELP on the line that ends the subcommands (with helpEndsAtListEnd)
    Stopped,    // the handler's Stop
    OutOfLines, // `maxLines` lines were read (after queuing outOfLinesMessage)
};

// The rule for a refused line when the loop has no onRefused.
enum class RefusedLineRule {
    Stop,                     // reading stops
    ReadOnAtTerminal,         // at an interactive terminal the user may type the line again
    ClearAndReadOnAtTerminal, // the same, after clearing the queued messages
    // At an interactive terminal the user may type the line again, unless it was the last line
    // or the word typed was STOP (the session is closing).
    ReadOnAtTerminalUnlessLastOrStop,
};

struct SubcommandLoop {
    const char* words = nullptr; // the keyword table: `count` words of 4 characters
    const INT4* codes = nullptr; // their pattern codes
    INT4 count = 0;
    INT4 maxLines = 0;
    // ABORT ends the reading before anything else; otherwise a line the reader refused (the end
    // of the input among them) is handled as refused first, and a typed ABORT after that.
    bool abortFirst = true;
    // END on a refused line (NOTE without its terminator) ends the subcommands; otherwise the
    // line counts as refused.
    bool endBeforeRefused = false;
    // An ignored line counts as refused even when the reader did not refuse it.
    bool ignoredIsRefused = false;
    // After HELP, reading stops (HelpAtEnd) when the line ended the subcommands, the input ended
    // or errors are queued.
    bool helpEndsAtListEnd = false;
    // The table is a keyword list of its own nested in an enclosing one (a sub-subcommand level).
    // A keyword line is taken even when the reader refused its arguments; a line that neither
    // list takes, while the level is the second of the nesting, is read again against a table no
    // line matches, so that a word of the enclosing list goes back to it (it ends the level as
    // END does); HELP, and an unknown word whose line ends with ";", read on; any other line that
    // was refused or ended the subcommands ends the reading as Refused. The rules for refused
    // lines above do not apply.
    bool bypassToOuterList = false;
    RefusedLineRule refused = RefusedLineRule::Stop;
    // Queued as an error when a refused line stops the reading under `refused`.
    std::optional<INT4> refusedMessage{};
    // Queued as an error when the lines run out.
    std::optional<INT4> outOfLinesMessage{};
    // Decides on a refused line in place of `refused`: true reads the next line.
    std::function<bool(const SubcommandLine&)> onRefused{};
    // Checked after every line: true ends the reading as Aborted.
    std::function<bool()> stopRequested{};
    // Runs before every line is read (a reader inside a keyword list rewinds the list here).
    std::function<void()> beforeLine{};
    // Takes a keyword line; it may change the line's `ended` and `last`.
    std::function<SubcommandStep(SubcommandLine&)> onKeyword{};
    // Given, the command reader matches each line's word itself, because its own scanner reads
    // the line (a model's terms, a comparison's options): the loop reads each line as typed (the
    // "SUBC> " prompt, echo and journal), leaves the reader reading commands and passes the line
    // here. ABORT, HELP, END, unknown words, refused lines and their messages are the reader's;
    // the table, the rules above and onKeyword are not used. Next and ReadOn read the next line.
    // The end of the input ends the reading as Aborted.
    std::function<SubcommandStep()> onLine{};
};

// Reads subcommand lines until one of the ends above.
SubcommandEnd mRunSubcommandLoop(const SubcommandLoop& loop);

// Passing over the rest of a command's subcommand lines after a failed one read from a file or a
// macro, so that none of them is read as a command.
struct SubcommandBypass {
    INT4 maxLines = 0;
    // A blank line ends the subcommands (it is not counted).
    bool blankLineEnds = false;
    // Sees each line passed over, as it was just read.
    std::function<void()> onLine{};
    // The report reads "* n lines bypassed." rather than "* n lines bypassed".
    bool period = false;
};

// Reads and passes over subcommand lines up to and including the one that ends with "." (or the
// end of the input, or `maxLines` lines), leaves the reader reading commands, and writes the
// report (mWriteLinesBypassed) when lines were passed over. Returns their number.
INT4 mBypassSubcommandLines(const SubcommandBypass& bypass);
// Reads and drops, without a report, the subcommand lines that follow the line last read while
// it ends in ";" (up to one that does not, or the end of the input); the reader is left reading
// subcommands.
void mDropSubcommandLines();
// Writes "* n lines bypassed" (with "." when `period`) as an error line.
void mWriteLinesBypassed(INT4 count, bool period);
