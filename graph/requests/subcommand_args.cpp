#include "graph/requests/subcommand_args.h"

#include "base/resource_text.h"
#include "columns/engine_utilities.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "command/token_scanner.h"
#include "graph/kit/range_error.h"
#include "graph/kit/region_state.h"
#include "graph/requests/chart_settings.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/request_words.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/variable.h"
#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

INT4 g_NoVariableDirections = 0;
INT4 g_TimeSeriesPlotFlag = 0;

namespace {

constexpr INT4 kSubcmdArea = 80;
constexpr INT4 kLabelField = 120;

void internalError(std::string_view label) {
    mPutInternalError("GRDUTIL ", label);
}

void subcommandIgnore(INT4 message, INT4& ignored, INT4& abort) {
    mIgnoreSubcommand(message, ignored, abort);
}

void setSlot(double* out, INT4 slot, double value) {
    out[slot - 1] = value;
}

// The graph command these readers serve: the word of the last command-mode statement, since
// each subcommand line leaves its own word as the statement's word.
bool commandIs(const char* word) {
    return std::memcmp(g_FreeReadState.lastCommandWord, word, 4) == 0;
}

INT4 columnWidth(INT4 column) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return 0;
    const CmVariable* variable = worksheet->mFindVariable(column, COLUMN_VARIABLE);
    if (variable != nullptr && variable->cmVarData.mGetTextWidth() > 0)
        return variable->cmVarData.mGetTextWidth();
    return worksheet->mGetVarWidth(COLUMN_VARIABLE, column);
}

// Decimals that show x exactly, at most 7.
INT4 decimalsOf(double x) {
    for (INT4 d = 0; d < 7; ++d) {
        const double scaled = x * std::pow(10.0, d);
        if (std::fabs(scaled - std::nearbyint(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled)))
            return d;
    }
    return 7;
}

std::string trimmedField(const char* field, INT4 length) {
    INT4 end = length;
    while (end > 0 && field[end - 1] == ' ')
        --end;
    INT4 begin = 0;
    while (begin < end && field[begin] == ' ')
        ++begin;
    return std::string(field + begin, field + end);
}

// Is `column` the first or second data column of one of the request's graphs?
bool isDataColumn(INT4 column, CellStore& store) {
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        GraphDimensionResult d[3];
        mGetRequestGraph(g, d, store);
        if (d[0].variable == column || d[1].variable == column)
            return true;
    }
    return false;
}

} // namespace

// ---- records

void mBeginSubcmdRecords(CellStore& store) {
    INT4 area = 0;
    mAllocWorkArea(kSubcmdArea, WORK_REAL, area);
    if (area <= 0 || mGetErrorCount() > 0)
        return;
    GraphRequestState& r = g_GraphRequest;
    r.areaStart = r.currentArea = r.openRecord = r.nextFree = area;
    r.areaEnd = area + kSubcmdArea;
    r.recordCount = 0;
    r.openLength = 0;
    r.openItems = -1;
    const double header[] = {0, 0, 0, 0};
    mAppendRecordWords(header, 4, store);
    r.openLength = -1;
    r.lastRecord = area;
    g_OverlayMode = 0;
    g_GraphDraw.elementSeen = 0;
}

void mAppendRecordWords(const double* words, const INT4& count, CellStore& store) {
    GraphRequestState& r = g_GraphRequest;
    if (r.openLength < 0) {
        internalError("542500");
        return;
    }
    if (r.nextFree + count > r.areaEnd) {
        const INT4 size = count + r.openLength + 50;
        INT4 block = 0;
        mAllocWorkArea(size, WORK_REAL, block);
        if (block <= 0)
            return;
        mSetRequestWord(r.currentArea, 2, block, store);
        const double header[] = {0, static_cast<double>(block + 4), 0, 0};
        for (INT4 k = 0; k < 4; ++k)
            mSetRequestWord(block, k, header[k], store);
        for (INT4 k = 0; k < r.openLength; ++k)
            mSetRequestWord(block + 4, k, mRequestReal(r.openRecord, k, store), store);
        r.openRecord = block + 4;
        r.nextFree = block + 4 + r.openLength;
        r.currentArea = block;
        r.areaEnd = block + size;
    }
    for (INT4 k = 0; k < count; ++k)
        store.setReal(r.nextFree + 1 + k, words[k]);
    r.nextFree += count;
    r.openLength += count;
    mSetRequestWord(r.currentArea, 3, r.nextFree - r.currentArea, store);
}

