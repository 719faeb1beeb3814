#include "stats/eda/resistant_line.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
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

constexpr INT4 kResistantLineMaxSubcommandLines = 10000;
constexpr INT4 kResistantLineTitleTemplate = 29041;
constexpr char kResistantLineWords[] = "MAXIBRIE";
constexpr INT4 kResistantLineCodes[] = {1114, 1114};
enum : INT4 { KW_MAXI = 1, RESISTANT_LINE_KW_BRIE };

struct LineSettings {
    INT4 response = 0, predictor = 0, residuals = 0, fits = 0, coefficients = 0;
    INT4 limit = 10;
    INT4 level = 2;
    bool abort = false;
};
LineSettings L;

SubcommandStep takeResistantLineKeyword(SubcommandLine& line) {
    if (line.entry() == KW_MAXI) {
        L.limit = mGetArgInteger(1);
    } else if (line.entry() == RESISTANT_LINE_KW_BRIE) {
        L.level = mGetArgInteger(1);
        g_OutputState.iDetailLevel = std::clamp<INT4>(L.level, 0, 6);
    }
    return SubcommandStep::Next;
}

} // namespace

INT4 mReadResistantLine(CellStore&) {
    L = LineSettings{};
    L.level = g_OutputState.iDetailLevel;
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 2 || count > 6) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        L.abort = true;
        return 0;
    }
    // RLINE C 1 C ...: a 1 between response and predictor is accepted and dropped
    std::vector<INT4> positions{1};
    if (mGetArgKind(2) == ARG_NUMBER || mGetArgKind(2) == ARG_CONSTANT) {
        const INT4 errors = mGetErrorCount();
        const double one = mGetArgReal(2);
        if (mGetErrorCount() != errors || one != 1.0) {
            if (mGetErrorCount() == errors)
                mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            L.abort = true;
            return 0;
        }
    } else {
        positions.push_back(2);
    }
    for (INT4 i = 3; i <= count; ++i)
        positions.push_back(i);
    for (const INT4 p : positions)
        if (mGetArgKind(p) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            L.abort = true;
            return 0;
        }
    if (positions.size() < 2 || positions.size() > 5) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        L.abort = true;
        return 0;
    }
    INT4* targets[] = {&L.response, &L.predictor, &L.residuals, &L.fits, &L.coefficients};
    for (std::size_t i = 0; i < positions.size(); ++i)
        *targets[i] = mGetArgId(positions[i]);
    if (positions.size() > 2)
        mSetSeverityLevel(4);
    if (mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end =
        eda::readSubcommands(kResistantLineWords, kResistantLineCodes, 2, kResistantLineMaxSubcommandLines,
                             takeResistantLineKeyword);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::OutOfLines)
        L.abort = true;
    return 0;
}

INT4 mExecResistantLine(CellStore&) {
    if (L.abort || mGetErrorCount() > 0)
        return 0;
    mImportantOutput();
    INT4 start = 1, width = std::min<INT4>(mGetOutputWidth(), 130);
    mBeginCharDisplay(start, width);
    if (L.response == L.predictor) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return 0;
    }
    if (eda::refuseTextColumn(L.response) || eda::refuseTextColumn(L.predictor))
        return 0;
    const std::vector<double> y = eda::columnValues(L.response), x = eda::columnValues(L.predictor);
    if (y.size() < 6) {
        mQueueMessage(y.empty() ? MSG_NO_DATA : MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return 0;
    }
    if (x.empty()) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    if (x.size() != y.size()) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return 0;
    }
    std::vector<double> kx, ky;
    for (std::size_t i = 0; i < y.size(); ++i)
        if (x[i] != kMissingValue && y[i] != kMissingValue) {
            kx.push_back(x[i]);
            ky.push_back(y[i]);
        }
    if (kx.size() <= 4) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return 0;
    }
    const INT4 predictor[] = {L.predictor};
    mSetTitleOneVersusList(kResistantLineTitleTemplate, L.response, predictor, 1);
    mEchoPendingCommand();
    const ResistantLineResult fit = mFitResistantLine(kx, ky, L.limit, L.level >= 4);
    if (fit.error != 0) {
        mQueueMessage(fit.error, ERROR_MSG);
        return 0;
    }
    if (L.level > 0) {
        for (const std::string& t : fit.trace)
            eda::line(t);
        if (!fit.converged) {
            eda::line(" * NOTE * Algorithm did not converge");
            eda::line(std::string(11, ' ') + "Slope is between " + eda::fixed(fit.low, 12, 4) + " and " +
                      eda::fixed(fit.high, 12, 4));
        } else {
            // A slope or level that 4 decimals would show as 0 keeps digits of its own (data of
            // tiny values), unless it is rounding noise beside the response's largest value.
            double largest = 0.0;
            for (const double v : ky)
                largest = std::fmax(largest, std::fabs(v));
            double widest = 0.0;
            for (const double v : kx)
                widest = std::fmax(widest, std::fabs(v));
            auto put = [&](double value, double size) {
                return size > 1e-10 * largest ? eda::nonzero(value, 12, 4) : eda::fixed(value, 12, 4);
            };
            eda::line(" Slope   = " + put(fit.slope, std::fabs(fit.slope) * widest) +
                      " Level = " + put(fit.level, std::fabs(fit.level)) +
                      " Half-slope ratio = " + eda::fixed(fit.middleThird ? fit.ratio : kMissingValue, 7, 3));
        }
    }
    if (!fit.converged)
        return 0;
    if (L.residuals != 0) {
        const INT4 n = static_cast<INT4>(y.size());
        std::vector<double> fits(y.size()), residuals(y.size());
        for (std::size_t i = 0; i < y.size(); ++i) {
            fits[i] = x[i] == kMissingValue ? kMissingValue : fit.slope * x[i] + fit.level;
            residuals[i] = fits[i] == kMissingValue || y[i] == kMissingValue ? kMissingValue : y[i] - fits[i];
        }
        if (!mStoreColumn(L.residuals, residuals.data(), n))
            return 0;
        if (L.fits != 0 && !mStoreColumn(L.fits, fits.data(), n))
            return 0;
    }
    if (L.coefficients != 0) {
        const double coefficients[] = {fit.level, fit.slope};
        mStoreColumn(L.coefficients, coefficients, 2);
    }
    return 0;
}
