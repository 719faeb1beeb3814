#include "stats/eda/stem_and_leaf.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/guarded.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "stats/eda/eda_support.h"
#include "stats/eda/hinges.h"
#include "stats/eda/stem_increment.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr INT4 kStemAndLeafMostColumns = 100;
constexpr INT4 kStemAndLeafMaxSubcommandLines = 10000;
constexpr INT4 kStemAndLeafTitleTemplate = 29048;
constexpr char kStemAndLeafWords[] = "TRIMBY  INCR";
constexpr INT4 kStemAndLeafCodes[] = {0, 11128, 1111};
enum : INT4 { STEM_TRIM = SUBC_FIRST_KEYWORD, STEM_BY, STEM_INCREMENT };
constexpr INT4 kLeafColumn = 12;

struct StemState {
    bool failed = false;
    std::vector<INT4> columns;
    INT4 trim = 0;
    double increment = 0.0;
    INT4 incrementGiven = 0;
    bool by = false;
    double start = 0.0, end = 0.0;
    INT4 startGiven = 0, endGiven = 0;
};
StemState g_stem;

std::string stemAndLeafPadTo(std::string text, std::size_t column) {
    if (text.size() < column)
        text.append(column - text.size(), ' ');
    return text;
}

std::string stemAndLeafRightIn(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string stemAndLeafName8(INT4 column) {
    std::string name = mFormatVarNameText(COLUMN_VARIABLE, column, 0);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string listSeparator() {
    char separator = ',';
    mGetOutputListSeparatorByRef(separator);
    return std::string(1, separator);
}

std::string byValue(INT4 byColumn, INT4 row) {
    const double v = g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, byColumn) + row);
    if (v == kMissingValue)
        return "*";
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(v)));
    return text;
}

void putLine(const std::string& text) {
    mLinePutText(text);
    mLineEnd();
}

// The LO or HI line: the leaf values, each right-justified in the width of the wider of the
// first and the last, separated by the list separator and a blank.
std::vector<std::string> outlierLines(const char* label, const std::vector<INT4>& leaves, INT4 outputWidth) {
    std::vector<std::string> lines;
    if (leaves.empty())
        return lines;
    const std::size_t width =
        std::max(std::to_string(leaves.front()).size(), std::to_string(leaves.back()).size());
    std::string line = std::string(8, ' ') + label + "  ";
    const std::string separator = listSeparator() + " ";
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        if (static_cast<INT4>(line.size()) >= outputWidth - static_cast<INT4>(width) - 2) {
            lines.push_back(line);
            line = std::string(kLeafColumn, ' ');
        }
        line += stemAndLeafRightIn(std::to_string(leaves[i]), width);
        line += i + 1 < leaves.size() ? separator : std::string(separator.size(), ' ');
    }
    lines.push_back(line);
    return lines;
}

void stemAndLeafReadSubcommands() {
    const SubcommandEnd end = eda::readSubcommands(
        kStemAndLeafWords, kStemAndLeafCodes, 3, kStemAndLeafMaxSubcommandLines,
        [](SubcommandLine& line) {
            if (line.keyword == STEM_TRIM) {
                g_stem.trim = 1;
            } else if (line.keyword == STEM_BY) {
                g_stem.by = mGetErrorCount() == 0 && !g_ByGroups.columns.empty();
            } else if (line.keyword == STEM_INCREMENT) {
                const double value = mGetArgReal(1);
                // an increment must be a positive width: zero or below has no scale
                if (mGetErrorCount() == 0 && !(value > 0.0)) {
                    mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
                    if (mInputAtInteractiveTerminal() && line.last == 0) {
                        mFlushMessagesKeepState();
                        return SubcommandStep::ReadOn;
                    }
                    return SubcommandStep::Stop;
                }
                g_stem.increment = value;
                g_stem.incrementGiven = 1;
            }
            return SubcommandStep::Next;
        },
        true);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Refused || end == SubcommandEnd::Stopped)
        g_stem.failed = true;
}

// The depth column: the running count until the median line, the line's own count in
// parentheses on the median line, the count from the top after it.
class Depths {
public:
    Depths(INT4 total, INT4 below) : total(total), running(below) {}
    std::string next(INT4 onLine) {
        running += onLine;
        if (passed)
            return stemAndLeafRightIn(std::to_string(total - (running - onLine)), 5);
        if (running * 2 == total) {
            passed = true;
            return stemAndLeafRightIn(std::to_string(running), 5);
        }
        if (running * 2 >= total + 1) {
            passed = true;
            std::string own = std::to_string(onLine);
            own.insert(own.begin(), '(');
            own.push_back(')');
            return stemAndLeafRightIn(own, 6);
        }
        return stemAndLeafRightIn(std::to_string(running), 5);
    }

private:
    INT4 total, running;
    bool passed = false;
};

} // namespace

