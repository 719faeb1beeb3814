#include "data/sort/sort_command.h"

#include "columns/engine_utilities.h"
#include "columns/levels.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/store_bridge.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

SortCommandState g_SortCommandState;

namespace {

constexpr INT4 kSortCommandMaxSubcommandLines = 5000;

// Subcommand words and their argument patterns: BY and DESCENDING take one or more columns,
// text columns included; NOCASE and ASCII take nothing.
constexpr char kSortWords[] = "BY  DESCNOCAASCI";
constexpr INT4 kSortCodes[] = {11928, 11928, 0, 0};
constexpr INT4 kWordCount = 4;
static_assert(sizeof kSortWords - 1 == 4 * kWordCount);
enum : INT4 { KEY_BY = SUBC_FIRST_KEYWORD, KEY_DESCENDING, KEY_NOCASE, KEY_ASCII };

INT4 cellsPerRowOf(INT4 width) {
    return width > 0 ? (width - 1) / 8 + 1 : 1;
}

// The integer work area at `area` as an array (its first slot is element 0).
INT4* integers(CellStore& store, INT4 area) {
    return reinterpret_cast<INT4*>(store.base() + (static_cast<std::size_t>(area) - 1) * 4);
}

// The cells from the integer work area at `area` on, as the bits of numbers.
uint64_t* sortedValues(CellStore& store, INT4 area) {
    return reinterpret_cast<uint64_t*>(integers(store, area));
}

// SORT C1 C2 and the like: one numeric column sorted by itself (BY it alone, or no BY), whose
// sorted values are the whole result, read at the offset its pair was read at.
bool sortsOneNumericColumnByItself(const SortCommandState& state) {
    return state.pairs == 1 && state.inputWidths.front() == 0 && state.byColumns.size() == 1 &&
           state.byColumns.front() == state.inputs.front() &&
           mGetVarOffsetByRef(COLUMN_VARIABLE, state.inputs.front()) == state.inputOffsets.front();
}

// The output column of a sort by itself takes the sorted values from the cells where they were
// sorted: the row index's area, the store's top, is given back and the column's new block starts
// there, so that the values need not move (they are moved should the block lie elsewhere).
bool takeSortedValues(INT4 outputColumn, INT4 area, INT4 rows, CellStore& store) {
    const INT4 sortedAt = (area - 1) / 2; // the cell before the first value
    mFreeWorkArea(rows, WORK_INTEGER, rows);
    const INT4 before = mGetSevereErrorCount();
    mAllocColumnStorage(rows, outputColumn, 0, 1, store);
    const INT4 outputOffset = mGetVarOffsetByRef(COLUMN_VARIABLE, outputColumn);
    if (mGetSevereErrorCount() > before || mGetErrorCount() > 0 || outputOffset <= 0)
        return false;
    if (outputOffset != sortedAt)
        std::memmove(store.at(outputOffset + 1), store.at(sortedAt + 1), static_cast<std::size_t>(rows) * 8);
    mNoteVarChanged(COLUMN_VARIABLE, outputColumn);
    return true;
}

// The columns on the subcommand line just read.
std::vector<INT4> lineColumns() {
    std::vector<INT4> columns;
    for (INT4 n = 1; n <= g_StatementState.iArgCount; ++n)
        columns.push_back(mGetArgId(n));
    return columns;
}

void readSortSubcommands(SortCommandState& state) {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kSortWords,
        .codes = kSortCodes,
        .count = kWordCount,
        .maxLines = kSortCommandMaxSubcommandLines,
        // the line's arguments were refused: reading goes on unless the line was the last or an
        // error is queued
        .onRefused = [](const SubcommandLine& line) { return line.last == 0 && mGetErrorCount() <= 0; },
        .onKeyword =
            [&state](const SubcommandLine& line) {
                switch (line.keyword) {
                case KEY_BY:
                    state.byColumns = lineColumns();
                    break;
                case KEY_DESCENDING:
                    state.descendingColumns = lineColumns();
                    break;
                case KEY_NOCASE:
                    state.caseBlind = true;
                    break;
                case KEY_ASCII:
                    state.caseBlind = false;
                    break;
                default:
                    break;
                }
                return SubcommandStep::Next;
            },
    });
    if (end == SubcommandEnd::Aborted)
        state.stopped = true;
}

