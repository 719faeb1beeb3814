// The USE and OMIT lists of COPY and the row flags they give.
#include "base/engine_text.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/token_scanner.h"
#include "data/manip/column_values.h"
#include "data/manip/copy_command.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr INT4 kScratchCells = 200;

INT4 errorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    return SELECTION_ERROR;
}

INT4 reported(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
    return SELECTION_REPORTED;
}

// One value of a selection line.
struct Value {
    bool text = false;
    bool missing = false;
    double number = 0.0;
    std::string textValue;
};

// The cells a list takes in the scratch: its count (and column), then two per pair or a text's
// cells.
INT4 cellsOf(const RowSelection& list) {
    INT4 cells = list.column > 0 ? 2 : 1;
    cells += 2 * static_cast<INT4>(list.ranges.size());
    for (const std::string& t : list.texts)
        cells += std::max<INT4>(1, (static_cast<INT4>(t.size()) + 7) / 8);
    return cells;
}

} // namespace

bool mCopyTakeListSpace(INT4 cells) {
    CopyState& s = g_CopyState;
    if (s.scratchCells + cells > kScratchCells) {
        mQueueMessage(MSG_LIST_TOO_LONG, ERROR_MSG);
        return false;
    }
    s.scratchCells += cells;
    return true;
}

INT4 mReadRowSelection(bool use, bool& last) {
    CopyState& s = g_CopyState;
    RowSelection list;
    list.present = true;
    bool first = true;
    bool equals = false;
    bool afterValue = false; // the last item was a value that may start a range
    bool rangeOpen = false;  // a ":" waits for the end of its range
    bool dateTime = false;
    last = false;
    for (;;) {
        INT4 cls = 0, type = 0;
        char c = ' ';
        const INT4 errors = mGetErrorCount();
        mScanArgument(cls, type, c);
        if (mGetErrorCount() > errors)
            return SELECTION_REPORTED;
        if (cls == TOKEN_VALUE && type == TOKEN_END)
            break;
        if (cls == TOKEN_CHARACTER && (mIsInputListSeparator(c) || c == '(' || c == ')'))
            continue;
        if (cls == TOKEN_CHARACTER && c == ':') {
            if (!afterValue || rangeOpen || list.text)
                return errorLine(mStringText(MSG_INCORRECT_USE_OF_COLON));
            rangeOpen = true;
            afterValue = false;
            continue;
        }
        if (cls == TOKEN_CHARACTER && c == '=') {
            if (list.column == 0 || equals || !list.ranges.empty() || !list.texts.empty())
                return errorLine(mStringText(MSG_INCORRECT_USE_OF));
            equals = true;
            continue;
        }
        Value v;
        const FreeReadState& r = g_FreeReadState;
        if (cls == TOKEN_CHARACTER && c == '*' && equals) {
            v.missing = true;
            v.number = kMissingValue;
        } else if (cls == TOKEN_CHARACTER) {
            return errorLine(mStringText(MSG_EXTRA_TEXT_IS_NOT_ALLOWED));
        } else if (type == TOKEN_MISSING) {
            v.missing = true;
            v.number = kMissingValue;
        } else if (r.tokenKind == kTextTokenKind) {
            v.text = true;
            v.textValue = mTrimText(mLoadTextFromWords(static_cast<INT4>(r.tokenValue)));
        } else if (r.tokenKind == ARG_NUMBER) {
            v.number = r.tokenValue;
            v.missing = v.number == kMissingValue;
        } else if (r.tokenKind == ARG_CONSTANT) {
            const INT4 k = static_cast<INT4>(r.tokenValue);
            if (mIsConstantTextByRef(k) != 0) {
                v.text = true;
                v.textValue = mConstantText(k);
            } else {
                mGetConstant(k, &v.number);
                if (v.number == kEmptyMarker)
                    return reported(MSG_UNDEFINED_CONSTANT);
                v.missing = v.number == kMissingValue;
            }
        } else if (r.tokenKind == ARG_COLUMN && first) {
            // a condition: the column, "=", then its values
            const INT4 column = static_cast<INT4>(r.tokenValue);
            const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            if (rows <= 0)
                return SELECTION_EMPTY_COLUMN;
            if (rows != s.longest)
                return SELECTION_UNEQUAL;
            list.column = column;
            list.text = mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0;
            dateTime = mIsVarDateTime(COLUMN_VARIABLE, column) != 0;
            first = false;
            continue;
        } else if (r.tokenKind == ARG_COLUMN || r.tokenKind == ARG_MATRIX) {
            return reported(MSG_CONSTANT_EXPECTED);
        } else {
            return errorLine(mStringText(MSG_EXTRA_TEXT_IS_NOT_ALLOWED));
        }
        first = false;
        if (list.column > 0 && !equals)
            return reported(MSG_ILLEGAL_SEQUENCE);
        if (list.column == 0) {
            // row numbers
            if (v.text || v.missing)
                return SELECTION_ERROR;
            const double row = std::round(v.number);
            if (!s.deletion && (row < 1 || (row > s.longest && !rangeOpen)))
                return SELECTION_ERROR;
            v.number = row;
        } else if (list.text) {
            if (!v.text)
                return reported(MSG_TEXT_EXPECTED);
        } else if (v.text) {
            double when = 0.0;
            if (!dateTime)
                return reported(MSG_MIXED_CONSTANTS);
            if (mParseTimeValueF(v.textValue.data(), static_cast<LONG32>(v.textValue.size()), when) == 0)
                return errorLine(mStringText(MSG_INVALID_DATE_TIME_VALUE));
            v.text = false;
            v.number = when;
        }
        if (v.text) {
            list.texts.push_back(v.textValue);
            afterValue = false;
            continue;
        }
        if (rangeOpen) {
            ValueRange& range = list.ranges.back();
            if (v.missing || range.first == kMissingValue)
                return errorLine(mStringText(MSG_INCORRECT_USE_OF_COLON));
            range = {std::min(range.first, v.number), std::max(range.first, v.number)};
            rangeOpen = false;
            afterValue = false;
            continue;
        }
        list.ranges.emplace_back(v.number, v.number);
        afterValue = !v.missing;
    }
    if (rangeOpen)
        return errorLine(mStringText(MSG_INCORRECT_USE_OF_COLON));
    if (list.column > 0 && !equals)
        return SELECTION_ERROR;
    if (list.ranges.empty() && list.texts.empty())
        return SELECTION_NO_VALUES;
    if (!mCopyTakeListSpace(cellsOf(list)))
        return SELECTION_REPORTED;
    last = mLastNonBlankCharacter() != ';';
    if (list.column > 0)
        (use ? s.useCondition : s.omitCondition) = std::move(list);
    else
        (use ? s.useRows : s.omitRows) = std::move(list);
    return SELECTION_OK;
}

