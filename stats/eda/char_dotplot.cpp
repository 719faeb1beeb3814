#include "stats/eda/char_dotplot.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/eda/char_axis_scale.h"
#include "stats/eda/eda_support.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr INT4 kCharDotplotMaxSubcommandLines = 5000;
constexpr INT4 kMostColumns = 100;
constexpr INT4 kTitle = 29015, kTitleBy = 29121;
constexpr char kCharDotplotWords[] = "INCRSTARBY  SAMEDOT ";
constexpr INT4 kCharDotplotCodes[] = {1111, 1211, 1128, 0, 1114};
enum : INT4 { CDOT_INCR = 1, CDOT_STAR, CDOT_BY, CDOT_SAME, CDOT_DOT };

struct DotplotSettings {
    std::vector<INT4> columns;
    double increment = 0;
    bool incrementGiven = false;
    double start = 1e30, end = -1e30;
    bool startGiven = false, endGiven = false, sameScale = false;
    INT4 by = 0;
    INT4 dots = 0;
    bool dotsGiven = false;
    INT4 lastDotsShown = 0;
    bool abort = false;
};
DotplotSettings D;

double charDotplotRoundHalfAway(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

bool wholeSubscripts(const std::vector<double>& s, double tolerance) {
    for (const double v : s)
        if (v != kMissingValue &&
            (v < -10000.5 || v > 10000.5 || std::fabs(v - charDotplotRoundHalfAway(v)) > tolerance))
            return false;
    return true;
}

SubcommandStep takeCharDotplotKeyword(SubcommandLine& line) {
    switch (line.entry()) {
    case CDOT_INCR:
        D.increment = mGetArgReal(1) / 10;
        D.incrementGiven = true;
        break;
    case CDOT_STAR:
        D.start = mGetArgReal(1);
        D.startGiven = true;
        if (g_StatementState.iArgCount >= 2) {
            D.end = mGetArgReal(2);
            D.endGiven = true;
            D.sameScale = true;
        }
        break;
    case CDOT_BY: {
        const INT4 column = mGetArgId(1);
        const std::vector<double> s = eda::columnValues(column);
        if (s.empty() || mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return SubcommandStep::Stop;
        }
        if (!wholeSubscripts(s, 0.0009)) {
            mQueueMessage(MSG_ILLEGAL_SUBSCRIPT, ERROR_MSG);
            return SubcommandStep::Stop;
        }
        D.by = column;
        D.sameScale = true;
        break;
    }
    case CDOT_SAME:
        D.sameScale = true;
        break;
    case CDOT_DOT:
        D.dots = mGetArgInteger(1);
        D.dotsGiven = true;
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

INT4 charDotplotLabelDecimals(double increment) {
    INT4 digits = 1, decimals = 0;
    mFormatNumberEngine(increment, 1, digits, decimals);
    return std::max<INT4>(decimals, 0);
}

std::string padTo(std::string text, std::size_t n) {
    if (text.size() < n)
        text.resize(n, ' ');
    return text;
}

// Writes text into line at column `column` (from 1).
void placeAt(std::string& line, INT4 column, const std::string& text) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    line = padTo(line, at + text.size());
    line.replace(at, text.size(), text);
}

std::string subscriptText(INT4 v) {
    if (v == 0)
        return "0";
    const double a = std::fabs(static_cast<double>(v));
    const INT4 width =
        std::min<INT4>(8, std::max<INT4>(1, static_cast<INT4>(charDotplotRoundHalfAway(std::log10(a) + 1))));
    std::string text = v < 0 ? "-" : "";
    text.append(eda::integer(static_cast<INT4>(a), width));
    return text;
}

struct Scale {
    double increment = 0, base = 0;
    INT4 first = 0, width = 0;
};

void tickLabels(const Scale& s) {
    const INT4 r = (10 - ((s.first % 10) + 10) % 10) % 10;
    const INT4 decimals = charDotplotLabelDecimals(s.increment);
    auto value = [&](INT4 k) {
        double v = k * s.increment + s.base;
        return std::fabs(v) < 0.01 * s.increment ? 0.0 : v;
    };
    std::string text(static_cast<std::size_t>(r + 1), ' ');
    text += eda::fixed(value(r), 9, decimals);
    for (INT4 i = 1; i <= (s.width + 1) / 10; ++i)
        text.append(" ").append(eda::fixed(value(r + 10 * i), 9, decimals));
    eda::line(text);
}

} // namespace

INT4 mReadDotplot(CellStore&) {
    D = DotplotSettings{};
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 1 || count > kMostColumns) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        D.abort = true;
        return 0;
    }
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            D.abort = true;
            return 0;
        }
    }
    for (INT4 i = 1; i <= count; ++i) {
        const INT4 column = mGetArgId(i);
        if (eda::refuseTextColumn(column)) {
            D.abort = true;
            return 0;
        }
        bool any = false;
        for (const double v : eda::columnValues(column))
            if (v != kMissingValue) {
                any = true;
                D.start = std::min(D.start, v);
                D.end = std::max(D.end, v);
            }
        if (!any) {
            mQueueMessage(MSG_NO_DATA, NOTE_MSG);
            continue;
        }
        D.columns.push_back(column);
    }
    if (D.columns.empty() || mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end = eda::readSubcommands(kCharDotplotWords, kCharDotplotCodes, 5,
                                                   kCharDotplotMaxSubcommandLines, takeCharDotplotKeyword);
    if (end != SubcommandEnd::Finished && end != SubcommandEnd::HelpAtEnd)
        D.abort = true;
    return 0;
}

