// Start-up of the program with its windows, to a usable window.
//
// BM_WindowStartToUsable starts `ksx13` (no --console) on the display the environment names, with
// the window module's test hook given an empty script: the moment the session first waits for
// input with its windows shown, the module writes the session window's text to a file and closes
// the main window. The time is from spawn until that file exists (the program's shut-down is not
// counted); the target is under one second. Run it with a display, e.g.
//   xvfb-run -a build/bench/bench_window_startup
// The program is the ksx13 beside this benchmark's folder (build/bin/ksx13), or the one
// KSX13_PROGRAM names.
#include "host/sys/paths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string programPath() {
    if (const char* path = std::getenv("KSX13_PROGRAM"); path && *path)
        return path;
    return (std::filesystem::path(host::programDir()) / ".." / "bin" / "ksx13").string();
}

// Starts the program and waits for the window's text file; the seconds that took, or a negative
// value when the program could not be run or ended without writing it.
double startToUsable(const std::string& program, const std::filesystem::path& textFile) {
    std::filesystem::remove(textFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string arg0 = "ksx13";
    char* argv[] = {arg0.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    double seconds = -1;
    for (;;) {
        if (std::filesystem::exists(textFile)) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return seconds;
}

void BM_WindowStartToUsable(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: run it under xvfb-run");
        return;
    }
    char pattern[] = "/tmp/ksx-bench-window-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern) ? pattern : "/tmp";
    std::ofstream(folder / "empty.lines").close();
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    ::setenv("KSX13_GUI_SCRIPT", (folder / "empty.lines").c_str(), 1);
    ::setenv("KSX13_GUI_TEXT", (folder / "window.txt").c_str(), 1);
    ::unsetenv("KSX13_GUI_SHOT");
    const std::string program = programPath();
    for (auto _ : state) {
        const double seconds = startToUsable(program, folder / "window.txt");
        if (seconds < 0) {
            state.SkipWithError(("no window from " + program).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WindowStartToUsable)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
