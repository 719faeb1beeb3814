// Puts shipped macro files where the program looks for them (the MACROS folder beside the test
// program). Test programs share that folder and ctest runs them side by side, so each file is
// written under a name of its own and renamed into place: a test reading a macro never sees one
// half written by another.
#pragma once
#include "host/sys/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace ksxtest {

inline void installShippedMacros(std::initializer_list<const char*> names) {
    namespace fs = std::filesystem;
    const char* resources = std::getenv("KSX13_RESOURCES");
    ASSERT_NE(resources, nullptr) << "KSX13_RESOURCES names the folder of the shipped macros";
    const fs::path from = fs::path(resources) / "MACROS";
    const fs::path to = fs::path(host::programDir()) / "MACROS";
    fs::create_directories(to);
    for (const char* name : names) {
        const fs::path part = to / (std::string(name) + ".part" + std::to_string(::getpid()));
        fs::copy_file(from / name, part, fs::copy_options::overwrite_existing);
        fs::rename(part, to / name);
    }
}

} // namespace ksxtest
