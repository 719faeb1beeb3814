// Entry point of the main program ksx13. With a display (and the window module built) the
// program opens its windows; without one the session runs at the console, and "--console" asks
// for the console explicitly. The window module is loaded only when windows open. The other
// arguments form the command line the start-up reads (a file to open, or "/P" and a file to print).
#include "app/command_registry.h"
#include "app/console.h"
#include "app/release.h"
#include "app/window_session.h"
#include "host/front/front_end_loader.h"
#include "host/resource/strings.h"
#include "host/text/cp1252.h"
#include "messages/message_ids.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    bool console = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s Release %s\n", ksx::kProgramName, ksx::kRelease);
            return 0;
        }
        if (std::strcmp(argv[i], "--console") == 0) {
            console = true;
            continue;
        }
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += argv[i];
    }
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
        return mRunConsoleSession(commandLine);
    } catch (const std::bad_alloc&) {
        // Memory ran out where no command could be abandoned: the program ends, saying why.
        std::string text;
        host::loadString(MSG_OUT_OF_MEMORY, text);
        std::fprintf(stderr, "%s\n", host::cp1252ToUtf8(text).c_str());
        return 1;
    }
}
