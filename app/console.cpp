#include "app/console.h"

#include "app/app_startup.h"
#include "command/command_feed.h"
#include "command/command_files.h"
#include "host/sys/process.h"
#include "host/text/cp1252.h"
#include "host/text/terminal_text.h"
#include "host/text/user_text.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "session/session_prefs.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// How much of the session's current (unfinished) line is already on the terminal.
std::size_t g_printedColumns = 0;
// The terminal already ended the current line (the user's Enter at a terminal).
bool g_lineEndShown = false;
// Standard input is a terminal device, which shows what is typed (see ConsoleInput).
bool g_terminalShowsTyping = false;
std::FILE* g_out = stdout;
// The input was given up part-way (a line past the bound): the commands after it never ran, so
// the session does not end as a success.
bool g_inputAbandoned = false;

// Session text on its way to the terminal: control characters from files and data are shown, not
// obeyed.
void writeText(const std::string& text) {
    const std::string utf8 = host::terminalText(host::cp1252ToUtf8(text));
    std::fwrite(utf8.data(), 1, utf8.size(), g_out);
}

void lineEnded(const std::string& text) {
    if (g_printedColumns < text.size())
        writeText(text.substr(g_printedColumns));
    if (!g_lineEndShown)
        std::fputc('\n', g_out);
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

// The input source of the console: shows the unfinished current line (the prompt) and reads one
// typed line into the session window. At the end of input the program is asked to close and no
// more input will come.
bool readTypedLine() {
    CmSession& session = mSessionView();
    const std::string& current = session.line(session.lineCount() - 1).text;
    if (g_printedColumns < current.size()) {
        writeText(current.substr(g_printedColumns));
        g_printedColumns = current.size();
    }
    std::fflush(g_out);
    std::string typed;
    if (!readBoundedLine(typed)) {
        mPostCloseRequest();
        return false;
    }
    if (!typed.empty() && typed.back() == '\r')
        typed.pop_back();
    // Each line on its own (UTF-8 when valid, else Windows-1252): one odd line pasted at a
    // terminal does not change how the next ones are read. A piped file may start with a
    // byte-order mark.
    const std::string text = host::decodeUserText(typed);
    if (g_terminalShowsTyping) {
        g_printedColumns += text.size();
        g_lineEndShown = true;
    }
    session.mTypeLine(text);
    // One line per wait: the message wakes the pump, which then finds the line ready.
    host::postMessage(0, kWakeMessage, 0, 0);
    return true;
}

void onInterrupt(int) {
    g_bUserBreak = 1;
}

// Message boxes have no window to show in: their text (after the caption, when the caption is
// not the program's name) goes to standard error and they take their first button.
int answerBox(const host::MessageBoxRequest& box) {
    const std::string text = host::terminalText(host::cp1252ToUtf8(box.text), true);
    if (!box.caption.empty() && box.caption != "Kestrix" && box.caption != "KESTRIX")
        std::fprintf(stderr, "%s: %s\n", host::terminalText(host::cp1252ToUtf8(box.caption)).c_str(),
                     text.c_str());
    else
        std::fprintf(stderr, "%s\n", text.c_str());
    return host::defaultAnswer(box.type);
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
    session.mEnableCommands(1);
    session.mEnterSubmits(prefs.enterSubmits ? 1 : 0);
    session.onLineEnded = lineEnded;
    mAttachSessionToEngine();
}

int mRunConsoleSession(const std::string& commandLine) {
    std::setlocale(LC_ALL, "C");
    host::setMessageBoxResponder(answerBox);
    g_inputAbandoned = false;

    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);

    mAttachConsoleOutput(stdout,
                         host::standardInputIsTerminal() ? ConsoleInput::Terminal : ConsoleInput::Pipe);
    host::setInputSource(readTypedLine);
    const bool started = mInitInstance(commandLine);

    CmSession& session = mSessionView();
    session.mFlushPendingOutput();
    const std::string& last = session.line(session.lineCount() - 1).text;
    if (started && (g_printedColumns > 0 || !last.empty()))
        lineEnded(last);
    std::fflush(g_out);
    host::setInputSource(nullptr);
    mExitInstance();
    return started && !g_inputAbandoned ? 0 : 1;
}
