// Entry point of the main program ksx13. Without a window system the session runs at the
// console; "--console" asks for it explicitly. The other arguments form the command line the
// start-up reads (a file to open, or "/P" and a file to print).
#include "app/command_registry.h"
#include "app/console.h"
#include "app/release.h"
#include "host/resource/strings.h"
#include "host/text/cp1252.h"
#include "messages/message_ids.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s Release %s\n", ksx::kProgramName, ksx::kRelease);
            return 0;
        }
        if (std::strcmp(argv[i], "--console") == 0)
            continue;
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += argv[i];
    }
    try {
        mRegisterAllCommands();
        return mRunConsoleSession(commandLine);
    } catch (const std::bad_alloc&) {
        // Memory ran out where no command could be abandoned: the program ends, saying why.
        std::string text;
        host::loadString(MSG_OUT_OF_MEMORY, text);
        std::fprintf(stderr, "%s\n", host::cp1252ToUtf8(text).c_str());
        return 1;
    }
}
