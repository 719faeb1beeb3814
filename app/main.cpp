// Entry point of the main program ksx13. Without a window system the session runs at the
// console; "--console" asks for it explicitly. The other arguments form the command line the
// start-up reads (a file to open, or "/P" and a file to print).
#include "app/command_registry.h"
#include "app/console.h"
#include "app/release.h"

#include <cstdio>
#include <cstring>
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
    mRegisterAllCommands();
    return mRunConsoleSession(commandLine);
}
