// A dialog table of 500 rows: every cell of three columns written one by one (each write checked
// against its column), then the row checks and the cell checks of the book, then the table's
// command text. The target: the whole round under 50 ms.
#include "command/dialog/table_book.h"
#include "app/startup/engine_reset.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_checks.h"
#include "command/dialog/dialog_generator.h"
#include "command/dialog/dialog_source.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_checks.h"
#include "command/dialog/table_text.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr uint32_t kRows = 500;

const char* kSource =
    "dialog 1\n"
    "box \"Attributes\" 400 300 0 1\n"
    "element special 2 0 0 0 0 -1 7=\"SYMBOL\"\n"
    "element table 0 10 30 300 100 -1 7=8 8=\"Attributes\" 9=8\n"
    "column 5 0 60 \"\" \"\" \"\" \"\" -1 -2\n"
    "column 1 0 70 \"Type\" \"\" \"Type\" \" Type\" -1 -1 keywords \"Auto\" \"Circle\" \"Square\" "
    "\"Triangle\""
    " arg.1=4 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1\n"
    "column 4 0 60 \"Size\" \"\" \"Size\" \" Size\" -1 -1"
    " arg.1=4 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1\n"
    "column 4 0 60 \"Color\" \"\" \"Color\" \" Color\" -1 -1 keywords \"Auto\" \"Black\" \"Red\" \"Green\""
    " arg.1=4 arg.7=1 arg.8=-1 arg.9=1 arg.10=1 arg.11=1 arg.14=-1 arg.17=-1 arg.21=-1 arg.24=1\n"
    "order 1 2 3\n"
    "template 0 1\n"
    "end\n";

const char* kTypes[] = {"Circle", "Square", "Triangle"};
const char* kColors[] = {"Black", "Red", "Green"};

void BM_FillCheckAndWriteTable(benchmark::State& state) {
    mDeleteWorkBook();
    mResetEngineState();
    mAddWorksheet(1);
    std::string error;
    CmDialogRecord record(mAssembleDialogRecord(kSource, 1, error));
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<uint8_t> values = record.defaults();
    std::size_t length = 0;
    for (auto _ : state) {
        mBeginTableBook(&record);
        mBeginGeneratorSession(1);
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
        const CmTableHandle h = mCreateTable(1);
        CmTable* t = mTableOf(h);
        t->rowCt = t->maxRows = kRows;
        mOpenTable(h);
        bool ok = true;
        {
            CmPushedTable pushed(h);
            for (uint32_t r = 1; r <= kRows && ok; ++r) {
                ok = mSetCellText(1, kTypes[r % 3], false, r) &&
                     mSetCellText(2, std::to_string(1 + r % 7), false, r) &&
                     mSetCellText(3, kColors[r % 3], false, r);
            }
        }
        mCloseTable(h, true);
        CmTableFailure failure;
        ok = ok && mCheckTables(failure) && mCheckTableCells(failure);
        mBeginCommandText(record, values);
        ok = ok && mTableCommandText(1) == 0;
        length = mPendingCommandSlot(2).value_or("").size();
        mFreeTableBook();
        mEndGeneratorSession(1, false);
        mBeginTableBook(nullptr);
        if (!ok) {
            state.SkipWithError("a write, check or the command text failed");
            return;
        }
    }
    state.counters["command_bytes"] = static_cast<double>(length);
}

} // namespace

BENCHMARK(BM_FillCheckAndWriteTable)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