void mOpenSubcmdRecord(const INT4& code, const double* body, const INT4& count, CellStore& store) {
    GraphRequestState& r = g_GraphRequest;
    if (r.openLength != -1) {
        internalError("466500");
        return;
    }
    if (r.openItems != -1) {
        internalError("467000");
        return;
    }
    const INT4 previous = r.recordCount == 0 ? r.areaStart : r.lastRecord;
    r.openRecord = r.nextFree;
    ++r.recordCount;
    r.openLength = 0;
    r.openItems = 0;
    const double head[] = {static_cast<double>(code), static_cast<double>(previous), 0, 0};
    mAppendRecordWords(head, 4, store);
    if (count > 0)
        mAppendRecordWords(body, count, store);
}

void mAddSubcmdValue(const double* words, const INT4& count, CellStore& store) {
    GraphRequestState& r = g_GraphRequest;
    if (r.openItems < 0) {
        internalError("520500");
        return;
    }
    ++r.openItems;
    mAppendRecordWords(words, count, store);
}

void mCloseSubcmdRecord(CellStore& store) {
    GraphRequestState& r = g_GraphRequest;
    if (r.openLength < 0) {
        internalError("498500");
        return;
    }
    if (r.openItems < 0) {
        internalError("499000");
        return;
    }
    const INT4 previous = mRequestWord(r.openRecord, 1, store);
    mSetRequestWord(previous, 1, r.openRecord, store);
    mSetRequestWord(r.openRecord, 1, 0, store);
    mSetRequestWord(r.openRecord, 2, r.openItems, store);
    mSetRequestWord(r.openRecord, 3, r.openLength, store);
    r.lastRecord = r.openRecord;
    r.openItems = -1;
    r.openLength = -1;
}

// ---- arguments

void mCheckArgKindsUniform(const INT4& position, INT4& ignored, INT4& abort) {
    const INT4 count = mGetNumberOfArgs();
    if (position >= count)
        return;
    const INT4 first = mGetArgKind(position + 1);
    const bool numbers = first == ARG_NUMBER || first == ARG_CONSTANT;
    if (!numbers && first != ARG_COLUMN) {
        subcommandIgnore(MSG_ILLEGAL_SEQUENCE, ignored, abort);
        return;
    }
    for (INT4 n = position + 2; n <= count; ++n) {
        const INT4 kind = mGetArgKind(n);
        const bool number = kind == ARG_NUMBER || kind == ARG_CONSTANT;
        if (number != numbers || (!numbers && kind != ARG_COLUMN)) {
            subcommandIgnore(MSG_ILLEGAL_SEQUENCE, ignored, abort);
            return;
        }
    }
}

