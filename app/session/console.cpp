#include "app/session/console.h"

#include "command/command_feed.h"
#include "command/command_files.h"
#include "dde/dde_server.h"
#include "host/profile/profile.h"
#include "host/sys/line_editor.h"
#include "host/sys/process.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"
#include "host/text/terminal_text.h"
#include "host/win/file_dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/reported_errors.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "session/session_output.h"
#include "session/session_prefs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// How much of the session's current (unfinished) line is already on the terminal.
std::size_t g_printedColumns = 0;
// The terminal already ended the current line (the user's Enter at a terminal).
bool g_lineEndShown = false;
// Standard input is a terminal device, which shows what is typed (see ConsoleInput).
bool g_terminalShowsTyping = false;
std::FILE* g_out = stdout;
// The keyboard is a terminal: lines are edited there, on `g_editStream`, which is standard
// output when that is the terminal, else the terminal itself (/dev/tty, else standard error),
// so that a log the output goes to (> log.txt, | tee log.txt) gets what the session writes
// without a terminal, and the user still sees the prompt and the line typed.
bool g_keyboardAtTerminal = false;
std::FILE* g_editStream = nullptr;
// Standard output is a pipe (to tee, a pager).
bool g_outputIsPipe = false;
// The terminal opened for the editing, closed at the end of the session.
std::FILE* g_openedTerminal = nullptr;
// The character sets of the output (the terminal's when it is one, else UTF-8) and of the
// terminal the lines are edited on.
host::TerminalCharset g_outCharset;
host::TerminalCharset g_editCharset;
// Ctrl+C while the editor waits for a line: the line is dropped (set by the signal's handler).
volatile std::sig_atomic_t g_waitingAtPrompt = 0;
volatile std::sig_atomic_t g_promptInterrupted = 0;

// The output is a log while the keyboard is at a terminal: the prompt is shown on the terminal
// and written to the log with the line typed after it.
bool logWhileTyping() {
    return g_keyboardAtTerminal && !g_terminalShowsTyping;
}
// The input was given up part-way (a line past the bound): the commands after it never ran, so
// the session does not end as a success.
bool g_inputAbandoned = false;
// The input ended before a command (STOP) ended the session.
bool g_inputEnded = false;
// The error of the first write to the output that failed (a full disk, a closed file); 0 while
// every write succeeds. No one sees the session then, so no more of its input is read.
int g_outputError = 0;

// Notes a failed write or flush of the output (`written` false).
void checkOutput(bool written) {
    if (!written && g_outputError == 0)
        g_outputError = errno != 0 ? errno : EIO;
}
// Ctrl+C came while a script ran: the command running stops at its next check, and the script
// is given up at its next line.
volatile std::sig_atomic_t g_scriptInterrupted = 0;
// Standard input is a terminal: a person is there to answer the program's questions.
bool g_personAtTerminal = false;
// The input holds the replies to the questions, written as typed at a terminal.
bool g_repliesInInput = false;

// Session text on its way to the terminal: control characters from files and data are shown, not
// obeyed.
void writeText(std::string_view text) {
    // Printable ASCII and tabs (most lines) go over as they are: both conversions keep them.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || c == '\t';
    });
    if (plain) {
        checkOutput(std::fwrite(text.data(), 1, text.size(), g_out) == text.size());
        return;
    }
    const std::string shown = g_outCharset.encode(text);
    checkOutput(std::fwrite(shown.data(), 1, shown.size(), g_out) == shown.size());
}

// A question's text on the output and, when the output is a log, on the terminal the reply is
// typed at.
void writeQuestion(const std::string& text) {
    const std::string shown = g_outCharset.encode(text, true);
    std::fputs(shown.c_str(), g_out);
    std::fflush(g_out);
    if (logWhileTyping() && g_editStream != nullptr) {
        std::fputs(g_editCharset.encode(text, true).c_str(), g_editStream);
        std::fflush(g_editStream);
    }
}

