#include "stats/basic/cutpoint_coding.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/basic/basic_support.h"

#include <algorithm>

namespace {

constexpr INT4 kCutpointCodingMaxSubcommandLines = 30000;
constexpr char kCutpointCodingWords[] = "CUTPCATEMIDP";
constexpr INT4 kCutpointCodingCodes[] = {1120, 11920, 11920};
enum : INT4 { KW_CUTPOINTS = SUBC_FIRST_KEYWORD, KW_CATEGORIES, KW_MIDPOINTS };

struct CutpointState {
    bool aborted = false;
    std::vector<INT4> columns;
    INT4 cutpoints = 0;
    std::vector<INT4> categories, midpoints;
};
CutpointState g_cut;

std::vector<double> columnData(INT4 column) {
    std::vector<double> values;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r)
        values.push_back(mColumnValue(column, r));
    return values;
}

bool cutpointCodingTakeKeyword(const SubcommandLine& line) {
    if (line.keyword == KW_CUTPOINTS) {
        const INT4 c = mGetArgId(1);
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, c) < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (mGetRCMissingCtByRef(COLUMN_VARIABLE, c) > 0) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            return false;
        }
        g_cut.cutpoints = c;
        return true;
    }
    if (mGetArgCount() != static_cast<INT4>(g_cut.columns.size())) {
        mQueueMessage(MSG_ARGUMENT_CONFLICT, ERROR_MSG);
        return false;
    }
    std::vector<INT4>& list = line.keyword == KW_CATEGORIES ? g_cut.categories : g_cut.midpoints;
    list.clear();
    for (INT4 i = 1; i <= mGetArgCount(); ++i)
        list.push_back(mGetArgId(i));
    return true;
}

void cutpointCodingReadSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kCutpointCodingWords,
        .codes = kCutpointCodingCodes,
        .count = 3,
        .maxLines = kCutpointCodingMaxSubcommandLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [](SubcommandLine& line) {
                if (cutpointCodingTakeKeyword(line))
                    return SubcommandStep::Next;
                return mRetypeAtKeyboard(line) ? SubcommandStep::ReadOn : SubcommandStep::Stop;
            },
    });
    if (end == SubcommandEnd::Aborted)
        g_cut.aborted = true;
}

} // namespace

void mCodeByCutpoints(const std::vector<double>& c, double x, double& category, double& midpoint) {
    category = midpoint = kMissingValue;
    if (x == kMissingValue || c.empty())
        return;
    if (x < c.front()) {
        category = 0.0;
        return;
    }
    const auto above = std::upper_bound(c.begin(), c.end(), x);
    const std::size_t k = static_cast<std::size_t>(above - c.begin()); // c[k - 1] <= x < c[k]
    category = static_cast<double>(k);
    if (k < c.size())
        midpoint = (c[k - 1] + c[k]) * 0.5;
}

INT4 mParseCutpointCoding(CellStore&) {
    g_cut = CutpointState{};
    const INT4 n = mGetArgCount();
    if (n == 0) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= n; ++i) {
        const INT4 c = mGetArgId(i);
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
        if (mGetRCCharCtByRef(COLUMN_VARIABLE, c) > 0) {
            mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
            return 0;
        }
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, c) < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return 0;
        }
        g_cut.columns.push_back(c);
    }
    if (mAreSubcommands() != 0)
        cutpointCodingReadSubcommands();
    return 0;
}

INT4 mExecCutpointCoding(CellStore&) {
    const CutpointState& s = g_cut;
    if (s.aborted || mGetErrorCount() > 0)
        return 0;
    if (s.cutpoints == 0) {
        mPutErrorText(mStringText(MSG_SPECIFY_SOME_CUTPOINTS));
        return 0;
    }
    if (s.categories.empty() && s.midpoints.empty()) {
        mPutErrorText(mStringText(MSG_SPECIFY_STORAGE_FOR_CATEGORIZED_DATA));
        return 0;
    }
    const std::vector<double> cutpoints = columnData(s.cutpoints);
    for (std::size_t k = 1; k < cutpoints.size(); ++k)
        if (!(cutpoints[k - 1] < cutpoints[k])) {
            mPutErrorText(mStringText(MSG_CUTPOINTS_MUST_BE_STRICTLY_INCREASING));
            return 0;
        }
    // the values as they were when the command began, also where a storage column is an argument
    std::vector<std::vector<double>> data;
    for (const INT4 c : s.columns)
        data.push_back(columnData(c));
    for (std::size_t i = 0; i < s.columns.size(); ++i) {
        const std::vector<double>& values = data[i];
        std::vector<double> categories(values.size()), midpoints(values.size());
        for (std::size_t r = 0; r < values.size(); ++r)
            mCodeByCutpoints(cutpoints, values[r], categories[r], midpoints[r]);
        const INT4 rows = static_cast<INT4>(values.size());
        if (!s.categories.empty() && !mStoreColumn(s.categories[i], categories.data(), rows))
            return 0;
        if (!s.midpoints.empty() && !mStoreColumn(s.midpoints[i], midpoints.data(), rows))
            return 0;
    }
    return 0;
}
