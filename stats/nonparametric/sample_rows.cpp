#include "stats/nonparametric/sample_rows.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "messages/message_ids.h"
#include "numeric/dist_command_state.h"
#include "numeric/sorting.h"
#include "services/ksx_message.h"
#include "services/random.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"

#include <cmath>
#include <string>

namespace {
constexpr double kStoreLimit = 2147000000.0;
} // namespace

std::vector<INT4> mDrawSampleRows(INT4 k, INT4 n, bool withReplacement) {
    std::vector<INT4> rows;
    INT4 unused = 0;
    if (withReplacement) {
        for (INT4 i = 0; i < k; ++i) {
            const double a = std::trunc(1e5 * mRandomUniform(unused));
            const double b = std::trunc(1e5 * mRandomUniform(unused));
            rows.push_back(1 + static_cast<INT4>(std::trunc(n * (1e5 * b + a) / 1e10)));
        }
        return rows;
    }
    // the rows with the largest uniform keys come first
    std::vector<double> keys(static_cast<std::size_t>(n));
    for (double& key : keys)
        key = -mRandomUniform(unused);
    std::vector<INT4> index(static_cast<std::size_t>(n));
    mIndexSort(keys.data(), n, index.data());
    rows.assign(index.begin(), index.begin() + k);
    return rows;
}

void mRunSample() {
    const DistCommandState& S = g_DistCommandState;
    if (mGetErrorCount() > 0)
        return;
    const INT4 columns = S.distribution;
    const INT4 k = S.commandCode;
    const bool withReplacement = S.valuePairCount == 1;
    std::vector<INT4> inputs, outputs, pairs;
    for (INT4 i = 0; i < columns; ++i) {
        inputs.push_back(g_CellStore.integer(S.stopFlag + 1 + i));
        outputs.push_back(g_CellStore.integer(S.stopFlag + 1 + columns + i));
        pairs.push_back(COLUMN_VARIABLE);
        pairs.push_back(inputs.back());
    }
    INT4 n = 0;
    mCheckEqualLengths(n, columns, pairs.data());
    if (mGetErrorCount() > 0)
        return;
    if (k < 1 || (!withReplacement && k > n)) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return;
    }
    const double s = withReplacement ? k + 1.0 : 2.0 * n + 2.0;
    if (std::trunc((kStoreLimit - s - columns - 1.0) / k) < columns) {
        mQueueMessage(MSG_WORKSHEET_TOO_LARGE, ERROR_MSG);
        return;
    }
    // the inputs as they stand before any output is written (an output may be an input)
    struct Source {
        INT4 width = 0;
        std::vector<double> numbers;
        std::vector<std::string> texts;
    };
    std::vector<Source> sources(static_cast<std::size_t>(columns));
    for (INT4 c = 0; c < columns; ++c) {
        Source& src = sources[static_cast<std::size_t>(c)];
        const INT4 column = inputs[static_cast<std::size_t>(c)];
        src.width = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        for (INT4 r = 1; r <= n; ++r) {
            if (src.width > 0) {
                std::string text(static_cast<std::size_t>(src.width), ' ');
                mGetTextCell(r, column, src.width, text.data(), g_CellStore);
                src.texts.push_back(text);
            } else {
                src.numbers.push_back(g_CellStore.real(offset + r));
            }
        }
    }
    CmFormatSaveBlock* formats = mSaveColumnFormats(inputs.data(), columns);
    CmLegalValuesSaveBlock* legal = mSaveLegalValues(inputs.data(), columns);
    CmValueOrderSaveBlock* orders = mSaveValueOrders(inputs.data(), columns);
    // An output named twice takes its last input's rows, as though the pairs were written in
    // turn: the earlier pairs are passed over (their input may be of the other kind, text or
    // numbers, from the column the last one makes).
    std::vector<bool> written(static_cast<std::size_t>(columns), true);
    for (INT4 c = 0; c < columns; ++c)
        for (INT4 later = c + 1; later < columns; ++later)
            if (outputs[static_cast<std::size_t>(later)] == outputs[static_cast<std::size_t>(c)])
                written[static_cast<std::size_t>(c)] = false;
    // the outputs first, so that a store too small refuses them before any drawing
    bool ok = true;
    for (INT4 c = 0; c < columns && ok; ++c) {
        if (!written[static_cast<std::size_t>(c)])
            continue;
        const Source& src = sources[static_cast<std::size_t>(c)];
        const INT4 column = outputs[static_cast<std::size_t>(c)];
        const INT4 severe = mGetSevereErrorCount();
        if (src.width > 0)
            mAllocTextColumnStorage(k, src.width, column, g_CellStore);
        else
            mAllocColumnStorage(k, column, 0, 1, g_CellStore);
        ok = mGetSevereErrorCount() == severe;
    }
    if (ok) {
        const std::vector<INT4> drawn = mDrawSampleRows(k, n, withReplacement);
        for (INT4 c = 0; c < columns; ++c) {
            if (!written[static_cast<std::size_t>(c)])
                continue;
            const Source& src = sources[static_cast<std::size_t>(c)];
            const INT4 column = outputs[static_cast<std::size_t>(c)];
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
            for (INT4 r = 1; r <= k; ++r) {
                const std::size_t from = static_cast<std::size_t>(drawn[static_cast<std::size_t>(r - 1)] - 1);
                if (src.width > 0)
                    mSetTextCell(r, column, src.width, src.texts[from].data(), g_CellStore);
                else
                    g_CellStore.setReal(offset + r, src.numbers[from]);
            }
            UpdateMissingByRef(column);
        }
    }
    if (ok) {
        mRestoreColumnFormats(formats, outputs.data(), columns);
        mRestoreLegalValues(legal, outputs.data(), columns);
        mRestoreValueOrders(orders, outputs.data(), columns);
    }
    mFreeColumnFormats(formats);
    mFreeLegalValues(legal);
    mFreeValueOrders(orders);
}
