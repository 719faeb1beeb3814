// Writing and reading back a worksheet file of 10 numeric columns by 1,000,000 rows (measurement
// data with two decimals): the compound file as the program writes it, committed to disk, and the
// same file read into a new worksheet. The same data are written to a binary file for
// bench/worksheet_file_rds.R, which times R's saveRDS (compressed) and readRDS of the data frame;
// when Rscript is installed the benchmark runs it once and reports the counters
// "rds_write_seconds", "rds_read_seconds" and "rds_read_uncompressed_seconds" (skipped otherwise).
// BM_WriteCurrentWorksheetFile writes the worksheet while it is current, as SAVE does in a session.
// "peak_mb" is the most memory the process held during one write or read beyond what it held
// before (the high-water mark of the resident set, reset before the timed step), against
// "data_mb", the size of the values.
#include "app/startup/engine_reset.h"
#include "bench/peak_memory.h"
#include "bench/support/bench_paths.h"
#include "files/worksheet_file/worksheet_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr INT4 kRows = 1000000;
constexpr INT4 kColumns = 10;

const std::vector<double>& data() {
    static const std::vector<double> values = [] {
        std::vector<double> v(static_cast<size_t>(kRows) * kColumns);
        uint64_t x = 88172645463325252ULL;
        for (double& value : v) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            value = std::round(static_cast<double>(x % 2000000) - 1000000.0) / 100.0;
        }
        return v;
    }();
    return values;
}

std::string filePath() {
    return (std::filesystem::path(ksxbench::runFolder("ksx_bench_worksheet")) / "worksheet.ksw").string();
}

// A worksheet that is not current, so that its columns keep their cells in their own buffers.
CmWorksheet& sourceWorksheet() {
    static CmWorksheet* sheet = [] {
        mResetEngineState();
        mDeleteWorkBook();
        mAddWorksheet(2);
        mAddWorksheet(1);
        CmWorksheet* w = mFindWorksheet(2);
        for (INT4 c = 0; c < kColumns; ++c)
            w->mGetVariable(c + 1, COLUMN_VARIABLE)
                ->cmVarData.mSetNumericValues(kRows, 1, data().data() + static_cast<size_t>(c) * kRows, true);
        return w;
    }();
    return *sheet;
}

struct RdsSeconds {
    double write = -1.0, read = -1.0, readUncompressed = -1.0;
};

RdsSeconds rdsSeconds() {
    static const RdsSeconds seconds = [] {
        const RdsSeconds none;
        if (std::system("command -v Rscript > /dev/null 2>&1") != 0)
            return none;
        const std::string file =
            (std::filesystem::path(ksxbench::runFolder("ksx_bench_worksheet")) / "worksheet.bin").string();
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f)
            return none;
        std::fwrite(data().data(), sizeof(double), data().size(), f); // little-endian host
        std::fclose(f);
        const std::string script = std::string(ksxbench::benchSourceDir()) + "/worksheet_file_rds.R";
        const std::string command =
            "Rscript " + script + " " + file + " " + std::to_string(kRows) + " " + std::to_string(kColumns);
        FILE* pipe = popen(command.c_str(), "r");
        RdsSeconds t = none;
        if (!pipe || std::fscanf(pipe, "%lf %lf %lf", &t.write, &t.read, &t.readUncompressed) != 3)
            t = none;
        if (pipe)
            pclose(pipe);
        std::remove(file.c_str());
        return t;
    }();
    return seconds;
}

void reportR(benchmark::State& state, bool write) {
    const RdsSeconds t = rdsSeconds();
    if (t.write < 0)
        return;
    if (write) {
        state.counters["rds_write_seconds"] = t.write;
    } else {
        state.counters["rds_read_seconds"] = t.read;
        state.counters["rds_read_uncompressed_seconds"] = t.readUncompressed;
    }
    state.counters["data_mb"] = static_cast<double>(data().size() * sizeof(double)) / (1024.0 * 1024.0);
}

void BM_WriteWorksheetFile(benchmark::State& state) {
    CmWorksheet& sheet = sourceWorksheet();
    double peak = 0.0;
    bench::PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        memory.start();
        state.ResumeTiming();
        if (mWriteWorksheetToFile(sheet, filePath(), WORKSHEET_FILE_13) != 0)
            state.SkipWithError("write failed");
        peak = std::max(peak, memory.extraMegabytes());
    }
    state.counters["peak_mb"] = peak;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(filePath())) / 1e6;
    reportR(state, true);
}

// The same write of the current worksheet, as SAVE runs in a session: the columns' cells lie in
// the cell store, written there since the worksheet last stopped being current. The cells are
// written again before each write (untimed), so that each write finds them changed.
void BM_WriteCurrentWorksheetFile(benchmark::State& state) {
    mResetEngineState();
    mDeleteWorkBook();
    mAddWorksheet(1);
    mSetCurrentWorksheet(1);
    CmWorksheet* sheet = mFindWorksheet(1);
    double peak = 0.0;
    bench::PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        for (INT4 c = 0; c < kColumns; ++c)
            sheet->mGetVariable(c + 1, COLUMN_VARIABLE)
                ->cmVarData.mSetNumericValues(kRows, 1, data().data() + static_cast<size_t>(c) * kRows, true);
        memory.start();
        state.ResumeTiming();
        if (mWriteWorksheetToFile(*sheet, filePath(), WORKSHEET_FILE_13) != 0)
            state.SkipWithError("write failed");
        peak = std::max(peak, memory.extraMegabytes());
    }
    state.counters["peak_mb"] = peak;
    state.counters["data_mb"] = static_cast<double>(data().size() * sizeof(double)) / (1024.0 * 1024.0);
    std::filesystem::remove(filePath());
}

void BM_ReadWorksheetFile(benchmark::State& state) {
    mWriteWorksheetToFile(sourceWorksheet(), filePath(), WORKSHEET_FILE_13);
    double peak = 0.0;
    bench::PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        mRemoveWorksheet(3);
        mAddWorksheet(3);
        mSetCurrentWorksheet(1);
        CmWorksheet* target = mFindWorksheet(3);
        memory.start();
        state.ResumeTiming();
        if (mReadWorksheetFromFile(*target, filePath()) != 0 ||
            target->mFindVariable(kColumns, COLUMN_VARIABLE)->cmVarData.mGetNumeric(kRows, 1) !=
                data().back())
            state.SkipWithError("read failed");
        peak = std::max(peak, memory.extraMegabytes());
    }
    state.counters["peak_mb"] = peak;
    reportR(state, false);
    std::filesystem::remove(filePath());
}

// The current worksheet's case runs first: memory that the other cases freed and the allocator
// kept would otherwise take part of its peak unseen.
BENCHMARK(BM_WriteCurrentWorksheetFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteWorksheetFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadWorksheetFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
