#include "stats/eda/coded_table.h"

#include "base/missing_value.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "stats/eda/char_boxplot.h"
#include "stats/eda/eda_support.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kCodedTableMaxSubcommandLines = 10000;
constexpr INT4 kCodedTableTitleTemplate = 29093; // "Coded Table: %1 versus %2"
constexpr char kCodedTableWords[] = "MAX MAXIMIN MINIEXTRLEVE";
constexpr INT4 kCodedTableCodes[] = {0, 0, 0, 0, 0, 958};
enum : INT4 { RULE_EXTREME = 1, RULE_MAXIMUM = 2, RULE_MINIMUM = 3 };

struct CodedTableSettings {
    INT4 data = 0, rowFactor = 0, columnFactor = 0;
    INT4 rule = RULE_EXTREME;
    bool abort = false;
};
CodedTableSettings Q;

SubcommandStep takeCodedTableKeyword(SubcommandLine& line) {
    switch (line.entry()) {
    case 1:
    case 2:
        Q.rule = RULE_MAXIMUM;
        break;
    case 3:
    case 4:
        Q.rule = RULE_MINIMUM;
        break;
    case 5:
        Q.rule = RULE_EXTREME;
        break;
    default:
        eda::line(" * LEVELS subcommand not installed");
        eda::line(" * Subcommand ignored");
        break;
    }
    return SubcommandStep::Next;
}

} // namespace

std::vector<std::string> mCodedTableRows(const std::vector<double>& values, const std::vector<INT4>& rows,
                                         const std::vector<INT4>& columns, INT4 R, INT4 C, INT4 rule) {
    std::vector<std::string> out;
    if (R < 1 || C < 1) {
        mPutInternalError("EDA     ", "333400");
        return out;
    }
    std::vector<double> sorted = values;
    double median = 0, lh = 0, uh = 0, la = 0, ua = 0, s = 0;
    INT4 lr = 0, ur = 0;
    mBoxplotSummary(sorted.data(), static_cast<INT4>(sorted.size()), median, lh, uh, la, ua, lr, ur, s);
    double largest = 0;
    for (const double v : values)
        largest = std::max(largest, std::fabs(v));
    const double empty = 1.1 * largest + 1;
    std::vector<double> cells(static_cast<std::size_t>(R) * static_cast<std::size_t>(C), empty);
    for (std::size_t i = 0; i < values.size(); ++i) {
        double& cell = cells[static_cast<std::size_t>(rows[i] - 1) * static_cast<std::size_t>(C) +
                             static_cast<std::size_t>(columns[i] - 1)];
        const double v = values[i];
        if (cell == empty || (rule == RULE_EXTREME && std::fabs(v) > std::fabs(cell)) ||
            (rule == RULE_MAXIMUM && v > cell) || (rule == RULE_MINIMUM && v < cell))
            cell = v;
    }
    for (INT4 r = 0; r < R; ++r) {
        std::string text;
        for (INT4 c = 0; c < C; ++c) {
            const double v = cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(C) +
                                   static_cast<std::size_t>(c)];
            char code = ' ';
            if (v != empty) {
                if (v < lh - 2 * s)
                    code = 'M';
                else if (v < lh - s)
                    code = '=';
                else if (v < lh)
                    code = '-';
                else if (v <= uh)
                    code = '.';
                else if (v <= uh + s)
                    code = '+';
                else if (v <= uh + 2 * s)
                    code = '#';
                else
                    code = 'P';
            }
            text += code;
            text += ' ';
        }
        out.push_back(text);
    }
    return out;
}

INT4 mReadCodedTable(CellStore&) {
    Q = CodedTableSettings{};
    mSetSeverityLevel(3);
    if (mGetArgCount() != 3) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_GRADE_MSG);
        Q.abort = true;
        return 0;
    }
    for (INT4 i = 1; i <= 3; ++i)
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_GRADE_MSG);
            Q.abort = true;
            return 0;
        }
    Q.data = mGetArgId(1);
    Q.rowFactor = mGetArgId(2);
    Q.columnFactor = mGetArgId(3);
    if (mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end = eda::readSubcommands(kCodedTableWords, kCodedTableCodes, 6,
                                                   kCodedTableMaxSubcommandLines, takeCodedTableKeyword);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::OutOfLines)
        Q.abort = true;
    return 0;
}

INT4 mExecCodedTable(CellStore&) {
    if (Q.abort || mGetErrorCount() > 0)
        return 0;
    mImportantOutput();
    INT4 start = 1, width = std::max<INT4>(mGetOutputWidth(), 75);
    mBeginCharDisplay(start, width);
    for (const INT4 c : {Q.data, Q.rowFactor, Q.columnFactor})
        if (eda::refuseTextColumn(c))
            return 0;
    const std::vector<double> y = eda::columnValues(Q.data), rl = eda::columnValues(Q.rowFactor),
                              cl = eda::columnValues(Q.columnFactor);
    if (!y.empty() && y.size() < 3) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return 0;
    }
    if (y.empty() || rl.empty() || cl.empty()) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    if (y.size() != rl.size() || y.size() != cl.size()) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return 0;
    }
    INT4 R = 0, C = 0;
    if (!eda::levelsValid(rl, 1.0e4, R) || !eda::levelsValid(cl, 1.0e4, C)) {
        mQueueMessage(MSG_ILLEGAL_SUBSCRIPT, ERROR_MSG);
        return 0;
    }
    // a table too large to hold cannot be shown
    if (static_cast<double>(R) * C > 1.0e6) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return 0;
    }
    for (std::size_t i = 0; i < y.size(); ++i)
        if (y[i] == kMissingValue || rl[i] == kMissingValue || cl[i] == kMissingValue) {
            eda::line(" * Missing data not allowed in CTABLE");
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return 0;
        }
    std::vector<INT4> rows, columns;
    for (std::size_t i = 0; i < y.size(); ++i) {
        rows.push_back(static_cast<INT4>(std::floor(rl[i] + 0.5)));
        columns.push_back(static_cast<INT4>(std::floor(cl[i] + 0.5)));
    }
    const INT4 factors[] = {Q.rowFactor, Q.columnFactor};
    mSetTitleOneVersusList(kCodedTableTitleTemplate, Q.data, factors, 2);
    mEchoPendingCommand();
    for (const std::string& text : mCodedTableRows(y, rows, columns, R, C, Q.rule))
        eda::line(text);
    eda::line("");
    return 0;
}
