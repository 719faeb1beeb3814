#include "stats/eda/rootogram.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/eda/eda_compute.h"
#include "stats/eda/eda_support.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr INT4 kRootogramMaxSubcommandLines = 10000;
constexpr INT4 kTitleTemplate = 29042;
constexpr char kRootogramWords[] = "BOUNDRRSFITTCOUNFREQMEANSTDE";
constexpr INT4 kRootogramCodes[] = {1128, 1128, 1128, 1128, 1228, 1111, 1111};
enum : INT4 { KW_BOUN = 1, KW_DRRS, KW_FITT, KW_COUN, KW_FREQ, KW_MEAN, KW_STDE };

struct RootogramSettings {
    INT4 data = 0, boundaries = 0;
    INT4 frequencies = 0, frequencyBoundaries = 0;
    INT4 storeBoundaries = 0, storeResiduals = 0, storeFitted = 0, storeCounts = 0;
    double mean = 0.0, deviation = 0.0;
    bool meanGiven = false;
    bool abort = false;
};
RootogramSettings T;

SubcommandStep takeRootogramKeyword(SubcommandLine& line) {
    switch (line.entry()) {
    case KW_BOUN:
        T.storeBoundaries = mGetArgId(1);
        break;
    case KW_DRRS:
        T.storeResiduals = mGetArgId(1);
        break;
    case KW_FITT:
        T.storeFitted = mGetArgId(1);
        break;
    case KW_COUN:
        T.storeCounts = mGetArgId(1);
        break;
    case KW_FREQ:
        T.frequencies = mGetArgId(1);
        T.frequencyBoundaries = g_StatementState.iArgCount >= 2 ? mGetArgId(2) : 0;
        break;
    case KW_MEAN:
        T.mean = mGetArgReal(1);
        T.meanGiven = true;
        break;
    case KW_STDE:
        T.deviation = mGetArgReal(1);
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

// Boundaries from a column: at least `least` values, none missing, strictly increasing.
bool readBoundaries(INT4 column, std::size_t least, std::vector<double>& b) {
    b = eda::columnValues(column);
    if (b.size() < least) {
        mQueueMessage(b.empty() ? MSG_NO_DATA : MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return false;
    }
    if (std::find(b.begin(), b.end(), kMissingValue) != b.end()) {
        mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
        return false;
    }
    for (std::size_t i = 1; i < b.size(); ++i)
        if (!(b[i] > b[i - 1])) {
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return false;
        }
    return true;
}

std::string rootogramPadded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

} // namespace

std::string mRootogramBar(double residual) {
    const INT4 k = static_cast<INT4>(std::ceil(5 * std::fabs(residual) - 1e-9));
    const std::string lead(5, ' ');
    if (residual == 0 || k == 0)
        return lead + "." + std::string(20, ' ') + ".";
    const INT4 shown = std::min<INT4>(k, 15);
    if (residual > 0) {
        if (k <= 10)
            return lead + "." + std::string(10, ' ') + std::string(static_cast<std::size_t>(k), '+') +
                   std::string(static_cast<std::size_t>(10 - k), ' ') + ".";
        std::string bar =
            lead + "." + std::string(10, ' ') + std::string(static_cast<std::size_t>(shown), '+');
        if (k > 15)
            bar += "*";
        return rootogramPadded(bar, 5 + 1 + 10 + 16);
    }
    if (k <= 10)
        return lead + "." + std::string(static_cast<std::size_t>(10 - k), ' ') +
               std::string(static_cast<std::size_t>(k), '-') + std::string(10, ' ') + ".";
    std::string lead2(static_cast<std::size_t>(16 - shown), ' ');
    if (k > 15)
        lead2.back() = '*';
    return lead2 + std::string(static_cast<std::size_t>(shown), '-') + std::string(10, ' ') + ".";
}

INT4 mReadRootogram(CellStore&) {
    T = RootogramSettings{};
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count > 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        T.abort = true;
        return 0;
    }
    if (!eda::argumentsAreColumns(1, count)) {
        T.abort = true;
        return 0;
    }
    T.data = count >= 1 ? mGetArgId(1) : 0;
    T.boundaries = count >= 2 ? mGetArgId(2) : 0;
    if (mAreSubcommands() != 0) {
        const SubcommandEnd end = eda::readSubcommands(kRootogramWords, kRootogramCodes, 7,
                                                       kRootogramMaxSubcommandLines, takeRootogramKeyword);
        if (end == SubcommandEnd::Aborted || end == SubcommandEnd::OutOfLines) {
            T.abort = true;
            return 0;
        }
    }
    if (T.meanGiven != (T.deviation != 0.0)) {
        eda::line(" * ERROR - If either mean or standard deviation is specified,");
        eda::line(std::string(10, ' ') + "both must be specified.");
        mQueueMessage(0, ERROR_MSG);
        T.abort = true;
        return 0;
    }
    if (T.deviation < 0.0) {
        // a Gaussian curve has no negative spread
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        T.abort = true;
        return 0;
    }
    if (T.data != 0 && T.frequencies != 0) {
        eda::line(" * NOTE - Data on the main command will be ignored");
        T.data = 0;
    } else if (T.data == 0 && T.frequencies == 0) {
        eda::line(" * ERROR - You must either give data or frequencies");
        mQueueMessage(0, ERROR_MSG);
        T.abort = true;
    }
    return 0;
}

INT4 mExecRootogram(CellStore&) {
    if (T.abort || mGetErrorCount() > 0)
        return 0;
    mImportantOutput();
    std::vector<double> boundaries, counts;
    if (T.data != 0) {
        if (eda::refuseTextColumn(T.data))
            return 0;
        const std::vector<double> column = eda::columnValues(T.data);
        if (column.empty()) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return 0;
        }
        std::vector<double> values;
        for (const double v : column)
            if (v != kMissingValue)
                values.push_back(v);
        if (values.size() < 2) {
            mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
            return 0;
        }
        if (T.boundaries == 0)
            boundaries = mRootogramBoundaries(values, static_cast<INT4>(column.size()));
        else if (!readBoundaries(T.boundaries, 2, boundaries))
            return 0;
        counts = mRootogramCounts(values, boundaries);
    } else {
        if (eda::refuseTextColumn(T.frequencies))
            return 0;
        counts = eda::columnValues(T.frequencies);
        if (counts.size() < 3) {
            mQueueMessage(counts.empty() ? MSG_NO_DATA : MSG_NOT_ENOUGH_DATA, ERROR_MSG);
            return 0;
        }
        if (std::find(counts.begin(), counts.end(), kMissingValue) != counts.end()) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            return 0;
        }
        double total = 0;
        for (const double c : counts)
            total += c;
        if (std::any_of(counts.begin(), counts.end(), [](double c) { return c < 0; }) || total < 3) {
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return 0;
        }
        if (T.frequencyBoundaries != 0) {
            if (!readBoundaries(T.frequencyBoundaries, 1, boundaries))
                return 0;
            if (boundaries.size() != counts.size() - 1) {
                mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
                return 0;
            }
        } else {
            for (std::size_t i = 0; i + 1 < counts.size(); ++i)
                boundaries.push_back(static_cast<double>(i));
        }
    }
    const INT4 B = static_cast<INT4>(counts.size());
    double total = 0;
    for (const double c : counts)
        total += c;
    if (T.data != 0 && total < 3) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_GRADE_MSG);
        return 0;
    }
    const RootogramFit fit = mFitRootogram(counts, boundaries, T.deviation != 0.0, T.mean, T.deviation);
    std::vector<double> fitted = fit.fitted, residuals = fit.doubleRoot;
    const bool failed = fit.hingeInOpenBin || !(fit.deviation > 0) || !std::isfinite(fit.deviation);
    if (failed) {
        fitted.assign(static_cast<std::size_t>(B), kMissingValue);
        residuals.assign(static_cast<std::size_t>(B), kMissingValue);
    }
    // the stored results; after a failed fit the fitted counts and residuals are missing
    if (T.storeBoundaries != 0 && !mStoreColumn(T.storeBoundaries, boundaries.data(), B - 1))
        return 0;
    if (T.storeResiduals != 0 && !mStoreColumn(T.storeResiduals, residuals.data(), B))
        return 0;
    if (T.storeFitted != 0 && !mStoreColumn(T.storeFitted, fitted.data(), B))
        return 0;
    if (T.storeCounts != 0 && !mStoreColumn(T.storeCounts, counts.data(), B))
        return 0;
    if (failed) {
        if (fit.hingeInOpenBin)
            eda::warningLine(" * ERROR * Hinge in open bin");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return 0;
    }
    mLinePageControl(B + 4);
    const INT4 titleColumn = T.data != 0 ? T.data : T.frequencies;
    mSetTitleOneList(kTitleTemplate, &titleColumn, 1);
    mEchoPendingCommand();
    const bool plain = mGetOutputWidth() < 65;
    eda::line(plain ? "Bin           Count       RawRes    DRRes"
                    : "  Bin       Count     RawRes    DRRes         Suspended Rootogram");
    eda::line("");
    for (INT4 k = 0; k < B; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        if (plain)
            eda::line(eda::integer(k + 1, 6) + eda::fixed(counts[i], 13, 1) + eda::fixed(fit.raw[i], 13, 1) +
                      eda::fixed(fit.doubleRoot[i], 9, 2));
        else
            eda::line(eda::integer(k + 1, 5) + eda::fixed(counts[i], 12, 1) + eda::fixed(fit.raw[i], 11, 1) +
                      eda::fixed(fit.doubleRoot[i], 9, 2) + "   " + mRootogramBar(fit.doubleRoot[i]));
    }
    eda::line("");
    const std::string point = eda::fixed(0.2, 3, 1);
    if (!plain) {
        eda::line(" In display, value of one character is " + point.substr(1, 1) + "2" +
                  std::string(14, ' ') + "OO");
        eda::line("");
    }
    return 0;
}
