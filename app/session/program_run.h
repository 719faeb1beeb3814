// What a session runs of the program above it (the start-up, app/startup/app_startup.h): the
// console and the window session set up their input and output, start the program, which runs
// the session loop until the session ends, and shut it down. The programs' main files hand the
// start-up's functions over (mProgramRun()).
#pragma once
#include <cstdint>
#include <string>

struct CmProgramRun {
    // Starts the program on its command line; false when start-up failed (the session then still
    // shuts it down).
    bool (*start)(const std::string& commandLine);
    // Shuts the program down.
    int (*finish)();
    // A text of the string table with "%1" replaced by `arg`, as UTF-8 (written before or after
    // the engine runs).
    std::string (*text)(uint32_t id, const std::string& arg);
};