std::vector<std::string> mStemAndLeafLines(std::vector<double> values, double unit, double multiplier,
                                           bool trim, bool incrementGiven, INT4 outputWidth) {
    std::vector<std::string> out;
    const INT4 count = static_cast<INT4>(values.size());
    if (count == 0)
        return out;
    std::sort(values.begin(), values.end());
    INT4 r1 = 1, r2 = count;
    if (trim && count > 2) {
        double median = 0, lh = 0, uh = 0, la = 0, ua = 0, step = 0;
        mHingesAndAdjacentValues(values.data(), count, median, lh, uh, la, ua, r1, r2, step);
    }
    std::vector<INT4> leaves(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        leaves[i] = mTruncateFuzzy(values[i] / unit);
    INT4 m = static_cast<INT4>(std::lround(multiplier));
    if (!incrementGiven && m != 10 &&
        std::all_of(leaves.begin() + (r1 - 1), leaves.begin() + r2, [](INT4 l) { return l % 10 == 0; }))
        m = 10;
    const INT4 maxLeaves = std::max(outputWidth - 14, 10);

    std::vector<INT4> low(leaves.begin(), leaves.begin() + (r1 - 1));
    for (const std::string& l : outlierLines("LO", low, outputWidth))
        out.push_back(l);
    if (!low.empty())
        out.emplace_back();

    Depths depths(count, r1 - 1);
    const INT4 first = leaves[static_cast<std::size_t>(r1 - 1)];
    const INT4 bound = static_cast<INT4>(std::floor(first * (1 + 1e-12) / m)) * m;
    INT4 top = bound;
    bool negativeZero = first < 0;
    INT4 stem = negativeZero ? bound : bound - m;
    INT4 next = r1 - 1; // index of the next value to place
    const bool positiveAbove = values[static_cast<std::size_t>(r2 - 1)] > 0;
    while (next < r2) {
        top += m;
        if (negativeZero && stem == 0)
            negativeZero = false;
        else
            stem += m;
        std::vector<INT4> line;
        if (negativeZero && stem == 0 && positiveAbove) {
            // the "-0" line: negative leaves, negative values with a zero leaf, half the zeros
            INT4 zeros = 0;
            for (INT4 i = next; i < r2; ++i)
                zeros += values[static_cast<std::size_t>(i)] == 0.0 ? 1 : 0;
            INT4 zerosHere = zeros / 2;
            while (next < r2) {
                const std::size_t i = static_cast<std::size_t>(next);
                const bool take = leaves[i] < 0 || (leaves[i] == 0 && values[i] < 0) ||
                                  (values[i] == 0.0 && zerosHere-- > 0);
                if (!take)
                    break;
                line.push_back(leaves[i]);
                ++next;
            }
        } else {
            while (next < r2) {
                const INT4 l = leaves[static_cast<std::size_t>(next)];
                if (!(l < top || (top < 0 && l <= top)))
                    break;
                line.push_back(l);
                ++next;
            }
        }
        std::string text = stemAndLeafPadTo(depths.next(static_cast<INT4>(line.size())), 6);
        // The negative lines of the stem 0 (line values -9 to -1 with several lines per stem, and
        // the last negative line) are all "-0": the stem of -5.2 with a leaf unit of 1 is -0,
        // where the integer division of the line value gave 0, which read as +5.
        if ((negativeZero && stem == 0) || (stem < 0 && stem / 10 == 0))
            text = stemAndLeafPadTo(text, 8) + "-0 ";
        else
            text =
                stemAndLeafPadTo(text + stemAndLeafRightIn(std::to_string(stem / 10), 10 - text.size()), 10) +
                " ";
        text = stemAndLeafPadTo(text, kLeafColumn - 1);
        INT4 shown = 0;
        for (const INT4 l : line) {
            if (shown == maxLeaves) {
                text += '+';
                break;
            }
            text += static_cast<char>('0' + std::abs(l - (stem / 10) * 10) % 10);
            ++shown;
        }
        out.push_back(text);
    }
    if (r2 < count) {
        out.emplace_back();
        std::vector<INT4> high(leaves.begin() + r2, leaves.end());
        for (const std::string& l : outlierLines("HI", high, outputWidth))
            out.push_back(l);
    }
    return out;
}

INT4 mReadStemAndLeaf(CellStore&) {
    g_stem = StemState{};
    g_ByGroups = ByGroups{};
    mSetSeverityLevel(3);
    const INT4 n = mGetArgCount();
    if (n < 1 || n > kStemAndLeafMostColumns) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= n; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
        g_stem.columns.push_back(mGetArgId(i));
    }
    if (mAreSubcommands() != 0)
        stemAndLeafReadSubcommands();
    return 0;
}

