// Entry point of the main program ksx13. With a display (and the window module built) the
// program opens its windows; without one, or with a script on standard input (a redirected file
// or a pipe), the session runs at the console, and "--console" asks for the console explicitly. The window
// module is loaded only when windows open. The other arguments form the command line the start-up reads (a
// file to open, or "/P" and a file to print);
// "--help" prints the usage, an option the program does not know is refused with it (status 2),
// and "--" ends the options so that a file name may begin with '-'.
#include "app/session/console.h"
#include "app/session/window_session.h"
#include "app/startup/app_startup.h"
#include "app/startup/program_text.h"
#include "app/startup/release.h"
#include "app/startup/runtime_files.h"
#include "commands/command_registration.h"
#include "graph/requests/graph_request.h"
#include "host/front/front_end_loader.h"
#include "host/profile/profile.h"
#include "host/sys/disk_names.h"
#include "host/sys/process.h"
#include "messages/message_ids.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

namespace {

void printUsage(std::FILE* to) {
    std::fputs(mProgramText(STR_USAGE, host::configFolder()).c_str(), to);
}

// The status of a program that printed what it was asked for (the usage, the release): 0 when it
// reached the output, else 1 with the reason on the error stream (a full disk, a closed output),
// so that a caller does not take a lost text for a printed one.
// The caller clears errno before it prints.
int printedStatus() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return 0;
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "%s\n", mProgramText(STR_WRITE_ERROR, std::strerror(error)).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // A save larger than the file-size limit fails with its message; the session goes on.
    host::ignoreFileSizeLimitSignal();
    std::string commandLine;
    bool console = false;
    bool repliesInInput = false;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (options && arg[0] == '-' && arg[1] != '\0') {
            if (std::strcmp(arg, "--") == 0) {
                options = false;
                continue;
            }
            if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-V") == 0) {
                errno = 0;
                std::printf("%s Release %s\n", ksx::kProgramName, ksx::kRelease);
                return printedStatus();
            }
            if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                errno = 0;
                printUsage(stdout);
                return printedStatus();
            }
            if (std::strcmp(arg, "--console") == 0) {
                console = true;
                continue;
            }
            if (std::strcmp(arg, "--replies-in-input") == 0) {
                repliesInInput = true;
                continue;
            }
            std::fprintf(stderr, "%s\n\n", mProgramText(STR_UNKNOWN_OPTION, arg).c_str());
            printUsage(stderr);
            return 2;
        }
        // "-" names standard input, where the session reads its commands anyway.
        if (options && std::strcmp(arg, "-") == 0)
            continue;
        if (!commandLine.empty())
            commandLine += ' ';
        // A file named on the command line is named as the system spells it (UTF-8).
        commandLine += host::programPath(argv[i]);
    }
    if (!mRuntimeFilesPresent(stderr))
        return 1;
    // Graphs drawn are not kept for reading back (what tests do): a session holds no copy of them.
    mKeepDrawnGraphs(false);
    try {
        mRegisterAllCommands();
#ifdef KSX_WITH_WINDOWS
        // A script on standard input (a redirected file, a pipe) runs at the console whatever
        // the display: its commands are the session's input, its output goes where it was sent.
        if (!console && !host::standardInputIsScript() && host::front::displayNamed()) {
            // A front end that cannot be loaded or cannot open the display leaves the console.
            std::string why;
            if (host::front::WindowFrontEnd* frontEnd = host::front::loadWindowFrontEnd(argc, argv, why)) {
                const int code = mRunWindowSession(commandLine, *frontEnd, mProgramRun());
                delete frontEnd;
                return code;
            }
        }
#else
        static_cast<void>(console);
#endif
        // At the console a file named on the command line that is not there ends the program
        // before its session starts, as a script that cannot be read does.
        std::string file = commandLine;
        mParsePrintCommandLine(file);
        if (!file.empty() && !std::filesystem::exists(std::filesystem::path(host::diskPath(file)))) {
            std::fprintf(stderr, "%s\n", mProgramText(STR_FILE_ARGUMENT_MISSING, file).c_str());
            return 1;
        }
        return mRunConsoleSession(commandLine, mProgramRun(), repliesInInput);
    } catch (const std::bad_alloc&) {
        // Memory ran out where no command could be abandoned: the program ends, saying why.
        std::fprintf(stderr, "%s\n", mProgramText(MSG_OUT_OF_MEMORY).c_str());
        return 1;
    }
}
