// Runs the program at its console in `folder` (`ksx13 --console` with the lines as its input,
// its output to out.txt there), with the folder's own settings and the resources it finds beside
// itself; true when it ended with status 0.
#pragma once
#include "support/test_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline bool runProgram(const std::filesystem::path& folder, const std::string& lines) {
    std::ofstream(folder / "in.txt") << lines;
    std::filesystem::create_directories(folder / "config");
    const std::string command = "cd '" + folder.string() + "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                "' --console < in.txt > out.txt 2>&1";
    return std::system(command.c_str()) == 0;
}