// (kind, number) pairs of columns for the length check.
std::vector<INT4> columnPairs(const std::vector<INT4>& columns) {
    std::vector<INT4> pairs;
    for (const INT4 c : columns) {
        pairs.push_back(COLUMN_VARIABLE);
        pairs.push_back(c);
    }
    return pairs;
}

// The common row count of the columns (0 after message 3 or 14).
INT4 equalLength(const std::vector<INT4>& columns) {
    const std::vector<INT4> pairs = columnPairs(columns);
    const INT4 before = mGetErrorCount();
    INT4 rows = 0;
    mCheckEqualLengths(rows, static_cast<INT4>(columns.size()), pairs.data());
    return mGetErrorCount() > before ? 0 : rows;
}

// The saved display formats, value lists and value orders of the inputs, freed on every path.
class SavedAttributes {
public:
    explicit SavedAttributes(const std::vector<INT4>& inputs)
        : count_(static_cast<INT4>(inputs.size())), formats_(mSaveColumnFormats(inputs.data(), count_)),
          values_(mSaveLegalValues(inputs.data(), count_)), orders_(mSaveValueOrders(inputs.data(), count_)) {
    }
    ~SavedAttributes() {
        mFreeColumnFormats(formats_);
        mFreeLegalValues(values_);
        mFreeValueOrders(orders_);
    }
    SavedAttributes(const SavedAttributes&) = delete;
    SavedAttributes& operator=(const SavedAttributes&) = delete;

    // Gives record i of each kind to outputs[i].
    void giveTo(const std::vector<INT4>& outputs) const {
        if (formats_ != nullptr)
            mRestoreColumnFormats(formats_, outputs.data(), count_);
        if (values_ != nullptr)
            mRestoreLegalValues(values_, outputs.data(), count_);
        if (orders_ != nullptr)
            mRestoreValueOrders(orders_, outputs.data(), count_);
    }

private:
    INT4 count_;
    CmFormatSaveBlock* formats_;
    CmLegalValuesSaveBlock* values_;
    CmValueOrderSaveBlock* orders_;
};

} // namespace

void mResetSortCommandState() {
    g_SortCommandState = SortCommandState{};
}

void mReadSortCommand(INT4&) {
    SortCommandState& state = g_SortCommandState;
    state = SortCommandState{};
    const INT4 count = g_StatementState.iArgCount;
    if (count < 2 || count % 2 != 0) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    state.pairs = count / 2;
    for (INT4 i = 1; i <= count; ++i)
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
    for (INT4 i = 1; i <= state.pairs; ++i) {
        const INT4 in = mGetArgId(i);
        state.inputs.push_back(in);
        state.outputs.push_back(mGetArgId(state.pairs + i));
        const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, in);
        state.inputOffsets.push_back(mGetVarOffsetByRef(COLUMN_VARIABLE, in));
        state.inputWidths.push_back(width);
        state.cellsPerRow += cellsPerRowOf(width);
    }
    if (mLastNonBlankCharacter() == ';')
        readSortSubcommands(state);
    if (state.byColumns.empty())
        state.byColumns.push_back(state.inputs.front());
}

void mSortCommand(INT4&) {
    SortCommandState& state = g_SortCommandState;
    if (!state.stopped)
        mSortColumns(state, g_CellStore);
}