// The lines of a "Results for:" banner the session put above the current command: printed after
// the command's input lines (its SUBC>, CONT> and DATA> lines), before its output, so that the
// banner never stands between a command and its subcommands.
std::vector<std::string> g_heldTitleLines;

bool isInputEcho(const std::string& text) {
    return text.starts_with("SUBC> ") || text.starts_with("CONT> ") || text.starts_with("DATA> ") ||
           text == "SUBC>" || text == "CONT>" || text == "DATA>";
}

void writeHeldTitleLines() {
    if (g_heldTitleLines.empty())
        return;
    std::vector<std::string> held;
    held.swap(g_heldTitleLines);
    // A line begun on the terminal (a prompt) is ended first (by the banner's first, empty line)
    // and written again after them.
    if (g_printedColumns > 0 && !g_lineEndShown && !held.front().empty())
        std::fputc('\n', g_out);
    g_printedColumns = 0;
    g_lineEndShown = false;
    for (const std::string& line : held) {
        writeText(line);
        std::fputc('\n', g_out);
    }
}

void lineEnded(const std::string& text) {
    if (!isInputEcho(text))
        writeHeldTitleLines();
    if (g_printedColumns < text.size())
        writeText(std::string_view(text).substr(g_printedColumns));
    if (!g_lineEndShown)
        checkOutput(std::fputc('\n', g_out) != EOF);
    g_printedColumns = 0;
    g_lineEndShown = false;
}

// A message that only wakes the waiting loop (WM_NULL).
constexpr uint32_t kWakeMessage = 0;

// Reads one line of standard input, of at most kMaxCommandFileLine characters. A longer line (a
// device without line ends, a damaged file) ends the input with a message rather than filling the
// memory; false then, and at the end of the input.
bool readBoundedLine(std::string& typed) {
    typed.clear();
    std::streambuf* in = std::cin.rdbuf();
    bool any = false;
    for (int ch = in->sbumpc(); ch != std::char_traits<char>::eof(); ch = in->sbumpc()) {
        any = true;
        if (ch == '\n')
            return true;
        if (typed.size() >= kMaxCommandFileLine) {
            mWriteMessageArgs(g_MessageCollector, MSG_INPUT_LINE_TOO_LONG, MSG_TO_SESSION, ERROR_MSG,
                              {static_cast<INT4>(kMaxCommandFileLine)});
            g_inputAbandoned = true;
            return false;
        }
        typed += static_cast<char>(ch);
    }
    return any;
}

// Where the lines typed at a terminal are kept between sessions.
std::string historyFile() {
    return host::configFolder() + "/history";
}

// Reads one line of the session's input. At a terminal the system's line editor, when there is
// one, edits the line after the prompt `shown` (already on the terminal) and keeps the history;
// without one the keys' escape sequences are taken out of the line. A pipe is read as it is.
bool readConsoleLine(const std::string& shown, std::string& typed) {
    if (!g_keyboardAtTerminal)
        return readBoundedLine(typed);
    if (!host::lineEditorAvailable() || g_editStream == nullptr) {
        // The terminal's own line editing; the prompt goes to the terminal when the output does
        // not.
        if (logWhileTyping() && g_editStream != nullptr) {
            std::fputs(g_editCharset.encode(shown).c_str(), g_editStream);
            std::fflush(g_editStream);
        }
        // Ctrl+C here is the terminal's own: it drops the line typed so far.
        g_waitingAtPrompt = 1;
        const bool read = readBoundedLine(typed);
        g_waitingAtPrompt = 0;
        if (!read)
            return false;
        typed = g_editCharset.decode(host::withoutKeySequences(typed));
        return true;
    }
    // A pipe's reader (tee) shows the output on the terminal: what the session wrote there is
    // shown before the prompt, and the line typed goes back to it with the output, where the
    // terminal shows it once.
    const bool throughPipe = logWhileTyping() && g_outputIsPipe;
    if (throughPipe)
        host::waitForStandardOutputRead(300);
    g_promptInterrupted = 0;
    g_waitingAtPrompt = 1;
    std::optional<std::string> line = host::readEditedLine(g_editCharset.encode(shown), g_terminalShowsTyping,
                                                           &g_promptInterrupted, throughPipe);
    g_waitingAtPrompt = 0;
    if (!line)
        return false;
    *line = g_editCharset.decode(*line);
    if (line->size() > kMaxCommandFileLine) {
        mWriteMessageArgs(g_MessageCollector, MSG_INPUT_LINE_TOO_LONG, MSG_TO_SESSION, ERROR_MSG,
                          {static_cast<INT4>(kMaxCommandFileLine)});
        g_inputAbandoned = true;
        return false;
    }
    host::addLineToHistory(*line);
    typed = std::move(*line);
    return true;
}

