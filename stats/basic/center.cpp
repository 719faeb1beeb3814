#include "stats/basic/center.h"

#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/basic/basic_support.h"
#include "stats/basic/mssd.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kCenterTiny = 1e-12;
constexpr INT4 kCenterMaxSubcommandLines = 100;
constexpr char kCenterWords[] = "LOCASCALMINMMINI";
constexpr INT4 kCenterCodes[] = {918, 918, 918, 918};
constexpr INT4 kWordCount = 4;
enum : INT4 { KW_LOCATION = 4, KW_SCALE, KW_MINMAX, KW_MINIMUM };

// How a location or scale is taken: the column's own mean (sd), one value, one per column.
enum class Source { Own, One, PerColumn, None };

struct CenterState {
    std::vector<INT4> inputs, outputs;
    bool failed = false;
    bool locationGiven = false, scaleGiven = false, minmax = false;
    Source location = Source::Own, scale = Source::Own;
    std::vector<double> locations, scales;
    double low = -1.0, high = 1.0;
};
CenterState g_center;

void errorLine(const std::string& text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

// A refused subcommand: ignored at the keyboard, otherwise the command fails.
bool refuse(const std::string& text) {
    errorLine(text);
    if (mInputAtInteractiveTerminal()) {
        mSetErrorCount(0);
        mSetSevereErrorCount(0);
        return true;
    }
    g_center.failed = true;
    return false;
}

std::vector<double> subcommandValues(bool& ok) {
    std::vector<double> values;
    const INT4 before = mGetErrorCount();
    for (INT4 i = 1; i <= mGetArgCount(); ++i)
        values.push_back(mGetArgReal(i));
    ok = mGetErrorCount() == before;
    return values;
}

// LOCATION or SCALE with its values; false when the command fails.
bool readLocationOrScale(bool scale) {
    CenterState& s = g_center;
    if (s.minmax)
        return refuse("Minmax incompatible with location/scale");
    bool ok = true;
    const std::vector<double> values = subcommandValues(ok);
    if (!ok) {
        s.failed = true;
        return false;
    }
    const std::size_t k = values.size();
    if (k > 1 && k != s.inputs.size()) {
        char count[8];
        std::snprintf(count, sizeof count, "%3d", static_cast<int>(s.inputs.size()));
        return refuse(std::string(" * Error in subcommand *  0,1, or") + count + " arguments required");
    }
    if (k == 1 && values[0] == kMissingValue) {
        mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
        s.failed = true;
        return false;
    }
    if (scale && k == 1 && values[0] == 0.0) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        s.failed = true;
        return false;
    }
    const Source source = k == 0 ? Source::Own : k == 1 ? Source::One : Source::PerColumn;
    (scale ? s.scale : s.location) = source;
    (scale ? s.scales : s.locations) = values;
    (scale ? s.scaleGiven : s.locationGiven) = true;
    return true;
}

bool readMinMax() {
    CenterState& s = g_center;
    if (s.locationGiven || s.scaleGiven)
        return refuse("Minmax incompatible with location/scale");
    bool ok = true;
    const std::vector<double> values = subcommandValues(ok);
    if (!ok) {
        s.failed = true;
        return false;
    }
    if (values.size() != 0 && values.size() != 2)
        return refuse("0 or 2 arguments required in subcommand");
    if (values.size() == 2) {
        if (values[0] == kMissingValue || values[1] == kMissingValue) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            s.failed = true;
            return false;
        }
        if (!(values[0] < values[1] + kCenterTiny))
            return refuse("Min > max in subcommand");
        s.low = values[0];
        s.high = values[1];
    }
    s.minmax = true;
    return true;
}

void centerReadSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kCenterWords,
        .codes = kCenterCodes,
        .count = kWordCount,
        .maxLines = kCenterMaxSubcommandLines,
        .endBeforeRefused = true,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword =
            [](const SubcommandLine& line) {
                bool go = true;
                if (line.keyword == KW_LOCATION || line.keyword == KW_SCALE)
                    go = readLocationOrScale(line.keyword == KW_SCALE);
                else if (line.keyword == KW_MINMAX || line.keyword == KW_MINIMUM)
                    go = readMinMax();
                return go ? SubcommandStep::Next : SubcommandStep::Stop;
            },
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Refused)
        g_center.failed = true;
}

} // namespace

