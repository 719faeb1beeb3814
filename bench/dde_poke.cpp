// Storing a link peer's poke: a block of rows x 10 numeric cells poked into an empty range of the
// current worksheet, item by item as the link manager hands them over (begin, one call per cell,
// end). The time per cell should stay flat from 1,000 to 16,000 rows.
#include "app/layer_hooks.h"
#include "app/startup/engine_reset.h"
#include "dde/dde_manager.h"
#include "dde/dde_server.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr INT4 kColumns = 10;

void BM_PokeNumbers(benchmark::State& state) {
    mInstallLayerHooks();
    const INT4 rows = static_cast<INT4>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        mDeleteWorkBook();
        mResetEngineState();
        mAddWorksheet(1);
        mDDEResetExchange();
        const std::string topic = "[Untitled]" + mGetCurrentWorksheetTitle().str();
        state.ResumeTiming();
        const _MROWCOL first{1, 1}, size{rows, kColumns};
        _MROWCOL position{0, 0};
        const char* service = "KESTRIX";
        bool ok = mDDENotify(DNOTIFY_BEGINDATA, service, topic.c_str(), "R1C1", &position, &size, &first,
                             nullptr, nullptr, 1);
        _DATAITEM field;
        field.type = DI_NUMBER;
        for (INT4 r = 0; r < rows && ok; ++r)
            for (INT4 c = 0; c < kColumns && ok; ++c) {
                position = {r, c};
                field.value = r + c / 16.0;
                ok = mDDENotify(DNOTIFY_DATAITEM, service, topic.c_str(), "R1C1", &position, &size, &first,
                                nullptr, &field, 1);
            }
        ok = ok && mDDENotify(DNOTIFY_ENDDATA, service, topic.c_str(), "R1C1", &position, &size, &first,
                              nullptr, nullptr, 1);
        if (!ok || mGetRCRowCt(COLUMN_VARIABLE, kColumns) != rows)
            state.SkipWithError("the poke was not stored");
    }
    state.SetItemsProcessed(state.iterations() * rows * kColumns);
    mDeleteWorkBook();
}

BENCHMARK(BM_PokeNumbers)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