// The input source of the console: shows the unfinished current line (the prompt) and reads one
// typed line into the session window. At the end of input the program is asked to close and no
// more input will come.
bool readTypedLine() {
    CmSession& session = mSessionView();
    const std::string& current = session.line(session.lineCount() - 1).text;
    // A new command's prompt: what the last command held back comes first.
    if (g_printedColumns == 0 && !isInputEcho(current))
        writeHeldTitleLines();
    // A log gets the prompt with the line typed after it (the terminal shows it meanwhile).
    if (g_printedColumns < current.size() && !logWhileTyping()) {
        writeText(current.substr(g_printedColumns));
        g_printedColumns = current.size();
    }
    checkOutput(std::fflush(g_out) == 0);
    if (g_outputError != 0) {
        g_inputAbandoned = true;
        mPostCloseRequest();
        return false;
    }
    if (g_scriptInterrupted != 0) {
        // A user who interrupts a script means to stop it: its remaining lines are not run.
        mWriteMessageArgs(g_MessageCollector, MSG_SCRIPT_INTERRUPTED, MSG_TO_SESSION, NOTE_MSG, {});
        g_inputAbandoned = true;
        g_inputEnded = true;
        mPostCloseRequest();
        return false;
    }
    // While the prompt waits, other programs' transactions are taken in; one that leaves work for
    // the exchange (an execute string, data to signal or to store) wakes the pump first.
    if (!mDDEWaitForConsoleInput()) {
        host::postMessage(0, kWakeMessage, 0, 0);
        return true;
    }
    std::string typed;
    if (!readConsoleLine(current, typed)) {
        g_inputEnded = true;
        mPostCloseRequest();
        return false;
    }
    if (!typed.empty() && typed.back() == '\r')
        typed.pop_back();
    // Each line on its own (UTF-8 when valid, else Windows-1252): one odd line pasted at a
    // terminal does not change how the next ones are read. A piped file may start with a
    // byte-order mark.
    const std::string text = host::decodeTypedCommandLine(typed);
    if (g_terminalShowsTyping) {
        g_printedColumns += text.size();
        g_lineEndShown = true;
    }
    session.mTypeLine(text);
    // One line per wait: the message wakes the pump, which then finds the line ready.
    host::postMessage(0, kWakeMessage, 0, 0);
    return true;
}

// Ctrl+C asks the running command or macro to stop at its next check; a second one within a
// second ends the program (the command did not stop). A script is given up after the command;
// where a person types the commands (or the input is written as typed, with its replies) the
// session goes on.
void onInterrupt(int) {
    // At the prompt Ctrl+C drops the line being typed; no command runs to be stopped.
    if (g_waitingAtPrompt != 0) {
        g_promptInterrupted = 1;
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    static timespec last{};
    static bool pressed = false;
    const double since = static_cast<double>(now.tv_sec - last.tv_sec) + (now.tv_nsec - last.tv_nsec) / 1e9;
    if (pressed && since < 1.0) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
        return;
    }
    pressed = true;
    last = now;
    g_bUserBreak = 1;
    if (!g_personAtTerminal && !g_repliesInInput)
        g_scriptInterrupted = 1;
}

