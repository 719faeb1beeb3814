#include "data/dset/dset_command.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "data/entry/entry_support.h"
#include "data/format/format_statement.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/time_value.h"
#include "worksheet/variable_id.h"

#include <cmath>
#include <string>

namespace {

// Display classes of the worksheet's variables.
constexpr INT4 kClassDateTime = 3;

constexpr INT4 kDsetCommandMaxSubcommandLines = 30000;
constexpr INT4 kMaxListValues = 20;
constexpr INT4 kMaxTextLength = 80;
constexpr double kMostRows = 100000000.0;

enum : INT4 {
    KEY_FORMAT = 4,
    KEY_START,
    KEY_END,
    KEY_DAY,
    KEY_WEEK,
    KEY_MONTH,
    KEY_QUARTER,
    KEY_YEAR,
    KEY_HOUR,
    KEY_MINUTE,
    KEY_SECOND,
    KEY_HUNDREDTH,
    KEY_LIST_REPEAT,
    KEY_VALUE_REPEAT,
    KEY_LIST,
};
constexpr char kWords[] = "FORMDSTADENDDAY WEEKMONTQUARYEARHOURMINUSECOHUNDRLISRVALLIST";
constexpr INT4 kCodes[] = {
    PATTERN_OWN_SCAN, 11158, 11158, 1118, 1118, 1118, 1118, 1118, 1118, 1118, 1118, 1118, 1114, 1114, 11958};
// Interval units of DAY ... HUND.
constexpr INT4 kUnits[] = {9, 7, 4, 2, 1, 10, 11, 12, 13};

struct DsetState {
    INT4 column = 0;
    double start = kMissingValue;
    double end = kMissingValue;
    INT4 increment = 0; // 1..9: DAY ... HUND
    double amount = 0;
    std::vector<double> list;
    bool listGiven = false;
    INT4 listRepeat = 1;
    INT4 valueRepeat = 1;
    UINT4 pattern[3] = {0, 0, 0};
    bool formatGiven = false;
    bool failed = true;
};

DsetState D;

// Argument n as a date/time: a text parsed by the date/time service, or a number.
bool dateArgument(INT4 n, double& value) {
    if (mIsTextArgument(n) == 1) {
        if (mGetTextRefLength(mGetTextArgumentRef(n)) > kMaxTextLength)
            return false;
        return mParseTimeArgument(n, value) == 1 && value != kMissingValue;
    }
    value = mGetArgReal(n);
    return mGetErrorCount() == 0 && value != kMissingValue;
}

// A subcommand refused by message 220; true when reading goes on.
bool notPermitted(const char* word) {
    mWriteMessageArgs(g_MessageCollector, MSG_SUBCOMMAND_EXCLUDED, MSG_TO_SESSION, ERROR_MSG, {word});
    mDataForcedLine("        * Subcommand ignored.");
    return mGoOnAfterRefusedSubcommand();
}

// A refused subcommand argument: true when reading goes on.
bool refusedArgument(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
    if (mDataInputInteractive()) {
        mFlushMessagesKeepState();
        return true;
    }
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    return false;
}

// One subcommand; false when the reader stops.
bool takeSubcommand(INT4 keyword, INT4& last) {
    static const char* const kNames[] = {"FORMAT", "DSTART", "DEND", "DAY",  "WEEK", "MONT", "QUAR", "YEAR",
                                         "HOUR",   "MINU",   "SECO", "HUND", "RLIS", "RVAL", "LIST"};
    const char* name = kNames[keyword - KEY_FORMAT];
    switch (keyword) {
    case KEY_FORMAT: {
        FormatResult format;
        if (!mCompileFormat(mFormatSourceFromLine(), 1000, format))
            return mGoOnAfterRefusedSubcommand();
        last = format.terminator == 0 ? 0 : 1;
        if (format.recordWidth > 2048) {
            mDataErrorLine(mStringText(MSG_INPUT_LINE_EXCEEDS_MAXIMUM_LENGTH_OF));
            return false;
        }
        if (!format.items.empty() && format.items.front().kind == FORMAT_DATE_TIME) {
            const FormatItem& item = format.items.front();
            D.pattern[0] = static_cast<UINT4>(item.word3);
            D.pattern[1] = static_cast<UINT4>(item.word4);
            D.pattern[2] = static_cast<UINT4>(item.word5);
            D.formatGiven = true;
        }
        return true;
    }
    case KEY_START:
    case KEY_END: {
        if (D.listGiven)
            return notPermitted(name);
        double value = 0;
        if (!dateArgument(1, value))
            return refusedArgument(keyword == KEY_START ? MSG_INVALID_START_TIME : MSG_INVALID_END_TIME);
        (keyword == KEY_START ? D.start : D.end) = value;
        return true;
    }
    case KEY_LIST_REPEAT:
    case KEY_VALUE_REPEAT: {
        const INT4 count = mGetArgInteger(1);
        if (mGetErrorCount() > 0)
            return mGoOnAfterRefusedSubcommand();
        if (count < 1)
            return refusedArgument(MSG_ILLEGAL_ARGUMENT);
        (keyword == KEY_LIST_REPEAT ? D.listRepeat : D.valueRepeat) = count;
        return true;
    }
    case KEY_LIST: {
        if (D.listGiven || D.start != kMissingValue)
            return notPermitted(name);
        const INT4 count = g_StatementState.iArgCount;
        if (count > kMaxListValues)
            return refusedArgument(MSG_ILLEGAL_ARGUMENT_COUNT);
        std::vector<double> values;
        for (INT4 n = 1; n <= count; ++n) {
            double value = 0;
            if (!dateArgument(n, value))
                return refusedArgument(MSG_INVALID_START_TIME);
            values.push_back(value);
        }
        D.list = values;
        D.listGiven = true;
        return true;
    }
    default: {
        if (D.listGiven)
            return notPermitted(name);
        if (D.increment != 0)
            return refusedArgument(MSG_ONE_INCREMENT_ONLY);
        const double amount = mGetArgReal(1);
        if (mGetErrorCount() > 0)
            return mGoOnAfterRefusedSubcommand();
        D.increment = keyword - KEY_DAY + 1;
        D.amount = amount;
        return true;
    }
    }
}

bool readSubcommands() {
    return mReadDataSubcommands(kWords, kCodes, 15, kDsetCommandMaxSubcommandLines, takeSubcommand) ==
           SubcommandLines::Ended;
}

} // namespace

