#include "stats/eda/eda_support.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
INT4 g_rightLimit = 0;
}

void mBeginCharDisplay(INT4& n, INT4& m) {
    if (n <= 0)
        mPutInternalError("ODOTBOX ", "299000");
    m = std::min<INT4>(m, 130);
    if (m <= n)
        mPutInternalError("ODOTBOX ", "299400");
    g_rightLimit = m + 1;
}

INT4 mCharDisplayRightLimit() {
    return g_rightLimit;
}

namespace eda {

std::string fixed(double x, INT4 w, INT4 d) {
    std::vector<char> field(static_cast<std::size_t>(std::max<INT4>(w, 1)) + 1, ' ');
    mLinePutFormatted(x, w, d, field.data());
    return std::string(field.data(), static_cast<std::size_t>(std::max<INT4>(w, 0)));
}

std::string nonzero(double x, INT4 w, INT4 d) {
    std::vector<char> field(static_cast<std::size_t>(std::max<INT4>(w, 1)) + 1, ' ');
    mNonzeroField(x, w, d, field.data());
    return std::string(field.data(), static_cast<std::size_t>(std::max<INT4>(w, 0)));
}

std::string integer(INT4 n, INT4 w) {
    char text[48];
    std::snprintf(text, sizeof text, "%*d", static_cast<int>(std::clamp<INT4>(w, 0, 40)),
                  static_cast<int>(n));
    return text;
}

void line(const std::string& text) {
    // trailing blanks carry nothing on a line of text
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    mLinePutText(std::string_view(text).substr(0, end));
    mLineEnd();
}

void warningLine(const std::string& text) {
    mLinePutText(text);
    mLineEndAsError();
}

std::vector<double> columnValues(INT4 column) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    std::vector<double> values;
    if (rows <= 0)
        return values;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    values.reserve(static_cast<std::size_t>(rows));
    for (INT4 r = 1; r <= rows; ++r)
        values.push_back(g_CellStore.real(offset + r));
    return values;
}

bool refuseTextColumn(INT4 column) {
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) <= 0)
        return false;
    mQueueMessage(MSG_TEXT_DATA_NOT_ACCEPTED, ERROR_MSG);
    return true;
}

bool argumentsAreColumns(INT4 first, INT4 last) {
    for (INT4 i = first; i <= last; ++i)
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return false;
        }
    return true;
}

bool levelsValid(const std::vector<double>& levels, double most, INT4& largest) {
    double low = 1e300, high = -1e300;
    for (const double v : levels) {
        if (v == kMissingValue)
            continue;
        if (v != std::floor(v) || v < 1 || v > most)
            return false;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    if (!(low > 0.99 && low <= 1.01))
        return false;
    largest = static_cast<INT4>(std::floor(high + 0.5));
    return true;
}

SubcommandEnd readSubcommands(const char* words, const INT4* codes, INT4 count, INT4 maxLines,
                              std::function<SubcommandStep(SubcommandLine&)> onKeyword,
                              bool unlessLastOrStop) {
    return mRunSubcommandLoop({
        .words = words,
        .codes = codes,
        .count = count,
        .maxLines = maxLines,
        .refused = unlessLastOrStop ? RefusedLineRule::ReadOnAtTerminalUnlessLastOrStop
                                    : RefusedLineRule::ReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword = std::move(onKeyword),
    });
}

} // namespace eda