// A box's text on one session line: its line breaks become blanks.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\r' || ch == '\n') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += ch;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

const char* answerWord(int answer) {
    switch (answer) {
    case host::IDOK:
        return "OK";
    case host::IDCANCEL:
        return "Cancel";
    case host::IDABORT:
        return "Abort";
    case host::IDRETRY:
        return "Retry";
    case host::IDIGNORE:
        return "Ignore";
    case host::IDYES:
        return "Yes";
    default:
        return "No";
    }
}

// The buttons of a question, as a person at the terminal types them (their first letters).
std::vector<int> buttonsOf(unsigned type) {
    switch (type & 0xF) {
    case host::MB_OKCANCEL:
        return {host::IDOK, host::IDCANCEL};
    case host::MB_ABORTRETRYIGNORE:
        return {host::IDABORT, host::IDRETRY, host::IDIGNORE};
    case host::MB_YESNOCANCEL:
        return {host::IDYES, host::IDNO, host::IDCANCEL};
    case host::MB_YESNO:
        return {host::IDYES, host::IDNO};
    case host::MB_RETRYCANCEL:
        return {host::IDRETRY, host::IDCANCEL};
    default:
        return {host::IDOK};
    }
}

// The answer a question gets when nobody can be asked: its default button (a question that
// risks data has No as its default), and Cancel where the box offers it, so that nothing is
// saved, replaced or dropped unasked.
int unaskedAnswer(unsigned type) {
    if ((type & 0xF) == host::MB_YESNOCANCEL)
        return host::IDCANCEL;
    return host::defaultAnswer(type);
}

// Asks a question at the terminal: its text and buttons on the session's output, one reply line
// from standard input (the terminal). The end of the input takes the unasked answer.
int askAtTerminal(const std::string& text, unsigned type) {
    const std::vector<int> buttons = buttonsOf(type);
    for (;;) {
        std::string choices;
        for (int b : buttons)
            choices += std::string(choices.empty() ? "" : ", ") + answerWord(b);
        writeQuestion((g_printedColumns > 0 ? "\n" : "") + text + " (" + choices + ")? ");
        g_printedColumns = 0;
        std::string reply;
        if (!readBoundedLine(reply))
            return unaskedAnswer(type);
        if (!reply.empty() && reply.back() == '\r')
            reply.pop_back();
        // A terminal shows the reply as it is typed; a reply read from a pipe is shown here.
        if (!g_terminalShowsTyping)
            std::fprintf(g_out, "%s\n",
                         g_outCharset.encode(host::decodeUserText(g_editCharset.decode(reply))).c_str());
        const std::size_t first = reply.find_first_not_of(" \t");
        if (first == std::string::npos)
            return unaskedAnswer(type);
        for (int b : buttons)
            if (std::tolower(static_cast<unsigned char>(reply[first])) ==
                std::tolower(static_cast<unsigned char>(answerWord(b)[0])))
                return b;
        // A person types the reply again; a reply line of the input is read once, so that a
        // line that answers nothing does not let the question read the rest of the input.
        if (!g_personAtTerminal)
            return unaskedAnswer(type);
    }
}

