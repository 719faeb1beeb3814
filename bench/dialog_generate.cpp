// A generated dialog with 4000 named columns chosen: reading and checking the dialog's record,
// putting the 4000 names into its variables box, and generating the command (every name
// quoted, the line continued every 70 columns). The target is under 0.1 s for the whole step.
#include "app/engine_reset.h"
#include "command/command_feed.h"
#include "command/dialog_generator.h"
#include "command/dialog_record.h"
#include "command/dialog_source.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const char* const kDescribe = R"(dialog 1
box "Display Descriptive Statistics" 300 160 0 7 help 1
group 0
group 2 3
group 4 5
group 1 6 7
element list 0 5 5 100 140 -1
element button 0 240 140 50 14 -1 8="OK"
element static 0 110 5 120 10 -1 10="&Variables:"
element text 0 110 16 180 12 -1 7=1 8=-1 9=1 21=-1 27="DESCRIBE " 29="Variables"
element static 0 110 40 120 10 -1 10="&By variable (optional):"
element text 0 110 51 180 12 -1 7=0 8=1 9=1 21=-1 27=";\n  BY " 29="By variable"
element button 1 185 140 50 14 -1 8="Cancel"
element button 2 110 140 50 14 -1 8="Help"
template 3 5
end
)";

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

} // namespace

BENCHMARK_MAIN();