INT4 mParseCenter(CellStore&) {
    g_center = CenterState{};
    const INT4 n = mGetArgCount();
    for (INT4 i = 1; i <= n; ++i)
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
    if (n == 0 || n % 2 != 0) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= n / 2; ++i) {
        g_center.inputs.push_back(mGetArgId(i));
        g_center.outputs.push_back(mGetArgId(n / 2 + i));
    }
    if (mAreSubcommands() != 0)
        centerReadSubcommands();
    if (g_center.failed && !mInputAtInteractiveTerminal() && mGetErrorCount() == 0)
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    CenterState& s = g_center;
    if (!s.minmax && !s.locationGiven && !s.scaleGiven)
        return 0; // standardized
    if (s.locationGiven && !s.scaleGiven)
        s.scale = Source::None;
    if (s.scaleGiven && !s.locationGiven)
        s.location = Source::None;
    return 0;
}

INT4 mExecCenter(CellStore& store) {
    CenterState& s = g_center;
    if (s.failed || mGetErrorCount() > 0)
        return 0;
    const std::size_t pairs = s.inputs.size();
    std::vector<std::vector<double>> results(pairs);
    std::vector<INT4> insufficient;
    for (std::size_t p = 0; p < pairs; ++p) {
        const INT4 column = s.inputs[p];
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        std::vector<double> present;
        for (INT4 r = 1; r <= rows; ++r) {
            const double x = store.real(offset + r);
            if (x != kMissingValue && mIsRowInMask(r) != 0)
                present.push_back(x);
        }
        double mean = 0.0, sd = 0.0, lo = 0.0, hi = 0.0;
        if (!present.empty()) {
            long double sum = 0.0L;
            for (const double x : present)
                sum += x;
            mean = static_cast<double>(sum / present.size());
            long double squares = 0.0L;
            for (const double x : present)
                squares += (static_cast<long double>(x) - mean) * (x - mean);
            sd = present.size() > 1 ? static_cast<double>(std::sqrt(squares / (present.size() - 1))) : 0.0;
            lo = *std::min_element(present.begin(), present.end());
            hi = *std::max_element(present.begin(), present.end());
        }
        const bool ownScale = !s.minmax && s.scale == Source::Own;
        const bool spread = s.minmax ? s.high - s.low >= kCenterTiny : ownScale;
        const bool enough = !present.empty() && (!spread || (present.size() >= 2 && hi - lo > kCenterTiny));
        std::vector<double>& out = results[p];
        out.assign(static_cast<std::size_t>(rows), kMissingValue);
        if (!enough || (ownScale && sd < kCenterTiny)) {
            insufficient.push_back(column);
            if (!mInputAtInteractiveTerminal()) {
                mReportInsufficientData(&column, 1, false);
                mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
                return 0;
            }
            continue;
        }
        auto valueOf = [&](Source source, const std::vector<double>& given, double own, double none) {
            switch (source) {
            case Source::Own:
                return own;
            case Source::One:
                return given[0];
            case Source::PerColumn:
                return given[p];
            default:
                return none;
            }
        };
        const double location = valueOf(s.location, s.locations, mean, 0.0);
        const double scale = valueOf(s.scale, s.scales, sd, 1.0);
        for (INT4 r = 1; r <= rows; ++r) {
            const double x = store.real(offset + r);
            if (x == kMissingValue || mIsRowInMask(r) == 0)
                continue;
            double y = 0.0;
            if (s.minmax)
                y = s.high - s.low < kCenterTiny ? s.low : s.low + (x - lo) * (s.high - s.low) / (hi - lo);
            else
                y = scale == 0.0 ? kMissingValue : (x - location) / scale;
            out[static_cast<std::size_t>(r - 1)] = y;
        }
    }
    for (std::size_t p = 0; p < pairs; ++p)
        if (!mStoreColumn(s.outputs[p], results[p].data(), static_cast<INT4>(results[p].size())))
            return 0;
    mReportInsufficientData(insufficient.data(), static_cast<INT4>(insufficient.size()), false);
    return 0;
}