INT4 mExecDotplot(CellStore&) {
    if (D.columns.empty() || D.abort || mGetErrorCount() > 0)
        return 0;
    if (D.by != 0) {
        const INT4 lists[] = {D.by};
        mSetTitleTwoLists(kTitleBy, D.columns.data(), static_cast<INT4>(D.columns.size()), lists, 1);
    } else {
        mSetTitleOneList(kTitle, D.columns.data(), static_cast<INT4>(D.columns.size()));
    }
    mImportantOutput();
    mEchoPendingCommand();
    eda::line("");
    const INT4 graphWidth = g_SessionControl.iGraphWidth, height = g_SessionControl.iGraphHeight;
    const std::string byName = D.by != 0 ? mVariableName(COLUMN_VARIABLE, D.by) : std::string();
    for (std::size_t c = 0; c < D.columns.size(); ++c) {
        const INT4 column = D.columns[c];
        const bool lastColumn = c + 1 == D.columns.size();
        const std::vector<double> data = eda::columnValues(column);
        double colMin = 1e300, colMax = -1e300;
        for (const double v : data)
            if (v != kMissingValue) {
                colMin = std::min(colMin, v);
                colMax = std::max(colMax, v);
            }
        const double low = D.startGiven || D.sameScale ? D.start : colMin;
        const double highEnd = D.endGiven || D.sameScale ? D.end : colMax;
        // the groups: the distinct subscripts, or the whole column
        std::vector<INT4> groups;
        std::vector<double> subscripts;
        if (D.by != 0) {
            subscripts = eda::columnValues(D.by);
            if (subscripts.size() != data.size()) {
                mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_GRADE_MSG);
                return 0;
            }
            for (std::size_t i = 0; i < data.size(); ++i) {
                if (data[i] == kMissingValue || subscripts[i] == kMissingValue)
                    continue;
                const double s = subscripts[i];
                if (s < -10000.5 || s > 10000.5 || std::fabs(s - charDotplotRoundHalfAway(s)) > 0.0009) {
                    mQueueMessage(MSG_ILLEGAL_SUBSCRIPT, ERROR_MSG);
                    return 0;
                }
                const INT4 v = static_cast<INT4>(charDotplotRoundHalfAway(s));
                const auto at = std::lower_bound(groups.begin(), groups.end(), v);
                if (at == groups.end() || *at != v)
                    groups.insert(at, v);
            }
            if (groups.size() < 2)
                mPutErrorText(mStringText(MSG_A_SUBSCRIPT_COLUMN_HAS_ONLY_ONE_DISTINCT));
        } else {
            groups.push_back(0);
        }
        const double t = 1e-14 * std::max(std::fabs(colMin), std::fabs(colMax));
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const bool lastGroup = g + 1 == groups.size();
            std::vector<double> values;
            INT4 missing = 0;
            for (std::size_t i = 0; i < data.size(); ++i) {
                if (D.by != 0) {
                    if (data[i] == kMissingValue || subscripts[i] == kMissingValue ||
                        static_cast<INT4>(charDotplotRoundHalfAway(subscripts[i])) != groups[g])
                        continue;
                } else if (data[i] == kMissingValue) {
                    ++missing;
                    continue;
                }
                values.push_back(data[i]);
            }
            if (values.empty())
                continue;
            Scale s;
            s.width = graphWidth;
            s.increment = D.increment;
            double reference = 0, high = highEnd;
            INT4 highIndex = 0;
            mChooseCharAxisScale(D.startGiven ? 1 : 0, low, high, s.width, s.increment, reference, s.first,
                                 highIndex);
            s.base = reference + s.first * s.increment;
            std::vector<INT4> counts(static_cast<std::size_t>(s.width) + 1, 0);
            INT4 outside = missing, M = 0;
            for (const double y : values) {
                if (y < low - t || y > high + t) {
                    ++outside;
                    continue;
                }
                const double p =
                    charDotplotRoundHalfAway((y - s.base + std::fabs(y) * 1e-12 + t) / s.increment);
                const INT4 position = static_cast<INT4>(std::clamp(p, 0.0, static_cast<double>(s.width)));
                M = std::max(M, ++counts[static_cast<std::size_t>(position)]);
            }
            if (D.by == 0 && outside > 0)
                eda::line(std::to_string(outside) + " Points missing or out of range");
            if (M == 0) {
                if (lastGroup && lastColumn)
                    tickLabels(s);
                continue;
            }
            mLinePageControl(M + 2);
            if (!D.dotsGiven) {
                D.dots = 0;
                D.lastDotsShown = 0;
            }
            if (D.dots == 0 && M >= height - 3)
                D.dots = std::max<INT4>(1, M / std::max<INT4>(height - 3, 1));
            if (D.dots > 1 || (D.dotsGiven && D.dots > 0)) {
                if (D.dots > M)
                    D.dots = M;
                const INT4 d = D.dots;
                for (INT4& cnt : counts)
                    cnt = cnt / d + (cnt % d > 0 ? 1 : 0);
                M = M / d + (M % d > 0 ? 1 : 0);
                if (d != D.lastDotsShown) {
                    eda::line("Each dot represents up to " + std::to_string(d) + " points");
                    D.lastDotsShown = d;
                }
            }
            const INT4 lines = std::max<INT4>(2, (M + 1) / 2);
            const INT4 L = M / 4 + M % 2;
            std::vector<std::string> dotLines(static_cast<std::size_t>(lines) + 1);
            for (INT4 j = 1; j <= lines; ++j) {
                std::string& text = dotLines[static_cast<std::size_t>(j)];
                for (INT4 k = 0; k <= s.width; ++k) {
                    const INT4 cnt = counts[static_cast<std::size_t>(k)];
                    const INT4 marks = (cnt + 1) / 2;
                    if (marks >= j)
                        placeAt(text, 10 + k, j == marks && cnt % 2 == 1 ? "." : ":");
                }
            }
            if (D.by != 0) {
                const std::string value = subscriptText(groups[g]);
                if (L == 0) {
                    eda::line(" " + byName);
                    placeAt(dotLines[static_cast<std::size_t>(lines)], 2, value);
                } else {
                    if (L + 1 <= lines)
                        placeAt(dotLines[static_cast<std::size_t>(L + 1)], 2, byName);
                    placeAt(dotLines[static_cast<std::size_t>(L)], 2, value);
                }
            }
            for (INT4 j = lines; j >= 1; --j)
                eda::line(dotLines[static_cast<std::size_t>(j)]);
            std::string axis(9, ' ');
            const INT4 r = (10 - ((s.first % 10) + 10) % 10) % 10;
            axis += r == 0 ? '+' : ' ';
            for (INT4 k = 1; k <= s.width; ++k)
                axis += (s.first + k) % 10 == 0 ? '+' : '-';
            eda::line(axis + " " + mVariableName(COLUMN_VARIABLE, column));
            if (lastGroup && (!D.sameScale || lastColumn))
                tickLabels(s);
        }
    }
    eda::line("");
    return 0;
}
