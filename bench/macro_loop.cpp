// A global macro whose DO loop runs LET K1 = K1 + K2 for K2 = 1 to n, the whole program run as
// a user does: `ksx13 --console` in a scratch folder holding the macro file, with "NOECHO",
// "LET K1 = 0", "%MLOOP" and "STOP" on its standard input; the time is the process's life from
// spawn to exit. The program is the ksx13 beside this benchmark's folder (build/bin/ksx13), or
// the one KSX13_PROGRAM names. The argument is n.
//
// The reference is R's `system.time(for (k2 in 1:1e6) k1 <- k1 + k2)`.
#include "host/sys/paths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string programPath() {
    if (const char* path = std::getenv("KSX13_PROGRAM"); path && *path)
        return path;
    return (std::filesystem::path(host::programDir()) / ".." / "bin" / "ksx13").string();
}

std::string scratchFolder() {
    char pattern[] = "/tmp/ksx-bench-macro-XXXXXX";
    return ::mkdtemp(pattern) ? pattern : "/tmp";
}

void BM_MacroDoLoop(benchmark::State& state) {
    const std::string program = programPath();
    const std::string folder = scratchFolder();
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    {
        std::ofstream macro(folder + "/MLOOP.MAC");
        macro << "GMACRO\nMLOOP\nDO K2 = 1:" << state.range(0) << "\nLET K1 = K1 + K2\nENDDO\nENDMACRO\n";
    }
    for (auto _ : state) {
        int input[2];
        if (::pipe(input) != 0) {
            state.SkipWithError("pipe failed");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char arg0[] = "ksx13", arg1[] = "--console";
        char* argv[] = {arg0, arg1, nullptr};
        pid_t pid = 0;
        const std::string here = std::filesystem::current_path().string();
        std::filesystem::current_path(folder);
        const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        std::filesystem::current_path(here);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        if (failed == 0) {
            const char text[] = "NOECHO\nLET K1 = 0\n%MLOOP\nSTOP\n";
            [[maybe_unused]] const ssize_t written = ::write(input[1], text, sizeof text - 1);
        }
        ::close(input[1]);
        int status = 0;
        if (failed != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError(("cannot run " + program).c_str());
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MacroDoLoop)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