namespace {

// Sets the flags of the rows a list selects to `flag`.
void apply(const RowSelection& list, char flag, std::vector<char>& flags) {
    if (!list.present)
        return;
    const auto rows = static_cast<INT4>(flags.size());
    if (list.column == 0) {
        for (const ValueRange& range : list.ranges) {
            const double from = std::max(range.first, 1.0);
            const double to = std::min(range.second, static_cast<double>(rows));
            for (double r = from; r <= to; ++r)
                flags[static_cast<std::size_t>(r) - 1] = flag;
        }
        return;
    }
    const ColumnValues column = mReadColumnValues(list.column);
    const INT4 n = std::min(rows, column.rows());
    if (list.text) {
        for (INT4 r = 0; r < n; ++r) {
            const std::string value = mTrimText(column.texts[static_cast<std::size_t>(r)].substr(0, 80));
            for (const std::string& t : list.texts)
                if (mTrimText(t.substr(0, std::min<std::size_t>(t.size(), 80))) == value) {
                    flags[static_cast<std::size_t>(r)] = flag;
                    break;
                }
        }
        return;
    }
    // Values are matched within a small tolerance of their own size and of the column's.
    double largest = 0.0;
    for (const double v : column.numbers)
        if (v != kMissingValue)
            largest = std::max(largest, std::fabs(v));
    const double d = 0.01 * largest;
    std::vector<ValueRange> widened;
    for (const ValueRange& range : list.ranges) {
        if (range.first == kMissingValue) {
            widened.push_back(range);
            continue;
        }
        widened.emplace_back(range.first - (std::fabs(range.first) + d) * 1e-12,
                             range.second + (std::fabs(range.second) + d) * 1e-12);
    }
    for (INT4 r = 0; r < n; ++r) {
        const double v = column.numbers[static_cast<std::size_t>(r)];
        for (const ValueRange& range : widened) {
            const bool hit = v == kMissingValue
                                 ? range.first == kMissingValue
                                 : range.first != kMissingValue && range.first <= v && v <= range.second;
            if (hit) {
                flags[static_cast<std::size_t>(r)] = flag;
                break;
            }
        }
    }
}

} // namespace

std::vector<char> mCopySelectRows(INT4& count, INT4& lastRow) {
    const CopyState& s = g_CopyState;
    const bool anyUse = s.useRows.present || s.useCondition.present;
    std::vector<char> flags(static_cast<std::size_t>(std::max<INT4>(s.longest, 0)), anyUse ? 0 : 1);
    apply(s.useRows, 1, flags);
    apply(s.useCondition, 1, flags);
    apply(s.omitRows, 0, flags);
    apply(s.omitCondition, 0, flags);
    count = 0;
    lastRow = 0;
    for (std::size_t r = 0; r < flags.size(); ++r)
        if (flags[r] != 0) {
            ++count;
            lastRow = static_cast<INT4>(r) + 1;
        }
    return flags;
}
