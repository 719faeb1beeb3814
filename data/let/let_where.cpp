#include "data/let/let_where.h"

#include "data/let/let_command.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/end_of_command.h"
#include "worksheet/temp_columns.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

INT4 g_iConditionColumn = 0;

namespace {

constexpr std::string_view kModule = "LETCMND ";
constexpr std::string_view kKeyword = "WHERE ";
constexpr INT4 kStatementWidth = 517;

// A condition value as a row flag: the nearest integer (halves away from zero), clamped to the
// 32-bit range; a missing value chooses no row.
INT4 flagOf(double value) {
    if (value == kMissingValue || std::isnan(value))
        return 0;
    const double r = std::round(value);
    if (r >= static_cast<double>(std::numeric_limits<INT4>::max()))
        return std::numeric_limits<INT4>::max();
    if (r <= static_cast<double>(std::numeric_limits<INT4>::min()))
        return std::numeric_limits<INT4>::min();
    return static_cast<INT4>(r);
}

// Puts "WHERE " and the condition into the reader's statement buffer, blank-filled to the
// statement width; the reader's own line is kept and put back afterwards.
class StatementBufferSwap {
public:
    StatementBufferSwap(const char* text, INT4 length, std::string_view keyword = kKeyword)
        : saved_(g_FreeReadState) {
        FreeReadState& r = g_FreeReadState;
        std::memset(r.lineBuffer, ' ', sizeof r.lineBuffer);
        std::memcpy(r.lineBuffer, keyword.data(), keyword.size());
        const INT4 room = kStatementWidth - static_cast<INT4>(keyword.size());
        const INT4 n = text == nullptr ? 0 : std::clamp<INT4>(length, 0, room);
        if (n > 0)
            std::memcpy(r.lineBuffer + keyword.size(), text, static_cast<std::size_t>(n));
        r.lineLength = kStatementWidth;
        r.lastNonBlank = static_cast<INT4>(keyword.size()) + n;
    }
    ~StatementBufferSwap() { g_FreeReadState = saved_; }
    StatementBufferSwap(const StatementBufferSwap&) = delete;
    StatementBufferSwap& operator=(const StatementBufferSwap&) = delete;

private:
    FreeReadState saved_;
};

} // namespace

void mEvaluateWhereCondition(const char* text, INT4 length, INT4* flags, INT4& count) {
    const INT4 capacity = flags == nullptr ? 0 : std::max<INT4>(count, 0);
    count = -1;
    INT4 column = -1;
    mAllocTempColumn(column);
    if (column <= 0) {
        mPutInternalError(kModule, "593300");
        return;
    }
    const INT4 savedColumn = g_iConditionColumn;
    g_iConditionColumn = column;
    {
        const StatementBufferSwap statement(text, length);
        mExecuteLetStatement(1, 1);
    }
    g_iConditionColumn = savedColumn;
    if (mGetErrorCount() == 0) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (rows <= 0) {
            mPutInternalError(kModule, "595400");
        } else {
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
            count = std::min(capacity, rows);
            for (INT4 r = 1; r <= count; ++r)
                flags[r - 1] = flagOf(g_CellStore.real(offset + r));
        }
    }
    mFreeTempColumn(column);
    mCompactCellStore(g_CellStore);
}

bool mEvaluateMacroCondition(const std::string& statement, std::vector<double>& values) {
    values.clear();
    INT4 column = -1;
    mAllocTempColumn(column);
    if (column <= 0) {
        mPutInternalError("MRCNTL  ", "469600");
        return false;
    }
    const INT4 savedColumn = g_iConditionColumn;
    g_iConditionColumn = column;
    {
        const StatementBufferSwap swap(statement.data(), static_cast<INT4>(statement.size()), "");
        mExecuteLetStatement(1, 1);
    }
    g_iConditionColumn = savedColumn;
    const bool ok = mGetErrorCount() == 0;
    if (ok) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        for (INT4 r = 1; r <= rows; ++r)
            values.push_back(g_CellStore.real(offset + r));
    }
    mFreeTempColumn(column);
    mCompactCellStore(g_CellStore);
    return ok;
}
