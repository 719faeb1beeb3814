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
//
// Measured (files counted with `strace -f -e trace=openat,rename,fsync`, instructions with
// callgrind): at first KSX13.INI was opened about 200 times a session (each read of a key looked
// for the missing file again) and each key saved at exit was a new file and a rename (4 renames),
// with 58 shared libraries loaded and 22.9 M instructions to STOP, two thirds of them the dynamic
// loader's symbol look-ups; 0.17-0.19 s on the clock against python -c pass 0.155 s (load 30).
// After the file was looked for once and the keys saved in one new file (1 rename, the flush's 2
// fsyncs; later runs write nothing when no setting changed), drawing, compound files and the
// session bus went into modules loaded on first use and the string table was read in one piece:
// 10 libraries and 7.2 M instructions, 0.037-0.056 s of processor time under load 40 against
// python's 0.15-0.20 s; on a quiet machine (load 1-2, 15 runs interleaved with python's) 0.051-0.089 s
// on the clock (least, median) and 0.062 s of processor time, against 0.092-0.178 s and 0.12 s.
#include "app/preferences/preference_pages.h"
#include "app/startup/app_object.h"
#include "app/startup/app_startup.h"
#include "base/preferences.h"
#include "host/sys/paths.h"
#include "host/win/msgbox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Runs `argv` with "STOP" on its standard input and its output thrown away; false when it cannot
// be run or does not end with status 0.
bool runToStop(const std::string& program, std::vector<std::string> args) {
    int input[2];
    if (::pipe(input) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (failed == 0) {
        const char stop[] = "STOP\n";
        [[maybe_unused]] const ssize_t written = ::write(input[1], stop, sizeof stop - 1);
    }
    ::close(input[1]);
    int status = 0;
    return failed == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void consoleStartToStop(benchmark::State& state, const std::string& config) {
    const std::string program = programPath();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    for (auto _ : state)
        if (!runToStop(program, {"ksx13", "--console"})) {
            state.SkipWithError(("cannot run " + program).c_str());
            break;
        }
    std::filesystem::remove_all(config);
}

void BM_ConsoleStartToStop(benchmark::State& state) {
    consoleStartToStop(state, scratchConfig());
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

// The same with an INI file that holds every key of every page: 50 custom lists, 50 value
// orders, 150 date/time patterns and four recent files, then what each page writes back.
void BM_ConsoleStartToStopFullIni(benchmark::State& state) {
    const std::string config = scratchConfig();
    std::filesystem::create_directories(config + "/kestrix");
    std::ofstream ini(config + "/kestrix/KSX13.INI");
    ini << "[General]\nDisplay Separator Warnings=True\nMoreNumericalErrorInfo=False\nMemoryMgmt=0\n"
           "TrapFloatInvalidNumber=True\nTrapFloatDenormal=False\nTrapFloatZeroDivide=True\n"
           "TrapFloatOverflow=True\nTrapFloatUnderflow=False\nTrapFloatInexact=False\n"
           "TrapFloatUnemulated=True\nTrapFloatSqrtNeg=True\nTrapFloatStackOverflow=True\n"
           "TrapFloatStackUnderflow=True\nCriticalErrorOption=1\nShowRecentFiles=True\nIndicatorSwitch=0010\n"
           "ActiveWindow=Data\nDefMemoryPoolPageSize=65535\nEFileMemoryMax=80\nUndoEnabled=False\n"
           "MaxPercentOfFreeMemory=50\n[DialogBox]\nUseAllColumns=True\n[Custom Lists]\n";
    for (int i = 0; i < 50; ++i)
        ini << "CUSTOMLIST" << i << "=#first" << i << ",second" << i << ",third" << i << ",fourth" << i
            << "\n";
    ini << "[Value Order]\n";
    for (int i = 0; i < 50; ++i)
        ini << "VORDER" << i << "=#low" << i << ",middle" << i << ",high" << i << "\n";
    ini << "[Date/Time]\n";
    const char* dates[] = {"yyyy-mm-dd", "dd/mm/yyyy", "mm/dd/yy", "d-mmm-yyyy", "mmm d, yyyy"};
    for (int i = 0; i < 50; ++i)
        ini << "DATE" << i << "=" << dates[i % 5] << "\nTIME" << i << "=hh:mm" << (i % 2 ? ":ss" : "")
            << "\nDATE-TIME" << i << "=" << dates[i % 5] << " hh:mm\n";
    ini << "[RecentFileList]\n";
    for (int i = 1; i <= 4; ++i)
        ini << "FileName" << i << "=/tmp/file" << i << ".KSW\n";
    ini.close();
    // Every page reads the file and writes all its keys back (the lists above among them), so
    // that the file holds every key the program reads.
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (!std::getenv("KSX13_RESOURCES"))
        ::setenv("KSX13_RESOURCES", (std::filesystem::path(host::programDir()) / ".." / "bin").c_str(), 1);
    ZHANDLE store = mPREF_Initialize(nullptr, "KSX13.INI");
    mSetPrefStore(store);
    for (PREFMSG message : {PREF_LOAD, PREF_SAVE, PREF_END})
        mBroadcastPrefMessage(g_PrefPages, kPrefPageCount, message, store, nullptr);
    mPREF_Terminate(store);
    mSetPrefStore(nullptr);
    state.counters["ini_bytes"] =
        static_cast<double>(std::filesystem::file_size(config + "/kestrix/KSX13.INI"));
    consoleStartToStop(state, config);
}
BENCHMARK(BM_ConsoleStartToStopFullIni)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: R started and ended with nothing to do.
void BM_RscriptNothing(benchmark::State& state) {
    for (auto _ : state)
        if (!runToStop("Rscript", {"Rscript", "-e", "invisible(0)"})) {
            state.SkipWithError("Rscript cannot be run");
            break;
        }
}
BENCHMARK(BM_RscriptNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

// The best peer: Python started and ended with nothing to do.
void BM_PythonNothing(benchmark::State& state) {
    for (auto _ : state)
        if (!runToStop("/usr/bin/python3", {"python3", "-c", "pass"})) {
            state.SkipWithError("python3 cannot be run");
            break;
        }
}
BENCHMARK(BM_PythonNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
