// The row deletion command: DELETE rows C...C removes the listed rows from the columns (the rows
// below move up) by copying each column onto itself with those rows omitted.
#include "base/engine_text.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/token_scanner.h"
#include "data/manip/copy_command.h"
#include "data/manip/manip_report.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// One item of the line: a row (number or stored constant, `rangeEnd` when it ends an a:b
// range), a column or a matrix.
struct Item {
    INT4 kind = 0;
    INT4 id = 0;
    double value = 0.0;
    bool rangeEnd = false;
};

// Scans the statement; false after "Syntax error." (or a queued message).
bool scanItems(std::vector<Item>& items) {
    mScanAfterCommandWord();
    bool colon = false;
    for (;;) {
        INT4 cls = 0, type = 0;
        char c = ' ';
        const INT4 errors = mGetErrorCount();
        mScanArgument(cls, type, c);
        if (mGetErrorCount() > errors)
            return false;
        if (cls == TOKEN_VALUE && type == TOKEN_END)
            break;
        if (cls == TOKEN_CHARACTER) {
            if (mIsInputListSeparator(c) || c == '(' || c == ')')
                continue;
            const bool rowBefore =
                !items.empty() && items.back().kind <= ARG_CONSTANT && !items.back().rangeEnd;
            if (c == ':' && rowBefore && !colon) {
                colon = true;
                continue;
            }
            mPutErrorLine(c == ':' ? "Incorrect use of colon." : "Extra text is not allowed.");
            mPutErrorLine(mStringText(MSG_SYNTAX_ERROR));
            return false;
        }
        const FreeReadState& r = g_FreeReadState;
        Item item;
        item.kind = type == TOKEN_MISSING ? ARG_NUMBER : r.tokenKind;
        // The number of a variable; a row number may lie beyond what an INT4 holds (it is kept
        // as its value).
        item.id = std::fabs(r.tokenValue) < 2147483647.0 ? static_cast<INT4>(r.tokenValue) : 0;
        item.value = type == TOKEN_MISSING ? kMissingValue : r.tokenValue;
        if (item.kind == kTextTokenKind || item.kind < ARG_NUMBER || item.kind > ARG_MATRIX ||
            (colon && item.kind > ARG_CONSTANT)) {
            mPutErrorLine(mStringText(MSG_SYNTAX_ERROR));
            return false;
        }
        item.rangeEnd = colon;
        colon = false;
        items.push_back(item);
    }
    if (colon) {
        mPutErrorLine(mStringText(MSG_INCORRECT_USE_OF_COLON));
        mPutErrorLine(mStringText(MSG_SYNTAX_ERROR));
        return false;
    }
    return true;
}

void noRowsDeleted() {
    mLinePutText("          No rows deleted.");
    mLineEnd();
    mQueueMessage(0, ERROR_MSG);
}

} // namespace

void mDeleteRows(INT4&) {
    CopyState& s = g_CopyState;
    s = CopyState{};
    s.deletion = true;
    std::vector<Item> items;
    if (!scanItems(items)) {
        noRowsDeleted();
        return;
    }
    if (mGetSevereErrorCount() > 0)
        return;
    const auto rowItems = static_cast<std::size_t>(
        std::find_if(items.begin(), items.end(), [](const Item& i) { return i.kind > ARG_CONSTANT; }) -
        items.begin());
    if (rowItems == 0 && !items.empty()) {
        mLinePutText("Use ERASE to delete columns.");
        mLineEnd();
        noRowsDeleted();
        return;
    }
    if (items.size() < 2) {
        mLinePutText("* ERROR *");
        mLinePutInteger(static_cast<INT4>(items.size()), 3);
        mLinePutText(" is too few arguments.");
        mLineEndAsError();
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    double lastRow = 0.0;
    RowSelection omit;
    omit.present = true;
    for (std::size_t i = 0; i < rowItems; ++i) {
        const Item& item = items[i];
        double row = item.value;
        if (item.kind == ARG_CONSTANT) {
            row = 0.0;
            mGetConstant(item.id, &row);
        }
        if (row == kMissingValue || row == kEmptyMarker) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            return;
        }
        row = std::trunc(row);
        if (item.kind == ARG_CONSTANT && row > static_cast<double>(g_CellStore.reservedCells())) {
            mPutErrorLine(mStringText(MSG_SPECIFIED_ROW_EXCEEDS_COLUMN_LENGTH));
            noRowsDeleted();
            return;
        }
        if (row <= lastRow) {
            mPutErrorLine(mStringText(MSG_SPECIFIED_ROWS_ARE_NOT_IN_INCREASING));
            noRowsDeleted();
            return;
        }
        lastRow = row;
        if (item.rangeEnd)
            omit.ranges.back().second = row;
        else
            omit.ranges.emplace_back(row, row);
    }
    if (rowItems == items.size()) {
        mPutErrorLine(mStringText(MSG_NO_COLUMNS_SPECIFIED));
        noRowsDeleted();
        return;
    }
    std::vector<INT4> columns;
    bool noted = false;
    for (std::size_t i = rowItems; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.kind != ARG_COLUMN) {
            mPutErrorLine(item.kind == ARG_MATRIX ? "Matrix specified, column was expected"
                                                  : "Row specified, column was expected");
            noRowsDeleted();
            return;
        }
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, item.id);
        s.longest = std::max(s.longest, rows);
        s.shortest = std::min(s.shortest, rows);
        if (rows < lastRow && !noted) {
            mLinePutText("* NOTE * " + mStringText(MSG_NOTE_SPECIFIED_ROW_EXCEEDS_COLUMN_LENGTH));
            mLineEnd();
            noted = true;
        }
        columns.push_back(item.id);
    }
    for (int pass = 0; pass < 2; ++pass)
        for (const INT4 column : columns) {
            CopyArgument a;
            a.kind = ARG_COLUMN;
            a.id = column;
            s.args.push_back(a);
        }
    s.form = 1;
    s.omitRows = std::move(omit);
    s.selection = true;
    INT4 result = 0;
    mCopyExecute(result);
}