INT4 mExecStemAndLeaf(CellStore& store) {
    StemState& s = g_stem;
    if (s.failed || mGetErrorCount() > 0)
        return 0;
    mImportantOutput();
    const ByGroups by = s.by ? g_ByGroups : ByGroups{};
    const bool grouped = !by.columns.empty();
    if (grouped && s.trim != 0) {
        putLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_CANNOT_USE_BOTH_BY_AND_TRIM));
        s.trim = 0;
    }
    bool anyData = false;
    const INT4 byRows = grouped ? static_cast<INT4>(by.rowOrder.size()) : 0;
    for (const INT4 c : s.columns) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, c);
        anyData = anyData || rows > 0;
        if (grouped && rows != byRows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return 0;
        }
    }
    if (!anyData) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    mSetTitleOneList(kStemAndLeafTitleTemplate, s.columns.data(), static_cast<INT4>(s.columns.size()));
    mEchoPendingCommand();
    const INT4 width = mGetOutputWidth();
    for (const INT4 c : s.columns) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, c);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, NOTE_MSG);
            continue;
        }
        std::vector<double> work(static_cast<std::size_t>(rows) + 1);
        std::vector<INT4> integers(static_cast<std::size_t>(rows) + 1);
        double power = 0.0, multiplier = 0.0;
        INT4 lines = 0, counted = 0;
        mChooseStemIncrement(c, s.increment, s.incrementGiven, s.trim, power, multiplier, lines, s.start,
                             s.end, s.startGiven, s.endGiven, work.data(), counted, store, integers.data());
        if (mGetErrorCount() > 0)
            return 0;
        // the groups: slices of the BY row order, or all rows
        std::vector<std::vector<INT4>> groups;
        if (grouped) {
            std::size_t at = 0;
            for (const INT4 size : by.groupSizes) {
                groups.emplace_back(by.rowOrder.begin() + static_cast<std::ptrdiff_t>(at),
                                    by.rowOrder.begin() + static_cast<std::ptrdiff_t>(at + size));
                std::sort(groups.back().begin(), groups.back().end());
                at += static_cast<std::size_t>(size);
            }
        } else {
            groups.emplace_back();
            for (INT4 r = 1; r <= rows; ++r)
                groups.back().push_back(r);
        }
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, c);
        for (const std::vector<INT4>& group : groups) {
            std::vector<double> values;
            for (const INT4 r : group)
                if (const double x = store.real(offset + r); x != kMissingValue)
                    values.push_back(x);
            const INT4 missing = static_cast<INT4>(group.size() - values.size());
            if (values.empty()) {
                mQueueMessage(MSG_ALL_MISSING_IN_GROUP, NOTE_MSG);
                continue;
            }
            mLineEnd();
            mLinePageControl(lines + (s.trim != 0 ? 8 : 4));
            std::string heading = "Stem-and-leaf of " + stemAndLeafPadTo(stemAndLeafName8(c), 8);
            std::size_t countColumn = 27;
            if (grouped && by.columns.size() > 1) {
                std::string groupLine;
                for (const INT4 b : by.columns)
                    groupLine += (groupLine.empty() ? "" : "  ") + stemAndLeafName8(b) + " = " +
                                 byValue(b, group.front());
                putLine(groupLine);
            } else if (grouped) {
                heading += "  " + stemAndLeafName8(by.columns.front()) + " = " +
                           byValue(by.columns.front(), group.front());
                countColumn = 43;
            }
            const std::size_t countWidth =
                std::max(std::to_string(values.size()).size(), std::to_string(missing).size());
            putLine(stemAndLeafPadTo(heading + " ", countColumn) +
                    "N  = " + stemAndLeafRightIn(std::to_string(values.size()), countWidth));
            mLinePutText("Leaf Unit = ");
            // a unit below 1e-7, whose general form would show only zeros, in the exponent form
            if (power > 0.0 && power < 1e-7)
                mLinePutExponent(power, 7, 2);
            else
                mLinePutGeneral(power, 0, 2);
            if (missing > 0) {
                mLineSetPosition(static_cast<INT4>(countColumn) + 1);
                mLinePutText("N* = " + stemAndLeafRightIn(std::to_string(missing), countWidth));
            }
            mLineEnd();
            mLineEnd();
            for (const std::string& line :
                 mStemAndLeafLines(values, power, multiplier, s.trim != 0, s.incrementGiven != 0, width))
                putLine(line);
            mLineEnd();
        }
    }
    return 0;
}