void mReadSubcmdLists(const INT4& position, const INT4& slot, const INT4& lists, const INT4& type,
                      const double& lower, const INT4& inclusive, const INT4& maxCount, const INT4& capacity,
                      const INT4& missingAllowed, double* out, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (capacity < slot + lists) {
        internalError("109000");
        return;
    }
    if (position < 0) {
        internalError("109500");
        return;
    }
    if (slot < 1) {
        internalError("110000");
        return;
    }
    const INT4 count = mGetNumberOfArgs();
    if (position >= count) {
        for (INT4 s = slot; s <= slot + lists; ++s)
            setSlot(out, s, 0);
        return;
    }
    mCheckArgKindsUniform(position, ignored, abort);
    if (ignored != 0)
        return;
    INT4 n = 0;
    std::vector<INT4> bases(static_cast<std::size_t>(lists), 0);
    if (mGetArgKind(position + 1) == ARG_COLUMN) {
        if (count - position != lists) {
            subcommandIgnore(MSG_ARGUMENT_CONFLICT, ignored, abort);
            return;
        }
        for (INT4 t = 1; t <= lists; ++t) {
            const INT4 column = mGetArgId(position + t);
            const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            bases[static_cast<std::size_t>(t - 1)] = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
            if (t == 1) {
                n = rows;
                if (n == 0) {
                    subcommandIgnore(MSG_NO_DATA, ignored, abort);
                    return;
                }
            } else if (rows != n) {
                subcommandIgnore(MSG_EQUAL_LENGTHS_REQUIRED, ignored, abort);
                return;
            }
        }
    } else {
        const INT4 remaining = count - position;
        if (remaining % lists != 0) {
            subcommandIgnore(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
            return;
        }
        n = remaining / lists;
        for (INT4 t = 1; t <= lists; ++t) {
            std::vector<double> values;
            for (INT4 k = 1; k <= n; ++k)
                values.push_back(mGetArgReal(position + t + (k - 1) * lists));
            if (mGetErrorCount() > 0)
                return;
            const INT4 base = mStoreValueList(n, values.data(), store);
            if (base <= 0)
                return;
            bases[static_cast<std::size_t>(t - 1)] = base;
        }
    }
    if (maxCount != -1 && n > maxCount) {
        subcommandIgnore(MSG_LIST_TOO_LONG, ignored, abort);
        return;
    }
    bool belowNoted = false;
    for (INT4 t = 0; t < lists; ++t) {
        const INT4 base = bases[static_cast<std::size_t>(t)];
        for (INT4 k = 1; k <= n; ++k) {
            const double v = store.real(base + k);
            if (v == kMissingValue) {
                if (missingAllowed == 0) {
                    subcommandIgnore(MSG_MISSING_DATA, ignored, abort);
                    return;
                }
                continue;
            }
            if (type == SUBC_VALUES_INTEGER) {
                if (v > 2147000000.0) {
                    subcommandIgnore(MSG_ARGUMENTS_TOO_LARGE, ignored, abort);
                    return;
                }
                if (v < -2147000000.0) {
                    subcommandIgnore(MSG_ARGUMENTS_TOO_SMALL, ignored, abort);
                    return;
                }
                if (mIsIntegralData(&v, 1) == 0) {
                    subcommandIgnore(MSG_NON_INTEGER_VALUE, ignored, abort);
                    return;
                }
            }
            const bool below = inclusive == 0 ? v <= lower : v < lower;
            if (below && !belowNoted) {
                mQueueMessage(MSG_ARGUMENTS_TOO_SMALL, NOTE_MSG);
                belowNoted = true;
            }
        }
        setSlot(out, slot + 1 + t, base);
    }
    setSlot(out, slot, n);
}

void mReadSubcmdArgs(const INT4& position, const INT4& slot, const INT4& type, const double& lower,
                     const INT4& inclusive, const INT4& maxCount, const INT4& capacity, double* out,
                     INT4& ignored, INT4& abort, CellStore& store) {
    mReadSubcmdLists(position, slot, 1, type, lower, inclusive, maxCount, capacity, 0, out, ignored, abort,
                     store);
}

void mReadSubcmdValues(const INT4& type, const double& lower, const INT4& inclusive, const INT4& maxCount,
                       const INT4& capacity, double* out, INT4& ignored, INT4& abort, CellStore& store) {
    mReadSubcmdArgs(0, 2, type, lower, inclusive, maxCount, capacity, out, ignored, abort, store);
}

void mReadLabelArgs(const INT4& position, const INT4& slot, const INT4& maxCount, const INT4& capacity,
                    double* out, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (capacity < slot + 2) {
        internalError("213000");
        return;
    }
    if (position < 0) {
        internalError("213500");
        return;
    }
    if (slot < 1) {
        internalError("214000");
        return;
    }
    const INT4 count = mGetNumberOfArgs();
    INT4 source = 0, labels = 0, width = 0;
    if (position < count) {
        if (mGetArgKind(position + 1) == ARG_COLUMN) {
            if (count - position != 1) {
                subcommandIgnore(MSG_ARGUMENT_CONFLICT, ignored, abort);
                return;
            }
            const INT4 column = mGetArgId(position + 1);
            labels = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            if (labels == 0) {
                subcommandIgnore(MSG_NO_DATA, ignored, abort);
                return;
            }
            source = -column;
            width = columnWidth(column);
        } else {
            mCheckArgKindsUniform(position, ignored, abort);
            if (ignored != 0)
                return;
            labels = count - position;
            // one common format for the numbers: as many decimals as they need, at most 7
            INT4 decimals = 0;
            for (INT4 a = position + 1; a <= count; ++a)
                if (mIsTextArgument(a) != 1)
                    decimals = std::max(decimals, decimalsOf(mGetArgReal(a)));
            std::vector<INT4> refs;
            for (INT4 a = position + 1; a <= count; ++a) {
                INT4 ref = 0, length = 0;
                if (mIsTextArgument(a) == 1) {
                    ref = mGetTextArgumentRef(a);
                    length = mGetTextRefLengthCapped(ref);
                } else {
                    char field[40];
                    std::snprintf(field, sizeof field, "%.*f", static_cast<int>(decimals), mGetArgReal(a));
                    const std::string text(field, std::min<std::size_t>(std::strlen(field), 32));
                    {
                        const RequestStoragePause pause;
                        mStoreTextAsWords(text, false, '"', ref);
                    }
                    if (ref <= 0)
                        return;
                    length = static_cast<INT4>(text.size());
                }
                refs.push_back(ref);
                width = std::max(width, length);
            }
            if (mGetErrorCount() > 0)
                return;
            source = mStoreIntegerList(labels, refs.data(), store);
            if (source <= 0)
                return;
        }
        if (maxCount != -1 && labels > maxCount) {
            subcommandIgnore(MSG_LIST_TOO_LONG, ignored, abort);
            return;
        }
    }
    setSlot(out, slot, source);
    setSlot(out, slot + 1, labels);
    setSlot(out, slot + 2, width);
}

void mReadDirectionArg(const INT4& argument, INT4& direction, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    if (argument < 1 || argument > mGetNumberOfArgs()) {
        internalError("311500");
        return;
    }
    const INT4 kind = mGetArgKind(argument);
    if (kind == ARG_COLUMN) {
        if (g_NoVariableDirections != 0) {
            subcommandIgnore(MSG_NO_VARIABLE_DIRECTIONS, ignored, abort);
            return;
        }
        const INT4 column = mGetArgId(argument);
        if (!isDataColumn(column, store)) {
            subcommandIgnore(MSG_ILLEGAL_ARGUMENT, ignored, abort);
            return;
        }
        direction = -column;
        return;
    }
    if (kind != ARG_NUMBER && kind != ARG_CONSTANT) {
        subcommandIgnore(MSG_VARIABLE_OR_DIRECTION, ignored, abort);
        return;
    }
    const double v = mGetArgReal(argument);
    if (mGetErrorCount() > 0 || !(std::fabs(v) < 2147000000.0)) {
        subcommandIgnore(MSG_VARIABLE_OR_DIRECTION, ignored, abort);
        return;
    }
    direction = static_cast<INT4>(std::nearbyint(v));
    const INT4 high = g_GraphDimension == 3 ? 3 : 2;
    if ((g_GraphDimension == 3 || g_TimeSeriesPlotFlag == 0) && (direction < 1 || direction > high)) {
        mReportRangeError(2, 1, high, 1);
        subcommandIgnore(0, ignored, abort);
    }
}

void mReadGroupColumns(INT4 out[2], INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    out[0] = out[1] = 0;
    const INT4 count = mGetNumberOfArgs();
    if (count == 0)
        return;
    const bool boxplot = commandIs("BOXP");
    const INT4 most = boxplot ? 1 : 3;
    if (count > most) {
        g_StatementState.iArgCount = most;
        subcommandIgnore(MSG_MAX_GROUPING_VARIABLES, ignored, abort);
        return;
    }
    const INT4 first = mGetArgId(1);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, first);
    if (rows == 0) {
        subcommandIgnore(MSG_NO_DATA, ignored, abort);
        return;
    }
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        GraphDimensionResult d[3];
        mGetRequestGraph(g, d, store);
        if (d[0].rows != rows && d[1].rows != rows) {
            subcommandIgnore(MSG_UNEQUAL_LENGTHS, ignored, abort);
            return;
        }
    }
    std::vector<INT4> columns;
    for (INT4 a = 1; a <= count; ++a) {
        const INT4 column = mGetArgId(a);
        if (boxplot || commandIs("CHAR")) {
            mCheckGroupColumn(column, ignored, abort, store);
            if (ignored != 0)
                return;
        }
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, column) != rows) {
            subcommandIgnore(MSG_UNEQUAL_LENGTHS, ignored, abort);
            return;
        }
        columns.push_back(column);
    }
    const INT4 list = mStoreIntegerList(count, columns.data(), store);
    if (list <= 0)
        return;
    out[0] = count;
    out[1] = list;
    std::vector<INT4> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        subcommandIgnore(MSG_GROUPS_NOT_DISTINCT, ignored, abort);
}