std::vector<double> mDateSequence(double start, double end, INT4 unit, double amount,
                                  const std::vector<double>& list, INT4 listRepeat, INT4 valueRepeat) {
    std::vector<double> distinct = list;
    if (list.empty()) {
        const double n = start == end ? 1 : mCountTimeSteps(start, end, amount, unit);
        double t = 0;
        for (double i = 1; i <= n; ++i) {
            double value = kMissingValue;
            mAddTimeInterval(t, unit, start, value);
            distinct.push_back(value);
            t += amount;
        }
    }
    std::vector<double> rows;
    if (listRepeat < 1 || valueRepeat < 1 ||
        static_cast<double>(listRepeat) * static_cast<double>(valueRepeat) *
                static_cast<double>(distinct.size()) >
            kMostRows)
        return rows;
    rows.reserve(static_cast<std::size_t>(listRepeat) * static_cast<std::size_t>(valueRepeat) *
                 distinct.size());
    for (INT4 r = 0; r < listRepeat; ++r)
        for (const double value : distinct)
            rows.insert(rows.end(), static_cast<std::size_t>(valueRepeat), value);
    return rows;
}

void mReadDsetCommand(INT4&) {
    D = DsetState{};
    mRebuildTimePattern();
    if (mGetErrorCount() > 0)
        return;
    const INT4 count = g_StatementState.iArgCount;
    if (count < 1) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return;
    }
    if (count > 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    if (mGetArgKind(1) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        return;
    }
    D.column = mGetArgId(1);
    if (mAreSubcommands() != 0 && !readSubcommands())
        return;
    if (mGetErrorCount() > 0)
        return;
    if (!D.listGiven) {
        if (D.start == kMissingValue || D.end == kMissingValue) {
            mQueueMessage(MSG_START_END_INCREMENT_REQUIRED, ERROR_MSG);
            return;
        }
        if (D.increment == 0) {
            mQueueMessage(MSG_INCREMENT_REQUIRED, ERROR_MSG);
            return;
        }
        if (D.start > D.end) {
            mQueueMessage(MSG_START_AFTER_END, ERROR_MSG);
            return;
        }
        if (!(D.amount > 0) && D.start != D.end) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return;
        }
    }
    if (!D.formatGiven)
        mGetTimeFormatBits(D.pattern[0], D.pattern[1], D.pattern[2]);
    D.failed = false;
}

void mMakeDateTimePattern(INT4&) {
    if (D.failed || mGetErrorCount() > 0)
        return;
    const INT4 unit = D.increment >= 1 && D.increment <= 9 ? kUnits[D.increment - 1] : 9;
    const std::vector<double> rows =
        mDateSequence(D.start, D.end, unit, D.amount, D.list, D.listRepeat, D.valueRepeat);
    if (rows.empty() || !mAllocateColumn(D.column, static_cast<INT4>(rows.size()), 0, 0)) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        return;
    }
    const INT4 offset = mGetVarOffset(COLUMN_VARIABLE, D.column);
    for (std::size_t i = 0; i < rows.size(); ++i)
        g_CellStore.setReal(offset + static_cast<INT4>(i) + 1, rows[i]);
    mSetRCMissingCt(COLUMN_VARIABLE, D.column, -1);
    mSetVarFormatClass(COLUMN_VARIABLE, D.column, kClassDateTime);
    mSetVarTimePattern(COLUMN_VARIABLE, D.column, D.pattern);
    mSetVarAutoFormat(COLUMN_VARIABLE, D.column, 0);
}
