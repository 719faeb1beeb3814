#include "bench/support/bench_paths.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace ksxbench {

namespace {

// The folder's name in plain characters: an exit handler may still read it after the program's
// other static objects are gone.
char g_runFolder[4096];

void removeRunFolder() {
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(g_runFolder), error);
}

} // namespace

const char* benchSourceDir() {
    return KSX_BENCH_SOURCE_DIR;
}

const char* runFolder(const char* prefix) {
    if (g_runFolder[0] != '\0')
        return g_runFolder;
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    std::string pattern = (temp / (std::string(prefix) + ".XXXXXX")).string();
    if (pattern.size() >= sizeof g_runFolder || ::mkdtemp(pattern.data()) == nullptr) {
        std::perror("the benchmark's temporary folder");
        std::exit(1);
    }
    pattern.copy(g_runFolder, sizeof g_runFolder - 1);
    std::atexit(removeRunFolder);
    return g_runFolder;
}

ProcessRun runInFolder(const char* folder, const char* command) {
    const auto start = std::chrono::steady_clock::now();
    const std::string line = std::string("exec ") + command;
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        if (::chdir(folder) != 0)
            ::_exit(126);
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

ProcessRun runConsoleSession(const char* folder, const char* name, const char* commands, const char* output) {
    const std::string script = std::string(name) + ".ksx";
    // A script that ends with STOP exits with 0 when every command ran, so a failed session shows.
    std::ofstream(std::filesystem::path(folder) / script) << commands << "STOP\n";
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "ksx13";
    // The session runs in `folder`, so the script and the output are named relative to it.
    const std::string command = "'" + program.string() + "' --console < '" + script + "' > '" +
                                (output != nullptr ? output : "/dev/null") + "'";
    return runInFolder(folder, command.c_str());
}

PeerRun runPeerScript(const char* folder, const std::string& command, const std::string& outFile) {
    const std::string line = command + " > '" + outFile + "'";
    const ProcessRun whole = runInFolder(folder, line.c_str());
    PeerRun r;
    if (whole.seconds < 0)
        return r;
    std::ifstream in(std::filesystem::path(folder) / outFile);
    in >> r.seconds;
    r.megabytes = whole.megabytes;
    return in ? r : PeerRun{};
}

PeerRun runRScript(const char* folder, const std::string& script, const std::string& data) {
    if (std::system("command -v Rscript > /dev/null 2>&1") != 0)
        return {};
    return runPeerScript(folder,
                         "Rscript '" + std::string(benchSourceDir()) + "/" + script + "' '" + data + "'",
                         "r_seconds.txt");
}

TimedRun runTimed(const std::string& command, const std::string& log) {
    const std::string memory = log + ".mem";
    const std::string line = "/usr/bin/time -f %M -o '" + memory + "' " + command + " > '" + log + "' 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(line.c_str());
    TimedRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(memory);
    in >> run.peakKb;
    run.ok = status == 0;
    if (status != 0)
        std::cerr << "command failed (" << status << "): " << command << "\n";
    return run;
}

} // namespace ksxbench