void mCheckGroupColumn(const INT4& column, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    // a chart's cluster and stack columns group its elements too
    if (commandIs("CHAR") && column > 0 &&
        (column == g_ChartColumns.cluster || column == g_ChartColumns.stack))
        return;
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        GraphDimensionResult d[3];
        mGetRequestGraph(g, d, store);
        if (d[0].variable != column) {
            mPutErrorLine(mStringText(MSG_INVALID_GROUPING_COLUMN));
            subcommandIgnore(0, ignored, abort);
            return;
        }
    }
}

void mGetLabelText(const INT4& source, const INT4& position, const INT4& cyclic, char* field,
                   const INT4& length, INT4& trimmed, const CellStore& store) {
    std::memset(field, ' ', static_cast<std::size_t>(std::max(0, length)));
    trimmed = 0;
    if (position < 1) {
        internalError("025500");
        return;
    }
    char work[kLabelField];
    std::memset(work, ' ', sizeof work);
    auto wrap = [&](INT4 n) {
        if (position <= n)
            return position;
        return cyclic == 1 && n > 0 ? (position - 1) % n + 1 : 0;
    };
    if (source < 0) {
        const INT4 column = -source;
        const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        CmWorksheet* worksheet = g_pCurrentWorksheet;
        const CmVariable* variable =
            worksheet != nullptr ? worksheet->mFindVariable(column, COLUMN_VARIABLE) : nullptr;
        const INT4 textWidth = variable != nullptr ? variable->cmVarData.mGetTextWidth() : 0;
        if (textWidth > 0) {
            if (textWidth > kLabelField) {
                internalError("032500");
                return;
            }
            const INT4 row = wrap(n);
            if (row == 0)
                return;
            mGetTextCell(row, column, textWidth, work, store);
        } else {
            const INT4 row = cyclic == 1 && n > 0 && position > n ? (position - 1) % n + 1 : position;
            char cell[32];
            mFormatColumnCellByRef(column, row, cell, 32);
            const std::string text = trimmedField(cell, 32);
            std::memcpy(work, text.data(), text.size());
        }
    } else if (source > 0) {
        const INT4 n = store.integer(source);
        const INT4 at = wrap(n);
        if (at == 0)
            return;
        INT4 used = 0;
        mGetTextRefField(store.integer(source + at), 80, work, used);
    } else {
        return;
    }
    const INT4 copy = std::min(length, kLabelField);
    std::memcpy(field, work, static_cast<std::size_t>(std::max(0, copy)));
    for (INT4 k = copy; k > 0; --k)
        if (field[k - 1] != ' ') {
            trimmed = k;
            break;
        }
}
