// Start-up of the program with the default cell store.
//
// BM_ConsoleStartToStop runs the whole program as a user does: `ksx13 --console` is started with
// "STOP" on its standard input and its output thrown away; the time is the process's life from
// spawn to exit (start-up, session header, first prompt, STOP, shut-down). The program is the
// ksx13 beside this benchmark's folder (build/bin/ksx13), or the one KSX13_PROGRAM names.
//
// BM_StartupInProcess measures the start-up steps alone inside this process: application object,
// preference store, templates, main frame and documents, exports, engine set-up, first worksheet,
// then the exit step.
#include "app/app_object.h"
#include "app/app_startup.h"
#include "app/preference_pages.h"
#include "base/preferences.h"
#include "host/sys/paths.h"
#include "host/win/msgbox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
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

// A fresh configuration folder, so that no earlier INI file is read.
std::string scratchConfig() {
    char pattern[] = "/tmp/ksx-bench-startup-XXXXXX";
    return ::mkdtemp(pattern) ? pattern : "/tmp";
}

void BM_ConsoleStartToStop(benchmark::State& state) {
    const std::string program = programPath();
    const std::string config = scratchConfig();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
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
        const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        if (failed == 0) {
            const char stop[] = "STOP\n";
            [[maybe_unused]] const ssize_t written = ::write(input[1], stop, sizeof stop - 1);
        }
        ::close(input[1]);
        int status = 0;
        if (failed != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError(("cannot run " + program).c_str());
            break;
        }
    }
    std::filesystem::remove_all(config);
}
BENCHMARK(BM_ConsoleStartToStop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupInProcess(benchmark::State& state) {
    const std::string config = scratchConfig();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (!std::getenv("KSX13_RESOURCES"))
        ::setenv("KSX13_RESOURCES", (std::filesystem::path(host::programDir()) / ".." / "bin").c_str(), 1);
    host::setMessageBoxResponder(
        [](const host::MessageBoxRequest& box) { return host::defaultAnswer(box.type); });
    for (auto _ : state) {
        CmApplication& app = mCreateApplication();
        mSetPrefStore(mPREF_Initialize(nullptr, "KSX13.INI"));
        mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
        if (!app.mCreateWindows() || !mPrepareSession("")) {
            state.SkipWithError("start-up failed");
            break;
        }
        mExitInstance();
    }
    std::filesystem::remove_all(config);
}
BENCHMARK(BM_StartupInProcess)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
