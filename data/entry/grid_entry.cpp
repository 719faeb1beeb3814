#include "data/entry/grid_entry.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "data/entry/set_scanner.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/data_window_access.h"
#include "worksheet/display_format.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"
#include "worksheet/var_storage.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>
#include <vector>

namespace {

// The reason of a scanner error as one sentence.
std::string reasonOf(INT4 code) {
    if (code == SET_BAD_CHARACTER)
        return "Incorrect character, missing blank, or invalid repeat factor.";
    if (code == SET_THRU_CONTINUED)
        return "Thru construct cannot be continued onto a second line.";
    return mSetErrorText(code);
}

// The cell as SET would store it: exactly one value. What SET merely notes (text skipped in the
// line) refuses a cell, and the scan leaves no message behind for the next command.
bool scanOneValue(const std::string& text, double& value, std::string& message, bool* isWord = nullptr) {
    std::vector<double> values;
    SetGroupState group;
    const KsxMessage saved = g_MessageCollector;
    const SetScanResult scanned = mScanSetTokens(text, values, group);
    const bool noted = g_MessageCollector.queue.size() > saved.queue.size();
    const std::string note = noted ? g_MessageCollector.queue[saved.queue.size()].text.str() : std::string();
    g_MessageCollector = saved;
    if (scanned.code == 0 && noted) {
        message = note.empty() ? reasonOf(SET_BAD_CHARACTER) : note;
        if (isWord != nullptr)
            *isWord = true;
        return false;
    }
    if (scanned.code != 0) {
        message = reasonOf(scanned.code);
        return false;
    }
    if (group.open) {
        message = "Unmatched parenthesis.";
        return false;
    }
    if (values.size() != 1) {
        if (isWord != nullptr)
            *isWord = values.empty();
        // A word is no value (SET would take it for the end of its data).
        message = values.empty() ? reasonOf(SET_ILLEGAL_NUMBER)
                                 : "A cell holds one value: " + reasonOf(SET_TOO_MANY);
        return false;
    }
    // SET makes such a value missing when its command ends; a cell is told so instead of showing
    // a value that is not kept.
    if (values.front() != kMissingValue && std::fabs(values.front()) >= kBigValue) {
        message = "Value larger than 1.0E+18 in size; type * for a missing value.";
        return false;
    }
    value = values.front();
    return true;
}

// A date or time as the date/time patterns read it: the value, and the pattern that read it
// (the session's current pattern is left as it was).
bool scanDateTime(const std::string& text, double& value, UINT4 pattern[3]) {
    UINT4 kept[3] = {};
    mGetTimeFormatBits(kept[0], kept[1], kept[2]);
    const bool read =
        mParseTimeValueF(text.data(), static_cast<LONG32>(text.size()), value) == 1 && value != kMissingValue;
    mGetTimeFormatBits(pattern[0], pattern[1], pattern[2]);
    mSetTimeFormatBits(kept[0], kept[1], kept[2]);
    return read;
}

} // namespace

bool mEnterGridCell(INT4 column, INT4 row, const std::string& text, std::string& message) {
    if (mGetCurrentWorksheet() == nullptr || column < 1 || column > kColumnLimit || row < 1) {
        message = "No worksheet cell to store the value in.";
        return false;
    }
    const bool isText = mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0;
    const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, column);
    const std::string value = mTrimmed(text, " \t");
    bool stored = true;
    if (value.empty()) {
        // Clearing a cell past the column's end changes nothing.
        if (row > rows)
            return true;
        stored = isText ? mSetAlphaCell(column, row, "") : mSetNumericCell(column, row, kMissingValue);
    } else if (isText) {
        stored = mSetAlphaCell(column, row, text.c_str());
    } else if (mGetVarFormatClass(COLUMN_VARIABLE, column) == CLASS_DATETIME) {
        // A date/time column reads dates and times (and numbers, which are day counts).
        double number = kMissingValue;
        std::string reason;
        UINT4 pattern[3] = {};
        if (!scanOneValue(value, number, reason) && !scanDateTime(value, number, pattern)) {
            message = reason;
            return false;
        }
        stored = mSetNumericCell(column, row, number);
    } else {
        double number = kMissingValue;
        std::string reason;
        bool word = false;
        if (!scanOneValue(value, number, reason, &word)) {
            // An empty column takes the kind of its first entry: a date or time starts a
            // date/time column, other text a text column.
            UINT4 pattern[3] = {};
            if (rows == 0 && scanDateTime(value, number, pattern)) {
                if (!mSetNumericCell(column, row, number)) {
                    message = "Not enough worksheet space to store the value.";
                    return false;
                }
                mSetVarFormatClass(COLUMN_VARIABLE, column, CLASS_DATETIME);
                mSetVarTimePattern(COLUMN_VARIABLE, column, pattern);
                mDataWindowAfterChange(column);
                mMarkDataWindowColumn(column);
                return true;
            }
            if (rows == 0 && word) {
                stored = mSetAlphaCell(column, row, text.c_str());
            } else {
                message = reason;
                return false;
            }
        } else {
            stored = mSetNumericCell(column, row, number);
        }
    }
    if (!stored) {
        message = "Not enough worksheet space to store the value.";
        return false;
    }
    // The store sent the column's change notices; the window draws the column again and marks it
    // for the exchange server.
    mDataWindowAfterChange(column);
    mMarkDataWindowColumn(column);
    return true;
}
