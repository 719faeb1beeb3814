#include "stats/eda/letter_values.h"

#include "base/missing_value.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/eda/eda_compute.h"
#include "stats/eda/eda_support.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr INT4 kLetterValuesTitleTemplate = 29023;
constexpr INT4 kMostValues = 24576;
constexpr const char* kRowNames[] = {"M", "H", "E", "D", "C", "B", "A", "Z", "Y", "X", "W", "V", "U", "T"};

// Values that 3 decimals would show as 0 keep digits of their own (data of tiny values); a mid
// that is rounding noise beside its letter values (a symmetric pair about 0) stays 0.000.
std::string valueColumns(double lower, double upper) {
    const double mid = (lower + upper) / 2;
    const bool noise = std::fabs(mid) <= 1e-10 * std::fmax(std::fabs(lower), std::fabs(upper));
    return eda::nonzero(lower, 10, 3) + "   " + eda::nonzero(upper, 10, 3) + "     " +
           (noise ? eda::fixed(mid, 10, 3) : eda::nonzero(mid, 10, 3)) + "   " +
           eda::nonzero(upper - lower, 10, 3);
}

} // namespace

INT4 mExecLetterValues(CellStore&) {
    INT4 start = 2, width = std::max<INT4>(mGetOutputWidth(), 64);
    mBeginCharDisplay(start, width);
    const INT4 count = mGetArgCount();
    if (count < 1 || count > 4) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    if (!eda::argumentsAreColumns(1, count))
        return 0;
    const INT4 column = mGetArgId(1);
    if (eda::refuseTextColumn(column))
        return 0;
    const std::vector<double> values = eda::columnValues(column);
    if (std::find(values.begin(), values.end(), kMissingValue) != values.end()) {
        eda::line(" * Preliminary version of letter values");
        eda::line("   Missing data not allowed");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return 0;
    }
    const INT4 n = static_cast<INT4>(values.size());
    if (n <= 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    if (n <= 3) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return 0;
    }
    if (n > kMostValues) {
        // The letters run out past this many values: say so, as for missing data.
        eda::line(" * Preliminary version of letter values");
        eda::line("   More than " + std::to_string(kMostValues) + " values not allowed");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return 0;
    }
    const LetterValueRows rows = mComputeLetterValues(values);
    const INT4 K = static_cast<INT4>(rows.depth.size());
    if (K < 3 || K > 15) {
        mPutInternalError("EDA     ", "231200");
        return 0;
    }
    mSetTitleOneList(kLetterValuesTitleTemplate, &column, 1);
    mImportantOutput();
    mEchoPendingCommand();
    eda::line("     Depth       Lower        Upper           Mid        Spread");
    eda::line(" N=" + eda::integer(n, 5));
    eda::line(" M " + eda::fixed(rows.depth[0], 7, 1) + std::string(8, ' ') +
              eda::nonzero(rows.lower[0], 10, 3) + std::string(13, ' ') + eda::nonzero(rows.lower[0], 10, 3));
    for (INT4 k = 1; k < K - 1; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        eda::line(std::string(" ") + kRowNames[k] + " " + eda::fixed(rows.depth[i], 7, 1) + "   " +
                  valueColumns(rows.lower[i], rows.upper[i]));
    }
    eda::line(std::string(7, ' ') + "1" + std::string(5, ' ') +
              valueColumns(rows.lower.back(), rows.upper.back()));
    eda::line("");
    // storage: all letter values in ascending order, then the mids and the spreads
    std::vector<double> letters, mids, spreads;
    for (INT4 k = K - 1; k >= 0; --k)
        letters.push_back(rows.lower[static_cast<std::size_t>(k)]);
    for (INT4 k = 1; k < K; ++k)
        letters.push_back(rows.upper[static_cast<std::size_t>(k)]);
    for (INT4 k = 0; k < K; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        mids.push_back((rows.lower[i] + rows.upper[i]) / 2);
        spreads.push_back(rows.upper[i] - rows.lower[i]);
    }
    const std::vector<double>* stored[] = {&letters, &mids, &spreads};
    for (INT4 a = 2; a <= count; ++a) {
        const std::vector<double>& v = *stored[a - 2];
        if (!mStoreColumn(mGetArgId(a), v.data(), static_cast<INT4>(v.size())))
            break;
    }
    return 0;
}