// Message boxes have no window to show in. A message goes into the session (an error line when
// its icon says so). A question is asked at the terminal when a person is there or the input
// holds the replies (its next line is the reply); otherwise it takes its unasked answer without
// reading any input line, and the session says so once per question.
int answerBox(const host::MessageBoxRequest& box) {
    std::string text = oneLine(box.text);
    if (!box.caption.empty() && box.caption != "Kestrix" && box.caption != "KESTRIX" &&
        box.caption != "Error")
        text = oneLine(box.caption) + ": " + text;
    const bool question = buttonsOf(box.type).size() > 1;
    if (question && (g_personAtTerminal || g_repliesInInput)) {
        const int answer = askAtTerminal(text, box.type);
        // A script's reply that declines what the command was to do (No to replacing its file)
        // leaves the script's work undone, as the unasked No does.
        if (!g_personAtTerminal && (answer == host::IDNO || answer == host::IDCANCEL))
            mCountReportedError();
        return answer;
    }
    const int answer = question ? unaskedAnswer(box.type) : host::IDOK;
    if (mIsCloseRequested()) {
        // The session has ended: only standard error is left to say it.
        std::fprintf(stderr, "%s\n", host::terminalText(host::cp1252ToUtf8(text), true).c_str());
        return answer;
    }
    if (question) {
        mNoteUnaskedQuestion(text, answerWord(answer));
        // No or Cancel declines what the command was to do: the script did not get its work done.
        if (answer == host::IDNO || answer == host::IDCANCEL)
            mCountReportedError();
        return answer;
    }
    const unsigned icon = box.type & 0xF0;
    // A text that carries its own mark ("* ERROR * ...", as a stream failure's does) keeps it
    // and says by it whether it is an error; another is marked by its icon.
    const bool marked =
        text.starts_with("* ERROR *") || text.starts_with("* WARNING *") || text.starts_with("* NOTE *");
    // A run-time error (a write that failed, a link that could not be made) is a failure
    // whatever its box's icon: the command did not do its work.
    const bool failure = marked ? text.starts_with("* ERROR *")
                                : icon == host::MB_ICONSTOP || icon == host::MB_ICONEXCLAMATION ||
                                      text.starts_with("Run-Time Error");
    if (failure)
        mCountReportedError();
    if (marked)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_BOX_MARKED_TEXT, MSG_TO_SESSION, PLAIN_MSG,
                                {std::string_view(text)});
    else
        mQueueMessageArgsUnique(g_MessageCollector, failure ? MSG_BOX_ERROR_TEXT : MSG_BOX_NOTE_TEXT,
                                MSG_TO_SESSION, PLAIN_MSG, {std::string_view(text)});
    return answer;
}

// File dialogs at the console: a person at the terminal types the file's name (an empty line
// cancels); without one the dialog is cancelled.
std::optional<std::string> answerFileDialog(const host::FileDialogRequest& request) {
    if (!g_personAtTerminal)
        return std::nullopt;
    writeQuestion((g_printedColumns > 0 ? "\n" : "") +
                  (request.title.empty() ? std::string(request.save ? "Save As" : "Open") : request.title) +
                  ": file name (empty to cancel)? ");
    g_printedColumns = 0;
    std::string reply;
    if (!readBoundedLine(reply))
        return std::nullopt;
    while (!reply.empty() && (reply.back() == '\r' || reply.back() == ' '))
        reply.pop_back();
    const std::size_t first = reply.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    return host::decodeUserText(g_editCharset.decode(reply.substr(first)));
}

} // namespace

void mAttachConsoleOutput(std::FILE* out, ConsoleInput input) {
    g_out = out;
    g_terminalShowsTyping = input == ConsoleInput::Terminal;
    g_printedColumns = 0;
    g_lineEndShown = false;
    SessionPrefs& prefs = mGetSessionPrefs();
    prefs.commandsEnabled = true;
    mResetSessionView(prefs.lines);
    CmSession& session = mSessionView();
    session.mKeepCommandsEnabled(true);
    session.mEnterSubmits(prefs.enterSubmits ? 1 : 0);
    session.onLineEnded = lineEnded;
    g_heldTitleLines.clear();
    session.onTitleLine = [](const std::string& text) { g_heldTitleLines.push_back(text); };
    mAttachSessionToEngine();
}

