#include "stats/eda/char_histogram.h"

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
#include "services/output_state.h"
#include "services/statement_state.h"
#include "stats/basic/basic_support.h"
#include "stats/eda/eda_support.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

constexpr INT4 kCharHistogramMaxSubcommandLines = 10000;
constexpr INT4 kMostIntervals = 100;
constexpr double kMissingGroup = 32700;
constexpr char kCharHistogramWords[] = "BY  INCRSTARSAMEMAXIMAX FILE";
constexpr INT4 kCharHistogramCodes[] = {1128, 1111, 1211, 0, 1114, 1114, 10958};
enum : INT4 { CHIS_BY = 1, CHIS_INCR, CHIS_STAR, CHIS_SAME, CHIS_MAXI, CHIS_MAX, CHIS_FILE };

struct CharHistogramSettings {
    std::vector<INT4> columns;
    double first = 0, end = 0, width = 0;
    bool firstGiven = false, endGiven = false, widthGiven = false;
    INT4 same = 0;
    INT4 by = 0;
    INT4 maximumGroups = 20;
    bool abort = false;
};
CharHistogramSettings H;

// After a faulty subcommand: at the terminal the user may go on; elsewhere the reading stops.
SubcommandStep faulty() {
    mQueueMessage(0, ERROR_MSG);
    if (mInputAtInteractiveTerminal()) {
        eda::warningLine("Subcommand in error.");
        return SubcommandStep::ReadOn;
    }
    return SubcommandStep::Stop;
}

SubcommandStep takeCharHistogramKeyword(SubcommandLine& line) {
    switch (line.entry()) {
    case CHIS_BY:
        H.by = mGetArgId(1);
        break;
    case CHIS_INCR:
        H.width = mGetArgReal(1);
        H.widthGiven = true;
        if (!(H.width >= 1.0e-290 && H.width <= 1.0e290)) {
            // a width of zero or below has no intervals
            H.widthGiven = false;
            mPutErrorText(mStringText(MSG_ILLEGAL_ARGUMENT));
            return faulty();
        }
        break;
    case CHIS_STAR:
        H.first = mGetArgReal(1);
        H.firstGiven = true;
        if (g_StatementState.iArgCount >= 2) {
            H.end = mGetArgReal(2);
            H.endGiven = true;
            if (H.end <= H.first) {
                mPutErrorText(mStringText(MSG_STOP_LESS_THAN_START));
                H.firstGiven = H.endGiven = false;
                return faulty();
            }
        }
        break;
    case CHIS_SAME:
        H.same = 1;
        break;
    case CHIS_MAXI:
    case CHIS_MAX:
        H.maximumGroups = mGetArgInteger(1);
        break;
    case CHIS_FILE:
        eda::warningLine("* WARNING * Option available only for");
        eda::warningLine("            graphics devices.");
        return faulty();
    default:
        break;
    }
    return SubcommandStep::Next;
}

double charHistogramRoundHalfAway(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

INT4 charHistogramDecimalsOf(double x, INT4 significant, INT4* integerDigits = nullptr) {
    INT4 digits = 1, decimals = 0;
    mFormatNumberEngine(x, significant, digits, decimals);
    if (integerDigits != nullptr)
        *integerDigits = digits;
    return std::max<INT4>(decimals, 0);
}

struct Intervals {
    double first = 0, width = 0;
    INT4 count = 0;
};

} // namespace

double mChooseHistogramWidth(double lo, double hi, INT4 n, bool whole) {
    const double m = std::min(1.5 * std::log10(static_cast<double>(std::max<INT4>(n, 1))) + 4, 13.0);
    const double r = hi - lo;
    // the floor of 1e-8 shrinks with values below 1 (data of about 1e-12 that differ)
    const double largest = std::max(std::fabs(lo), std::fabs(hi));
    const double size = largest > 0 ? std::min(1.0, largest) : 1.0;
    const double w = std::max(r / m, 0.0001 * std::max({-lo, hi, 0.0001 * size}));
    const double p = std::pow(10.0, std::trunc(std::log10(w) + 15) - 15);
    double q = std::trunc(w / p);
    if (q == 0)
        q = 1;
    if (q == 3)
        q = 2;
    if (q > 5)
        q = 5;
    double width = q * p;
    if ((whole && r <= 13.01) || (width > 1 && r <= 13.01))
        width = 1;
    return width;
}

double mChooseFirstMidpoint(double lo, double width) {
    const double s = lo + 0.499 * width;
    double t = std::trunc(s / width);
    if (s < 0)
        t -= 1;
    double midpoint = t * width;
    if (std::trunc((lo - midpoint) / width + 0.500005 + 1) == 2)
        midpoint += width;
    return midpoint;
}

