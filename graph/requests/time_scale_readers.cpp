#include "graph/requests/time_scale_readers.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/kit/range_error.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/time_series_ticks.h"
#include "graph/requests/ts_plot_checks.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/display_format.h"
#include "worksheet/store_bridge.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

const char kTimeScaleKeywordWords[kTimeScaleKeywordCount][5] = {"INDE", "CALE", "CLOC", "STAM"};
// INDEX and the two unit lists take no argument; STAMP one column.
const INT4 kTimeScaleKeywordCodes[kTimeScaleKeywordCount] = {0, 0, 0, 1120};

namespace {

enum : INT4 { kIndex = 1, kCalendar, kClock, kStamp };

// Highest start value accepted for units without a highest value (years, days of a clock).
constexpr INT4 kOpenHighest = 99999;

// A unit with its start value, as the sub-subcommands give them.
struct GivenUnit {
    INT4 unit = 0;
    INT4 start = 0;
};

// Reads the unit sub-subcommands of CALENDAR or CLOCK; false when one was refused or the level
// stopped the command.
bool readUnits(bool clock, std::vector<GivenUnit>& units, INT4& increment, INT4& abort) {
    const std::vector<INT4> unitOf =
        clock ? std::vector<INT4>{TS_UNIT_SECOND, TS_UNIT_MINUTE, TS_UNIT_HOUR, TS_UNIT_DAY}
              : std::vector<INT4>{TS_UNIT_DAY, TS_UNIT_MONTH, TS_UNIT_QUARTER, TS_UNIT_YEAR};
    const std::string words = clock ? "SECOMINUHOURDAY INCR" : "DAY MONTQUARYEARINCR";
    bool refused = false;
    auto read = [&](INT4 position, INT4& lineIgnored, INT4& lineAbort) {
        lineIgnored = lineAbort = 0;
        if (position == 5) {
            increment = static_cast<INT4>(std::lround(mGetArgReal(1)));
            return;
        }
        const INT4 unit = unitOf[static_cast<std::size_t>(position - 1)];
        const INT4 lowest = mTimeUnitLowest(unit);
        const INT4 highest = mTimeUnitHighest(unit) > 0 ? mTimeUnitHighest(unit) : kOpenHighest;
        INT4 start = lowest;
        if (mGetNumberOfArgs() > 0) {
            const double v = mGetArgReal(1);
            if (!(v >= lowest && v <= highest)) {
                mReportRangeError(2, lowest, highest, 1);
                mIgnoreSubcommand(0, lineIgnored, lineAbort);
                refused = true;
                return;
            }
            start = static_cast<INT4>(std::lround(v));
        }
        for (GivenUnit& u : units)
            if (u.unit == unit) {
                u.start = start; // given again: the last start counts
                return;
            }
        units.push_back({unit, start});
    };
    const LevelEnd end = mReadKeywordLevel({LevelTable{words, {114, 114, 114, 114, 1116}, read}});
    if (end == LevelEnd::Aborted) {
        abort = 1;
        return false;
    }
    return !refused;
}

// The units checked and put innermost first; an error line and false when they cannot make a
// scale.
bool orderUnits(std::vector<GivenUnit>& units) {
    if (units.empty()) {
        mPutErrorLine(mStringText(MSG_SPECIFY_AT_LEAST_ONE_TIME_UNIT));
        return false;
    }
    if (units.size() > 3) {
        mPutErrorLine(mStringText(MSG_SPECIFY_AT_MOST_THREE_TIME_UNITS));
        return false;
    }
    std::sort(units.begin(), units.end(),
              [](const GivenUnit& a, const GivenUnit& b) { return a.unit < b.unit; });
    const auto has = [&](INT4 unit) {
        return std::any_of(units.begin(), units.end(), [unit](const GivenUnit& u) { return u.unit == unit; });
    };
    if (has(TS_UNIT_MONTH) && has(TS_UNIT_QUARTER)) {
        mPutErrorLine(mStringText(MSG_MONTH_AND_QUARTER_CANNOT_BE_USED));
        return false;
    }
    if (has(TS_UNIT_DAY) && has(TS_UNIT_QUARTER)) {
        mPutErrorLine(mStringText(MSG_DAY_AND_QUARTER_CANNOT_BE_USED_TOGETHER));
        return false;
    }
    return true;
}

void readUnitScale(bool clock, INT4& ignored, INT4& abort) {
    std::vector<GivenUnit> units;
    INT4 increment = 1;
    if (!readUnits(clock, units, increment, abort))
        return;
    if (!orderUnits(units)) {
        mIgnoreSubcommand(0, ignored, abort);
        return;
    }
    TsTimeScale s;
    s.kind = clock ? TS_SCALE_CLOCK : TS_SCALE_CALENDAR;
    s.levels = static_cast<INT4>(units.size());
    for (std::size_t k = 0; k < units.size(); ++k) {
        s.units[k] = units[k].unit;
        s.start[k] = units[k].start;
    }
    s.increment = std::max<INT4>(increment, 1);
    g_TsTimeScale = s;
    g_TsPlotScale.levels = s.levels;
}

void readStamp(INT4& ignored, INT4& abort) {
    const INT4 column = mGetArgId(1);
    if (mGetRCRowCtByRef(COLUMN_VARIABLE, column) <= 0) {
        mIgnoreSubcommand(MSG_NO_DATA, ignored, abort);
        return;
    }
    if (mGetVarFormatClass(COLUMN_VARIABLE, column) == CLASS_TEXT) {
        mPutErrorLine(mStringText(MSG_TIME_STAMPS_MUST_BE_NUMBERS_OR_DATES));
        mIgnoreSubcommand(0, ignored, abort);
        return;
    }
    TsTimeScale s;
    s.kind = TS_SCALE_STAMP;
    s.stampColumn = column;
    g_TsTimeScale = s;
    g_TsPlotScale.levels = 1;
}

} // namespace

void mApplyTimeScaleKeyword(const INT4& position, INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    switch (position) {
    case kIndex:
        mResetTsTimeScale();
        g_TsPlotScale.levels = 1;
        return;
    case kCalendar:
    case kClock:
        readUnitScale(position == kClock, ignored, abort);
        return;
    case kStamp:
        readStamp(ignored, abort);
        return;
    default:
        return;
    }
}
