#include "app/console.h"

#include "app/app_shell.h"
#include "app/cell_store_sizing.h"
#include "command/engine_support.h"
#include "command/session_loop.h"
#include "host/text/cp1252.h"
#include "host/win/msgbox.h"
#include "session/command_feed.h"
#include "session/line_store.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// How much of the session's current (unfinished) line is already on the terminal.
std::size_t g_printedColumns = 0;
// The terminal already ended the current line (the user's Enter at a terminal).
bool g_lineEndShown = false;
bool g_inputIsTerminal = false;
std::FILE* g_out = stdout;

void writeText(const std::string& text) {
    const std::string utf8 = host::cp1252ToUtf8(text);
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

// Shows the unfinished current line (the prompt) and waits for one typed line.
void waitForInput() {
    CmSession& session = mSessionView();
    const std::string& current = session.line(session.lineCount() - 1).text;
    if (g_printedColumns < current.size()) {
        writeText(current.substr(g_printedColumns));
        g_printedColumns = current.size();
    }
    std::fflush(g_out);
    std::string typed;
    if (!std::getline(std::cin, typed)) {
        mPostCloseRequest();
        return;
    }
    if (!typed.empty() && typed.back() == '\r')
        typed.pop_back();
    const std::string text = host::utf8ToCp1252(typed).value_or(std::string());
    if (g_inputIsTerminal) {
        g_printedColumns += text.size();
        g_lineEndShown = true;
    }
    session.mTypeLine(text);
}

void onInterrupt(int) {
    g_bUserBreak = 1;
}

// Message boxes have no window to show in: their text goes to standard error and they take
// their first button.
int answerBox(const host::MessageBoxRequest& box) {
    const std::string text = host::cp1252ToUtf8(box.text);
    std::fprintf(stderr, "%s\n", text.c_str());
    return host::defaultAnswer(box.type);
}

} // namespace

void mAttachConsoleOutput(std::FILE* out) {
    g_out = out;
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

int mRunConsoleSession() {
    std::setlocale(LC_ALL, "C");
    // Numbers are read and written with the decimal character of the user's locale settings.
    mLoadLocaleSeparators();
    g_inputIsTerminal = isatty(STDIN_FILENO) != 0;
    std::error_code error;
    mSetStartupDirectory(std::filesystem::current_path(error).string());
    host::setMessageBoxResponder(answerBox);

    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);

    if (!mSizeCellStore())
        return 1;

    mAttachConsoleOutput(stdout);
    mSetInputWaitPump(waitForInput);
    CmSession& session = mSessionView();

    mSessionMainLoop();

    mSessionView().mFlushPendingOutput();
    const std::string& last = session.line(session.lineCount() - 1).text;
    if (g_printedColumns > 0 || !last.empty())
        lineEnded(last);
    std::fflush(g_out);
    return 0;
}
