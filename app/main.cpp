// Entry point of the main program ksx13. With a display (and the window module built) the
// program opens its windows; without one the session runs at the console, and "--console" asks
// for the console explicitly. The window module is loaded only when windows open. The other
// arguments form the command line the start-up reads (a file to open, or "/P" and a file to print);
// "--help" prints the usage, an option the program does not know is refused with it (status 2),
// and "--" ends the options so that a file name may begin with '-'.
#include "app/console.h"
#include "app/release.h"
#include "app/window_session.h"
#include "commands/command_registration.h"
#include "graph/graph_request.h"
#include "host/front/front_end_loader.h"
#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "host/sys/process.h"
#include "host/text/cp1252.h"
#include "messages/message_ids.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// A text of the string table with "%1" replaced by `arg`, as UTF-8.
std::string loadText(uint32_t id, const std::string& arg = {}) {
    std::string text;
    host::loadString(id, text);
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, arg);
    return host::cp1252ToUtf8(text);
}

void printUsage(std::FILE* to) {
    std::fputs(loadText(STR_USAGE, host::configFolder()).c_str(), to);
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
            if (std::strcmp(arg, "--version") == 0) {
                std::printf("%s Release %s\n", ksx::kProgramName, ksx::kRelease);
                return 0;
            }
            if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                printUsage(stdout);
                return 0;
            }
            if (std::strcmp(arg, "--console") == 0) {
                console = true;
                continue;
            }
            if (std::strcmp(arg, "--replies-in-input") == 0) {
                repliesInInput = true;
                continue;
            }
            std::fprintf(stderr, "%s\n\n", loadText(STR_UNKNOWN_OPTION, arg).c_str());
            printUsage(stderr);
            return 2;
        }
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += argv[i];
    }
    // Graphs drawn are not kept for reading back (what tests do): a session holds no copy of them.
    mKeepDrawnGraphs(false);
    try {
        mRegisterAllCommands();
#ifdef KSX_WITH_WINDOWS
        if (!console && host::front::displayNamed()) {
            // A front end that cannot be loaded or cannot open the display leaves the console.
            std::string why;
            if (host::front::WindowFrontEnd* frontEnd = host::front::loadWindowFrontEnd(argc, argv, why)) {
                const int code = mRunWindowSession(commandLine, *frontEnd);
                delete frontEnd;
                return code;
            }
        }
#else
        static_cast<void>(console);
#endif
        return mRunConsoleSession(commandLine, repliesInInput);
    } catch (const std::bad_alloc&) {
        // Memory ran out where no command could be abandoned: the program ends, saying why.
        std::string text;
        host::loadString(MSG_OUT_OF_MEMORY, text);
        std::fprintf(stderr, "%s\n", host::cp1252ToUtf8(text).c_str());
        return 1;
    }
}
