#include "stats/eda/median_polish.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "stats/basic/basic_support.h"
#include "stats/eda/eda_compute.h"
#include "stats/eda/eda_support.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr INT4 kMedianPolishMaxSubcommandLines = 10000;
// Levels above this cannot name a row or column of a table that fits the worksheet.
constexpr double kMostLevels = 1.0e6;
constexpr char kMedianPolishWords[] = "ROWSCOLUITEREFFECOMPLEVE";
constexpr INT4 kMedianPolishCodes[] = {0, 0, 1114, 3358, 1128, 958};
enum : INT4 { KW_ROWS = 1, KW_COLU, KW_ITER, KW_EFFE, KW_COMP, KW_LEVE };

struct PolishSettings {
    INT4 response = 0, rowLevels = 0, columnLevels = 0, residuals = 0, fits = 0;
    INT4 start = 1, sweeps = 4;
    INT4 common = 0, rowEffects = 0, columnEffects = 0, comparison = 0;
    bool abort = false;
};
PolishSettings MedianPolishP;

void subcommandIgnored() {
    eda::warningLine("* ERROR * Error in subcommand - ignored");
}

SubcommandStep takeMedianPolishKeyword(SubcommandLine& line) {
    switch (line.entry()) {
    case KW_ROWS:
        MedianPolishP.start = 1;
        break;
    case KW_COLU:
        MedianPolishP.start = 2;
        break;
    case KW_ITER:
        MedianPolishP.sweeps = mGetArgInteger(1);
        break;
    case KW_EFFE:
        if (g_StatementState.iArgCount == 3 && mGetArgKind(1) == ARG_CONSTANT &&
            mGetArgKind(2) == ARG_COLUMN && mGetArgKind(3) == ARG_COLUMN) {
            MedianPolishP.common = mGetArgId(1);
            MedianPolishP.rowEffects = mGetArgId(2);
            MedianPolishP.columnEffects = mGetArgId(3);
        } else {
            subcommandIgnored();
        }
        break;
    case KW_COMP:
        MedianPolishP.comparison = mGetArgId(1);
        break;
    case KW_LEVE:
        eda::line(" * LEVELS subcommand not yet installed");
        subcommandIgnored();
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

} // namespace

INT4 mReadMedianPolish(CellStore&) {
    MedianPolishP = PolishSettings{};
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 3 || count > 5) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        MedianPolishP.abort = true;
        return 0;
    }
    if (!eda::argumentsAreColumns(1, count)) {
        MedianPolishP.abort = true;
        return 0;
    }
    MedianPolishP.response = mGetArgId(1);
    MedianPolishP.rowLevels = mGetArgId(2);
    MedianPolishP.columnLevels = mGetArgId(3);
    MedianPolishP.residuals = count >= 4 ? mGetArgId(4) : 0;
    MedianPolishP.fits = count >= 5 ? mGetArgId(5) : 0;
    if (mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end = eda::readSubcommands(kMedianPolishWords, kMedianPolishCodes, 6,
                                                   kMedianPolishMaxSubcommandLines, takeMedianPolishKeyword);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::OutOfLines)
        MedianPolishP.abort = true;
    return 0;
}

INT4 mExecMedianPolish(CellStore&) {
    if (MedianPolishP.abort || mGetErrorCount() > 0)
        return 0;
    mImportantOutput();
    eda::line(" This version of MPOLISH does not display any results.");
    eda::line(" Store the results and use Display Data and Cross Tabulation.");
    eda::line("");
    INT4 start = 1, width = std::min<INT4>(mGetOutputWidth(), 130);
    mBeginCharDisplay(start, width);
    const INT4 columns[] = {MedianPolishP.response, MedianPolishP.rowLevels, MedianPolishP.columnLevels};
    for (const INT4 c : columns)
        if (eda::refuseTextColumn(c))
            return 0;
    const std::vector<double> y = eda::columnValues(MedianPolishP.response),
                              rowLevel = eda::columnValues(MedianPolishP.rowLevels),
                              columnLevel = eda::columnValues(MedianPolishP.columnLevels);
    if (y.empty() || rowLevel.empty() || columnLevel.empty()) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    if (y.size() != rowLevel.size() || y.size() != columnLevel.size()) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return 0;
    }
    INT4 R = 0, C = 0;
    if (!eda::levelsValid(rowLevel, kMostLevels, R) || !eda::levelsValid(columnLevel, kMostLevels, C)) {
        mQueueMessage(MSG_ILLEGAL_SUBSCRIPT, ERROR_MSG);
        return 0;
    }
    for (std::size_t i = 0; i < y.size(); ++i)
        if (y[i] == kMissingValue || rowLevel[i] == kMissingValue || columnLevel[i] == kMissingValue) {
            eda::line(" * Missing data not allowed in MPOLISH");
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return 0;
        }
    std::vector<INT4> rows, cols;
    for (std::size_t i = 0; i < y.size(); ++i) {
        rows.push_back(static_cast<INT4>(std::floor(rowLevel[i] + 0.5)));
        cols.push_back(static_cast<INT4>(std::floor(columnLevel[i] + 0.5)));
    }
    const MedianPolishResult r =
        mMedianPolish(y, rows, cols, R, C, MedianPolishP.sweeps, MedianPolishP.start);
    const INT4 n = static_cast<INT4>(y.size());
    std::vector<double> fits(y.size()), comparison(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        fits[i] = y[i] - r.residuals[i];
        comparison[i] = r.common == 0 ? kMissingValue
                                      : r.rowEffects[static_cast<std::size_t>(rows[i] - 1)] *
                                            r.columnEffects[static_cast<std::size_t>(cols[i] - 1)] / r.common;
    }
    // everything is computed before anything is stored
    if (MedianPolishP.comparison != 0 && !mStoreColumn(MedianPolishP.comparison, comparison.data(), n))
        return 0;
    if (MedianPolishP.residuals != 0 && !mStoreColumn(MedianPolishP.residuals, r.residuals.data(), n))
        return 0;
    if (MedianPolishP.fits != 0 && !mStoreColumn(MedianPolishP.fits, fits.data(), n))
        return 0;
    if (MedianPolishP.rowEffects != 0 && !mStoreColumn(MedianPolishP.rowEffects, r.rowEffects.data(), R))
        return 0;
    if (MedianPolishP.columnEffects != 0 &&
        !mStoreColumn(MedianPolishP.columnEffects, r.columnEffects.data(), C))
        return 0;
    if (MedianPolishP.common != 0)
        mSetConstant(MedianPolishP.common, r.common);
    return 0;
}