bool mSortColumns(SortCommandState& state, CellStore& store) {
    // The descending flag goes to a column's first place in the BY list.
    std::vector<INT4> descending(state.byColumns.size(), 0);
    for (const INT4 column : state.descendingColumns) {
        const auto at = std::find(state.byColumns.begin(), state.byColumns.end(), column);
        if (at == state.byColumns.end()) {
            constexpr std::string_view text = "DESCENDING column must also be BY column";
            mPutErrorLine(static_cast<INT4>(text.size()), text);
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return false;
        }
        descending[static_cast<std::size_t>(at - state.byColumns.begin())] = 1;
    }
    const INT4 rows = equalLength(state.inputs);
    if (rows == 0)
        return false;
    // One numeric column sorted by itself is sorted as values where its output will lie: the
    // row index's area is taken as for any sort, but filled only if the values cannot be sorted so.
    const bool byItself = sortsOneNumericColumnByItself(state);
    INT4 area = 0;
    if (byItself)
        mAllocWorkArea(rows, WORK_INTEGER, area);
    else
        mSequenceWorkArray(rows, area, store);
    if (mGetErrorCount() > 0 || area <= 0)
        return false;
    const INT4 byRows = equalLength(state.byColumns);
    if (byRows == 0)
        return false;
    if (byRows != rows) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return false;
    }
    const int64_t cells = int64_t{rows} * state.cellsPerRow;
    if (cells >= 2147000000) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
    mReserveWorkCells(static_cast<INT4>(cells));
    if (mGetErrorCount() > 0)
        return false;
    // One stable pass per key, the last key first: the main key decides, ties fall to the next.
    const INT4 caseBlind = state.caseBlind ? 1 : 0;
    bool valuesSorted = false;
    {
        // The user's break may stop the sort; the outputs are written only after it.
        const CmBreakableWork breakable;
        if (byItself) {
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, state.inputs.front());
            valuesSorted = mSortColumnValues(reinterpret_cast<const double*>(store.at(offset + 1)), rows,
                                             descending.front(), sortedValues(store, area));
            if (!valuesSorted) {
                INT4* index = integers(store, area);
                for (INT4 i = 0; i < rows; ++i)
                    index[i] = i + 1;
            }
        }
        for (std::size_t k = state.byColumns.size(); !valuesSorted && k-- > 0;) {
            mSortRowsByColumn(state.byColumns[k], rows, integers(store, area), descending[k], caseBlind,
                              store);
            if (mGetErrorCount() > 0)
                return false;
        }
    }
    const SavedAttributes saved(state.inputs);
    if (valuesSorted) {
        if (!takeSortedValues(state.outputs.front(), area, rows, store))
            return false;
        saved.giveTo(state.outputs);
        return true;
    }
    for (INT4 i = 0; i < state.pairs; ++i) {
        const auto p = static_cast<std::size_t>(i);
        if (!mPermuteColumnCells(state.inputOffsets[p], state.outputs[p], integers(store, area), rows,
                                 state.inputWidths[p], store))
            return false;
    }
    saved.giveTo(state.outputs);
    return true;
}

bool mPermuteColumnCells(INT4 inputOffset, INT4 outputColumn, const INT4* permutation, INT4 rows,
                         INT4 inputWidth, CellStore& store) {
    const INT4 before = mGetSevereErrorCount();
    if (inputWidth > 0)
        mAllocTextColumnStorage(rows, inputWidth, outputColumn, store);
    else
        mAllocColumnStorage(rows, outputColumn, 0, 1, store);
    const INT4 outputOffset = mGetVarOffsetByRef(COLUMN_VARIABLE, outputColumn);
    if (mGetSevereErrorCount() > before || mGetErrorCount() > 0 || outputOffset <= 0)
        return false;
    if (inputWidth > 0) {
        const INT4 span = cellsPerRowOf(inputWidth);
        const std::size_t bytes = static_cast<std::size_t>(span) * 8;
        for (INT4 i = 0; i < rows; ++i)
            std::memcpy(store.at(outputOffset + i * span + 1),
                        store.at(inputOffset + (permutation[i] - 1) * span + 1), bytes);
    } else {
        // The reads jump about the input: each is asked for a few rows ahead.
        constexpr INT4 kAhead = 16;
        for (INT4 i = 0; i < rows; ++i) {
            if (i + kAhead < rows)
                __builtin_prefetch(store.at(inputOffset + permutation[i + kAhead]));
            store.setBits(outputOffset + i + 1, store.bits(inputOffset + permutation[i]));
        }
    }
    mNoteVarChanged(COLUMN_VARIABLE, outputColumn);
    return true;
}
