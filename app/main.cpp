// Entry point of the main program ksx13. Without a window system the session runs at the
// console; "--console" asks for it explicitly.
#include "app/command_registry.h"
#include "app/console.h"
#include "app/release.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s Release %s\n", ksx::kProgramName, ksx::kRelease);
            return 0;
        }
    }
    mRegisterAllCommands();
    return mRunConsoleSession();
}
