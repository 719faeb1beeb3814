// A generated dialog with 4000 named columns chosen: reading and checking the dialog's record,
// putting the 4000 names into its variables box, and generating the command (every name
// quoted, the line continued every 70 columns). The target is under 0.1 s for the whole step.
// The second benchmark is the whole run a user makes: the dialog opened from its files with its
// variable list filled with the worksheet's 4000 named columns, chosen into the box (which is
// checked), OK, the entries checked and the command generated, the last entry kept. One box
// holds at most 1000 items (the item table of the entry checks), so 1000 of the 4000 are chosen.
#include "app/startup/engine_reset.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_generator.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/dialog_record.h"
#include "command/dialog/dialog_run.h"
#include "command/dialog/dialog_source.h"
#include "command/dialog/dialog_window.h"
#include "command/dialog/entry_check.h"
#include "host/sys/paths.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The Display Descriptive Statistics dialog with its two text boxes given by `variablesBox` and
// `byBox` (the element lines' kind and flags, up to the prefix field).
std::string describeDialog(const std::string& variablesBox, const std::string& byBox) {
    return "dialog 1\n"
           "box \"Display Descriptive Statistics\" 300 160 0 7 help 1\n"
           "group 0\n"
           "group 2 3\n"
           "group 4 5\n"
           "group 1 6 7\n"
           "element list 0 5 5 100 140 -1\n"
           "element button 0 240 140 50 14 -1 8=\"OK\"\n"
           "element static 0 110 5 120 10 -1 10=\"&Variables:\"\n"
           "element text " +
           variablesBox +
           " 27=\"DESCRIBE \" 29=\"Variables\"\n"
           "element static 0 110 40 120 10 -1 10=\"&By variable (optional):\"\n"
           "element text " +
           byBox +
           " 27=\";\\n  BY \" 29=\"By variable\"\n"
           "element button 1 185 140 50 14 -1 8=\"Cancel\"\n"
           "element button 2 110 140 50 14 -1 8=\"Help\"\n"
           "template 3 5\n"
           "end\n";
}

// Plain text boxes: the generator's own work without the entry checks.
const std::string kDescribe =
    describeDialog("0 110 16 180 12 -1 7=1 8=-1 9=1 21=-1", "0 110 51 180 12 -1 7=0 8=1 9=1 21=-1");

void BM_Generate4000Names(benchmark::State& state) {
    mResetEngineState();
    CmDialogFiles files;
    std::string error;
    if (!mAssembleDialogSource(kDescribe, files, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::string> names;
    for (int i = 1; i <= 4000; ++i)
        names.push_back("Name" + std::to_string(i));
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
        const auto offsets = mParseDialogIndex(files.index);
        auto record = mParseDialogRecord(files.definitions, (*offsets)[1]);
        mConvertRecordDecimals(*record);
        std::string chosen;
        for (const std::string& name : names) {
            if (!chosen.empty())
                chosen += ' ';
            chosen += name;
        }
        std::vector<int16_t> values(static_cast<std::size_t>(record->elementCount()), 0);
        std::vector<std::string> texts(values.size());
        texts[3] = chosen;
        const std::vector<uint8_t> entry = mBuildValueEntry(values, texts);
        INT4 cancelled = 0;
        mGenerateCommand(*record, entry, cancelled);
        bytes = mPendingCommandSlot(2).value_or("").size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["command_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Generate4000Names)->Unit(benchmark::kMillisecond);

// The authored Display Descriptive Statistics dialog: its variables box takes columns.
const std::string kAuthored = describeDialog("2 110 16 180 12 -1 7=1 8=-1 9=1 10=1 14=-1 17=-1 21=-1 24=1",
                                             "2 110 51 180 12 -1 7=0 8=1 9=1 10=1 14=-1 17=-1 21=-1 24=1");

void BM_OpenChooseAndGenerate4000Columns(benchmark::State& state) {
    namespace fs = std::filesystem;
    mDeleteWorkBook();
    mResetEngineState();
    mAddWorksheet(1);
    for (int c = 1; c <= 4000; ++c) {
        mSetNumericCell(c, 1, c);
        mSetNumericCell(c, 2, c + 1);
        mSetVarLabel(COLUMN_VARIABLE, c, ("Name" + std::to_string(c)).c_str(), 0, 0);
    }
    CmDialogFiles files;
    std::string error;
    if (!mAssembleDialogSource(kAuthored, files, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    char pattern[] = "/tmp/ksx_bench_dlg_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const std::string before = host::runtimeFilesDir();
    std::error_code ignored;
    fs::copy_file(fs::path(before) / "KSX13.STR", dir / "KSX13.STR", ignored);
    std::ofstream(dir / "KSX13.INX", std::ios::binary) << files.index;
    std::ofstream(dir / "KSX13.DLG", std::ios::binary) << files.definitions;
    setenv("KSX13_RESOURCES", dir.string().c_str(), 1);
    std::size_t offered = 0;
    host::setDialogResponder([&](host::WindowId d) {
        host::setFocus(host::childById(d, 3));
        const uint32_t list = kMultipleListOffset;
        offered = static_cast<std::size_t>(host::listCount(d, list));
        host::listSelectItemRange(d, list, 0, kItemTableSize - 1, true);
        host::sendMessage(d, host::WM_COMMAND, list | (host::LBN_DBLCLK << 16), 0);
        host::clickButton(d, 1);
    });
    std::size_t bytes = 0;
    for (auto _ : state) {
        mResetDialogMemory();
        if (mRunDialogCommand(1) != 1) {
            state.SkipWithError("the dialog generated no command");
            break;
        }
        bytes = mPendingCommandSlot(2).value_or("").size();
        benchmark::DoNotOptimize(bytes);
    }
    host::setDialogResponder({});
    mResetDialogMemory();
    setenv("KSX13_RESOURCES", before.c_str(), 1);
    fs::remove_all(dir, ignored);
    state.counters["offered"] = static_cast<double>(offered);
    state.counters["command_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OpenChooseAndGenerate4000Columns)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