INT4 mReadCharHistogram(CellStore&) {
    H = CharHistogramSettings{};
    mSetSeverityLevel(3);
    INT4 count = mGetArgCount();
    if (count < 1) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        H.abort = true;
        return 0;
    }
    if (count > 2 && mGetArgKind(count) != ARG_COLUMN) {
        const INT4 kind = mGetArgKind(count - 1);
        if (kind == ARG_COLUMN || kind == ARG_MATRIX) {
            mQueueMessage(MSG_ILLEGAL_SEQUENCE, ERROR_MSG);
            H.abort = true;
            return 0;
        }
        const INT4 errors = mGetErrorCount();
        const double first = mGetArgReal(count - 1), width = mGetArgReal(count);
        if (mGetErrorCount() != errors) {
            H.abort = true;
            return 0;
        }
        if (!(width >= 1.0e-290 && width <= 1.0e290)) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            H.abort = true;
            return 0;
        }
        H.first = first;
        H.width = width;
        H.firstGiven = H.widthGiven = true;
        count -= 2;
    }
    if (!eda::argumentsAreColumns(1, count)) {
        H.abort = true;
        return 0;
    }
    for (INT4 i = 1; i <= count; ++i)
        H.columns.push_back(mGetArgId(i));
    if (mAreSubcommands() == 0)
        return 0;
    while (true) {
        const SubcommandEnd end =
            eda::readSubcommands(kCharHistogramWords, kCharHistogramCodes, 7,
                                 kCharHistogramMaxSubcommandLines, takeCharHistogramKeyword);
        if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Stopped ||
            end == SubcommandEnd::OutOfLines) {
            H.abort = true;
            return 0;
        }
        if (H.firstGiven && H.endGiven && H.widthGiven && H.end > H.first + 99.5 * H.width) {
            mPutErrorText(mStringText(MSG_TOO_MANY_INTERVALS));
            if (mInputAtInteractiveTerminal())
                continue;
            H.abort = true;
        }
        return 0;
    }
}