int mRunConsoleSession(const std::string& commandLine, const CmProgramRun& program, bool repliesInInput) {
    // The terminal's character set is the one the user's locale names; the program's own
    // locale is the C locale.
    const host::TerminalCharset userCharset(host::userCharset());
    std::setlocale(LC_ALL, "C");
    host::setMessageBoxResponder(answerBox);
    host::setFileDialogResponder(answerFileDialog);
    g_inputAbandoned = false;
    g_inputEnded = false;
    g_outputError = 0;
    g_scriptInterrupted = 0;
    mClearReportedErrorCount();
    mForgetUnaskedQuestions();
    mSetWelcomeText(STR_WELCOME_CONSOLE);
    // The questions about unsaved work are put only where a person answers them.
    g_personAtTerminal = host::standardInputIsTerminal();
    g_repliesInInput = repliesInInput;
    mSetWorkQuestionsAnswered(g_personAtTerminal);
    mSetInputHoldsReplies(repliesInInput);
    mSetTypedQuestionsAnswered(g_personAtTerminal || repliesInInput);

    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);

    const bool outputAtTerminal = host::standardOutputIsTerminal();
    g_keyboardAtTerminal = host::standardInputIsTerminal();
    g_outputIsPipe = host::standardOutputIsPipe();
    g_outCharset = outputAtTerminal ? userCharset : host::TerminalCharset();
    g_editCharset = userCharset;
    g_editStream = nullptr;
    g_openedTerminal = nullptr;
    if (g_keyboardAtTerminal) {
        if (outputAtTerminal) {
            g_editStream = stdout;
        } else {
            g_openedTerminal = host::openControllingTerminal();
            g_editStream = g_openedTerminal != nullptr ? g_openedTerminal
                                                       : (host::standardErrorIsTerminal() ? stderr : nullptr);
        }
        host::setLineEditorTerminal(g_editStream, !userCharset.isUtf8() && userCharset.isSingleByte());
    }
    mAttachConsoleOutput(stdout, g_keyboardAtTerminal && outputAtTerminal ? ConsoleInput::Terminal
                                                                          : ConsoleInput::Pipe);
    const bool editing = g_editStream != nullptr && host::lineEditorAvailable();
    // The lines typed at earlier sessions at a terminal come back with Up.
    if (editing)
        host::loadLineHistory(historyFile());
    host::setInputSource(readTypedLine);
    const bool started = program.start(commandLine);

    CmSession& session = mSessionView();
    session.mFlushPendingOutput();
    const std::string& last = session.line(session.lineCount() - 1).text;
    if (g_printedColumns == 0)
        writeHeldTitleLines();
    if (started && (g_printedColumns > 0 || !last.empty()))
        lineEnded(last);
    writeHeldTitleLines();
    checkOutput(std::fflush(g_out) == 0);
    host::setInputSource(nullptr);
    if (editing)
        host::saveLineHistory(historyFile());
    program.finish();
    checkOutput(std::fflush(g_out) == 0 && std::ferror(g_out) == 0);
    if (g_openedTerminal != nullptr) {
        host::setLineEditorTerminal(stdout, false);
        std::fclose(g_openedTerminal);
        g_openedTerminal = nullptr;
    }
    g_editStream = nullptr;
    g_keyboardAtTerminal = false;
    host::setFileDialogResponder(nullptr);
    mSetWorkQuestionsAnswered(false);
    mSetInputHoldsReplies(false);
    mSetTypedQuestionsAnswered(true);
    if (!started)
        return kConsoleExitStartFailed;
    // Output that could not be written is a session given up, at a terminal too: no one saw it.
    if (g_outputError != 0) {
        std::fprintf(stderr, "%s\n",
                     program.text(STR_OUTPUT_NOT_WRITTEN, std::strerror(g_outputError)).c_str());
        return kConsoleExitIncomplete;
    }
    if (g_inputAbandoned)
        return kConsoleExitIncomplete;
    // A person at a terminal saw what happened; a script's caller learns it from the status.
    if (g_personAtTerminal)
        return kConsoleExitSuccess;
    if (g_inputEnded)
        return kConsoleExitIncomplete;
    return mReportedErrorCount() > 0 ? kConsoleExitCommandFailed : kConsoleExitSuccess;
}
