// Scrolling the data window over a column of ten million rows.
//
// BM_GridPageRedraw starts `ksx13` (no --console) on the display the environment names with the
// window module's test hook given a script: RANDOM fills C1 with 10^7 rows, then "#grid bench N"
// scrolls the data window down the column a page at a time (N pages spread over the whole column),
// each page drawn at once, and writes the mean and longest time of a redraw to a file. The
// benchmark reports the mean as its time per iteration and the longest as a counter; the target
// is under 50 ms a page. Run it with a display, e.g.
//   xvfb-run -a build/bench/bench_grid_scroll
// The program is the ksx13 beside this benchmark's folder (build/bin/ksx13), or the one
// KSX13_PROGRAM names.
//
// BM_GridPageCells measures the program's side alone, without windows: the texts of one page (40
// rows by 12 columns) read from a 10^7-row worksheet at places spread over it.
#include "app/startup/engine_reset.h"
#include "host/sys/paths.h"
#include "worksheet/access.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kRows = 10'000'000;
constexpr int kPages = 200;

std::string programPath() {
    if (const char* path = std::getenv("KSX13_PROGRAM"); path && *path)
        return path;
    return (std::filesystem::path(host::programDir()) / ".." / "bin" / "ksx13").string();
}

// Runs the program on the script; true when it ended normally.
bool runProgram(const std::string& program, const std::filesystem::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string arg0 = "ksx13";
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_GridPageRedraw(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: run it under xvfb-run");
        return;
    }
    char pattern[] = "/tmp/ksx-bench-grid-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern) ? pattern : "/tmp";
    std::ofstream(folder / "scroll.lines") << "RANDOM " << kRows << " C1\n#grid bench " << kPages << "\n";
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    ::setenv("KSX13_GUI_SCRIPT", (folder / "scroll.lines").c_str(), 1);
    ::setenv("KSX13_GUI_BENCH", (folder / "bench.txt").c_str(), 1);
    ::unsetenv("KSX13_GUI_TEXT");
    ::unsetenv("KSX13_GUI_SHOT");
    const std::string program = programPath();
    for (auto _ : state) {
        std::filesystem::remove(folder / "bench.txt");
        if (!runProgram(program, folder)) {
            state.SkipWithError(("the program failed: " + program).c_str());
            break;
        }
        // "pages N rows R mean_ms M max_ms X first_cell T"
        std::ifstream report(folder / "bench.txt");
        std::string word;
        double mean = -1, longest = -1, rows = 0;
        while (report >> word) {
            if (word == "mean_ms")
                report >> mean;
            else if (word == "max_ms")
                report >> longest;
            else if (word == "rows")
                report >> rows;
        }
        if (mean < 0) {
            state.SkipWithError("no timing from the window module");
            break;
        }
        state.SetIterationTime(mean / 1000.0);
        state.counters["max_ms"] = longest;
        state.counters["rows"] = rows;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GridPageRedraw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_GridPageCells(benchmark::State& state) {
    mResetEngineState();
    mCreateDeditWindow();
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    for (INT4 column = 1; column <= 3; ++column) {
        std::vector<double> values(kRows);
        for (int i = 0; i < kRows; ++i)
            values[static_cast<std::size_t>(i)] = i * 0.25 + column;
        mSetNumericCells(column, 1, kRows, values.data());
    }
    const CmWorksheetView& view = *worksheet->mGetView();
    int page = 0;
    for (auto _ : state) {
        const INT4 first = 1 + static_cast<INT4>((static_cast<long long>(page++) * 7919 * 40) % (kRows - 40));
        benchmark::DoNotOptimize(mGetGridPage(*worksheet, view, first, 40, 1, 12));
    }
    mResetEngineState();
}
BENCHMARK(BM_GridPageCells)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