INT4 mExecCharHistogram(CellStore&) {
    if (H.abort || mGetErrorCount() > 0)
        return 0;
    std::vector<std::vector<double>> data;
    for (const INT4 c : H.columns) {
        if (eda::refuseTextColumn(c))
            return 0;
        data.push_back(eda::columnValues(c));
    }
    // the groups: rows by rounded BY value (the missing value as a group of its own)
    std::vector<double> groupValues;
    std::vector<double> byValues;
    if (H.by != 0) {
        if (eda::refuseTextColumn(H.by))
            return 0;
        byValues = eda::columnValues(H.by);
        std::size_t shortest = byValues.size();
        for (const auto& d : data)
            shortest = std::min(shortest, d.size());
        if (shortest == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return 0;
        }
        for (const double v : byValues)
            if (v != kMissingValue && (std::fabs(v) > 9999.001 || v != std::floor(v))) {
                mQueueMessage(MSG_ILLEGAL_SUBSCRIPT, ERROR_MSG);
                return 0;
            }
        for (const auto& d : data)
            if (d.size() != byValues.size()) {
                mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
                return 0;
            }
        for (double& v : byValues)
            v = v == kMissingValue ? kMissingGroup : charHistogramRoundHalfAway(v);
        groupValues = byValues;
        std::sort(groupValues.begin(), groupValues.end());
        groupValues.erase(std::unique(groupValues.begin(), groupValues.end()), groupValues.end());
        if (static_cast<INT4>(groupValues.size()) > H.maximumGroups) {
            eda::warningLine("* ERROR * " +
                             mFormatMessagePlaceholders(mStringText(MSG_BY_COLUMN_HAS_SO_MANY_GROUPS),
                                                        {static_cast<int64_t>(groupValues.size())}));
            return 0;
        }
    } else {
        groupValues.push_back(0);
    }
    mImportantOutput();
    mEchoPendingCommand();
    Intervals common;
    for (std::size_t c = 0; c < H.columns.size(); ++c) {
        Intervals iv;
        iv.first = H.first;
        iv.width = H.width;
        if (H.same == 2) {
            iv = common;
        } else {
            // the data range of this column, or of this and every later column with SAME
            double lo = 1e300, hi = -1e300;
            INT4 n = static_cast<INT4>(data[c].size());
            bool whole = true;
            for (std::size_t k = c; k < (H.same != 0 ? data.size() : c + 1); ++k) {
                n = std::max<INT4>(n, static_cast<INT4>(data[k].size()));
                for (const double v : data[k])
                    if (v != kMissingValue) {
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                        whole = whole && v == std::floor(v);
                    }
            }
            if (lo > hi)
                lo = hi = 0;
            if (H.firstGiven)
                lo = H.first;
            if (H.endGiven)
                hi = H.end;
            if (!H.widthGiven)
                iv.width = mChooseHistogramWidth(lo, hi, n, whole);
            if (!H.firstGiven)
                iv.first = mChooseFirstMidpoint(lo, iv.width);
            iv.count = kMostIntervals;
            if (H.endGiven || H.same != 0 || H.by != 0) {
                const double x = (hi - (iv.first - iv.width / 2)) / iv.width + 0.00005;
                const double t = std::trunc(x);
                iv.count = std::isfinite(x)
                               ? static_cast<INT4>(std::clamp(t + (x - t > 1.0E-12 ? 1 : 0), 0.0, 100.0))
                               : kMostIntervals;
            }
            if (H.same != 0) {
                H.same = 2;
                common = iv;
            }
        }
        const bool allShown = H.same != 0 || H.by != 0;
        for (const double group : groupValues) {
            std::vector<INT4> counts(static_cast<std::size_t>(iv.count) + 1, 0);
            INT4 missing = 0, below = 0, above = 0, largest = 0, highest = 0, rows = 0;
            for (std::size_t r = 0; r < data[c].size(); ++r) {
                if (H.by != 0 && byValues[r] != group)
                    continue;
                ++rows;
                const double x = data[c][r];
                if (x == kMissingValue) {
                    ++missing;
                    continue;
                }
                if (x < iv.first - 0.501 * iv.width) {
                    ++below;
                    continue;
                }
                const double q = (x - iv.first) / iv.width + 0.500005;
                const INT4 i = !(q <= 32000) ? 32001 : static_cast<INT4>(std::trunc(std::fmax(q, 0.0))) + 1;
                if (i > iv.count) {
                    ++above;
                    continue;
                }
                largest = std::max(largest, ++counts[static_cast<std::size_t>(i)]);
                highest = std::max(highest, i);
            }
            const INT4 shown = allShown ? iv.count : highest;
            // the number format of the midpoints
            const INT4 d1 = std::min<INT4>(charHistogramDecimalsOf(iv.width, H.widthGiven ? 3 : 1), 8);
            INT4 digits = 1;
            INT4 d2 = charHistogramDecimalsOf(std::max(iv.first + 100 * iv.width, -iv.first),
                                              H.firstGiven ? 5 : 1, &digits);
            d2 = H.firstGiven ? std::max(d2, d1) : d1;
            const INT4 field =
                std::clamp<INT4>(digits + d2 + (d2 > 0 ? 1 : 0) + (iv.first < 0 ? 1 : 0), 8, 11);
            INT4 k = std::max<INT4>((largest + 249) / 250, 1);
            if (largest / k > 100)
                k *= 5;
            else if (largest / k > 50)
                k *= 2;
            INT4 together = 4;
            if (rows == 0 || missing == rows)
                together = 5;
            else
                together += (below > 0) + (above > 0) + (k > 1) + (shown > 0 ? shown + 3 : 0);
            if (together == 4)
                together = 3;
            mLinePageControl(together);
            eda::line("");
            std::string header = "Histogram of " + mVariableName(COLUMN_VARIABLE, H.columns[c]);
            if (H.by != 0)
                header += "   " + mVariableName(COLUMN_VARIABLE, H.by) + " = " +
                          (group == kMissingGroup ? std::string("*")
                                                  : std::to_string(static_cast<long long>(group)));
            header += "   N = " + std::to_string(rows - missing);
            if (missing > 0)
                header += "   N* = " + std::to_string(missing);
            eda::line(header);
            if (together == 3)
                continue;
            if (k > 1)
                eda::line("Each * represents " + std::to_string(k) + " observation(s)");
            if (below > 0)
                eda::line(std::to_string(below) + " Observations below the first class");
            if (above > 0)
                eda::line(std::to_string(above) + " Observations above the last class");
            eda::line("");
            if (shown > 0) {
                eda::line(std::string(static_cast<std::size_t>(field - 8), ' ') + "Midpoint        Count");
                for (INT4 i = 1; i <= shown; ++i) {
                    const INT4 cnt = counts[static_cast<std::size_t>(i)];
                    // a midpoint that the decimals would show as 0 keeps digits of its own (data
                    // of tiny values), except the rounding noise of the class at 0
                    const double midpoint = iv.first + (i - 1) * iv.width;
                    std::string text =
                        (std::fabs(midpoint) < 1e-9 * iv.width ? eda::fixed(midpoint, field, d2)
                                                               : eda::nonzero(midpoint, field, d2)) +
                        eda::integer(cnt, 13);
                    if (cnt > 0)
                        text += "  " + std::string(static_cast<std::size_t>((cnt + k - 1) / k), '*');
                    eda::line(text);
                }
                eda::line("");
            }
        }
    }
    return 0;
}
