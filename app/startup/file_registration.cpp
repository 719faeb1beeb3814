#include "app/startup/file_registration.h"

#include "base/system.h"
#include "host/cursor/cursor.h"
#include "host/sys/disk_names.h"
#include "host/sys/file_types.h"
#include "host/sys/paths.h"
#include "host/sys/spawn.h"

#include <cstdio>

bool mRegisterFileTypes() {
    char release[40];
    std::snprintf(release, sizeof release, "Release %.2f", mGetKsxVersionNumber());
    const std::string program = host::programDir() + "/ksx13";
    const std::vector<host::FileTypeEntry> types = {
        {"kgf", "Kestrix Graph", true},
        {"ksj", "Kestrix Journal", true},
        {"ksp", "Kestrix Portable Worksheet", true},
        {"ksw", "Kestrix Worksheet", true},
        {"kpj", "Kestrix Project", false},
    };
    return host::registerFileTypes(host::userDataFolder(), program, release,
                                   {"Release 11", "Release 12", "Release 13"}, types);
}

bool mFindBrowser(std::string& path) {
    path = host::findProgramOnPath("xdg-open");
    return !path.empty();
}

bool mLaunchBrowser(const std::string& argument) {
    std::string browser;
    if (!mFindBrowser(browser))
        return false;
    const host::CursorHandle before = host::setCursor(host::loadSystemCursor(host::SYSTEM_CURSOR_WAIT));
    // A file or address in the program's text is given to the browser as the system spells it.
    const bool started = host::startProgram({browser, host::diskPath(argument)});
    host::setCursor(before);
    return started;
}

INT4 mExecuteProgram(const std::vector<std::string>& argv) {
    return host::runProgramAndWait(argv);
}
