#include "stats/reliability/life_reading.h"

#include "base/missing_value.h"
#include "base/ordered_bits.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "stats/fitting/fit_services.h"
#include "stats/fitting/report_lines.h"
#include "stats/reliability/life_utilities.h"
#include "worksheet/access.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

bool fail(const std::string& text) {
    mPutErrorLine(text);
    return false;
}

bool failTwoLines(const std::string& first, const std::string& second) {
    regline::forcedLine(first);
    regline::forcedLine(second);
    mQueueMessage(0, ERROR_MSG);
    return false;
}

double numberAt(const LifeColumn* c, INT4 r) {
    if (c == nullptr || c->text || r > c->rows())
        return kMissingValue;
    return c->numbers[r - 1];
}

std::string rightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

bool sameTime(double a, double b, double tolerance) {
    if (mIsLifeMissing(a) || mIsLifeMissing(b))
        return mIsLifeMissing(a) && mIsLifeMissing(b);
    return std::fabs(a - b) <= 1e-12 * std::fabs(a) + tolerance;
}

double columnTolerance(const LifeColumn* c) {
    return c == nullptr || c->text ? 0.0 : mArrayTolerance(c->numbers);
}

} // namespace

bool LifeColumn::missingAt(INT4 r) const {
    if (r < 1 || r > rows())
        return true;
    if (text)
        return rightTrimmed(texts[r - 1]).empty();
    return mIsLifeMissing(numbers[r - 1]);
}

LifeColumn mReadLifeColumn(INT4 column) {
    LifeColumn c;
    c.number = column;
    const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, column);
    c.text = mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0;
    if (c.text) {
        c.width = mGetRCCharCt(COLUMN_VARIABLE, column);
        std::vector<char> buffer(static_cast<std::size_t>(std::max(c.width, 80)) + 1);
        for (INT4 r = 1; r <= rows; ++r) {
            mBreakPoint(8);
            mGetAlphaCell(column, r, 0, buffer.data(), static_cast<INT4>(buffer.size()));
            c.texts.push_back(rightTrimmed(buffer.data()));
        }
    } else {
        c.numbers.resize(static_cast<std::size_t>(std::max(rows, 0)));
        mBreakPoint(rows);
        if (!mGetNumericCells(column, 1, rows, c.numbers.data()))
            for (INT4 r = 1; r <= rows; ++r)
                c.numbers[static_cast<std::size_t>(r - 1)] = mGetNumericCell(column, r);
    }
    return c;
}

INT4 LifeLevels::levelOf(const LifeColumn& column, INT4 r) const {
    if (column.missingAt(r))
        return 0;
    if (column.text) {
        const std::string t = rightTrimmed(column.texts[r - 1]);
        for (std::size_t j = 0; j < texts.size(); ++j)
            if (texts[j] == t)
                return static_cast<INT4>(j + 1);
        return 0;
    }
    const double v = column.numbers[r - 1];
    for (std::size_t j = 0; j < numbers.size(); ++j)
        if (std::fabs(numbers[j] - v) <= tolerance + 1e-12 * std::fabs(v))
            return static_cast<INT4>(j + 1);
    return 0;
}

bool mCountLifeProblems(INT4 mode, bool startEnd, const std::vector<INT4>& variableRows, INT4& problems) {
    const INT4 variables = static_cast<INT4>(variableRows.size());
    if (startEnd) {
        if (variables % 2 != 0)
            return fail("Use the same number of start and end variables.");
        problems = variables / 2;
        if (mode == 1)
            for (INT4 k = 0; k < problems; ++k)
                if (variableRows[k] != variableRows[k + problems])
                    return fail("Start and end variables must be equal in length.");
    } else {
        problems = variables;
    }
    if (mode == 0 && problems > 10)
        return fail("Analyze at most 10 problems at one time.");
    return true;
}

bool mSelectLifeRows(const LifeProblemColumns& in, std::vector<INT4>& rows) {
    rows.clear();
    std::vector<INT4> candidates = in.candidateRows;
    if (candidates.empty()) {
        candidates.resize(static_cast<std::size_t>(in.start->rows()));
        for (INT4 r = 1; r <= in.start->rows(); ++r)
            candidates[static_cast<std::size_t>(r - 1)] = r;
    }
    rows.reserve(candidates.size());
    mBreakPoint(static_cast<int64_t>(candidates.size()));
    for (INT4 r : candidates) {
        mBreakPoint(4);
        if (in.end != nullptr) {
            if (in.start->missingAt(r) && in.end->missingAt(r))
                continue;
        } else if (in.start->missingAt(r)) {
            continue;
        }
        if (in.censoring.column != nullptr && in.censoring.column->missingAt(r))
            continue;
        if (in.frequency != nullptr) {
            const double f = numberAt(in.frequency, r);
            if (mIsLifeMissing(f) || !(f > 0.0))
                continue;
        }
        rows.push_back(r);
    }
    // The candidate rows of a BY value: the message names the cause for that group.
    if (rows.empty())
        return fail(in.byGroup ? "Missing values or 0 frequencies in every row for a BY value."
                               : "Missing values or 0 frequencies in every row.");
    return true;
}

bool mCheckCensorColumnLevels(const LifeColumn& column, const std::vector<INT4>& rows, LifeLevels& levels) {
    levels = LifeLevels{};
    if (column.text) {
        for (INT4 r : rows)
            if (!column.missingAt(r))
                levels.texts.push_back(rightTrimmed(column.texts[r - 1]));
        std::sort(levels.texts.begin(), levels.texts.end());
        levels.texts.erase(std::unique(levels.texts.begin(), levels.texts.end()), levels.texts.end());
    } else {
        std::vector<double> values;
        values.reserve(rows.size());
        for (INT4 r : rows)
            if (!column.missingAt(r))
                values.push_back(column.numbers[r - 1]);
        // the pass above, the tolerance and the sort
        mBreakPoint(static_cast<int64_t>(values.size()) * 24);
        levels.tolerance = mArrayTolerance(values);
        // A censoring column holds a few distinct values: those alone are sorted (a repeat of a
        // value never starts a level). Any more, and the whole column is.
        std::vector<double> distinct;
        for (double v : values) {
            if (std::find(distinct.begin(), distinct.end(), v) != distinct.end())
                continue;
            if (distinct.size() == 8)
                break;
            distinct.push_back(v);
        }
        if (distinct.size() < 8)
            values.swap(distinct);
        std::sort(values.begin(), values.end());
        for (double v : values)
            if (levels.numbers.empty() ||
                std::fabs(v - levels.numbers.back()) > levels.tolerance + 1e-12 * std::fabs(v))
                levels.numbers.push_back(v);
    }
    if (levels.count() > 2)
        return fail("Use 2 distinct values in censoring column.");
    return true;
}

bool mMatchCensorValue(const LifeCensoring& censoring, LifeLevels& levels) {
    const LifeColumn& column = *censoring.column;
    if (censoring.valueText != column.text) {
        mPutErrorLine(mStringText(MSG_CENSORING_VALUE_MUST_BE_SAME_TYPE_AS));
        return false;
    }
    levels.singleLevel = levels.count() == 1;
    INT4 match = 0;
    if (censoring.valueText) {
        const std::string value = rightTrimmed(censoring.text);
        if (value.empty())
            return fail("The censoring value cannot be a missing value.");
        for (std::size_t j = 0; j < levels.texts.size() && match == 0; ++j)
            if (levels.texts[j] == value)
                match = static_cast<INT4>(j + 1);
    } else {
        if (mIsLifeMissing(censoring.value))
            return fail("The censoring value cannot be a missing value.");
        for (std::size_t j = 0; j < levels.numbers.size() && match == 0; ++j)
            if (std::fabs(levels.numbers[j] - censoring.value) <=
                levels.tolerance + 1e-12 * std::fabs(censoring.value))
                match = static_cast<INT4>(j + 1);
    }
    if (match == 0) {
        if (levels.singleLevel)
            return true; // the only value is not the censoring value: nothing is censored
        return fail("The censoring value does not appear in censoring column.");
    }
    levels.singleLevel = false;
    levels.reordered = match > 1;
    if (censoring.valueText)
        std::rotate(levels.texts.begin(), levels.texts.begin() + (match - 1), levels.texts.begin() + match);
    else
        std::rotate(levels.numbers.begin(), levels.numbers.begin() + (match - 1),
                    levels.numbers.begin() + match);
    return true;
}

namespace {

// Consecutive equal rows form one case. `values` gives the i-th row's start and end times,
// frequency and censoring level (0 without a censoring column's levels), in the rows' order.
template <class RowValues>
bool buildLifeCases(const LifeProblemColumns& in, const std::vector<INT4>& rows, const RowValues& values,
                    std::vector<LifeCase>& cases, bool merge) {
    cases.clear();
    if (!merge)
        cases.reserve(rows.size());
    const double startTolerance = columnTolerance(in.start);
    const double endTolerance = columnTolerance(in.end);
    const auto sameRow = [&](std::size_t a, std::size_t b) {
        return sameTime(values.start(a), values.start(b), startTolerance) &&
               (in.end == nullptr || sameTime(values.end(a), values.end(b), endTolerance)) &&
               values.level(a) == values.level(b);
    };
    double total = 0.0;
    bool open = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        mBreakPoint(8);
        const INT4 r = rows[i];
        double frequency = 1.0;
        if (in.frequency != nullptr)
            frequency = values.frequency(i);
        total += frequency;
        if (!mCheckObservationTotal(total))
            return false;
        if (!open) {
            LifeCase c;
            c.count = 0;
            c.row = r;
            c.start = values.start(i);
            c.end = in.end != nullptr ? values.end(i) : c.start;
            c.censorLevel = values.level(i);
            cases.push_back(c);
            open = true;
        }
        LifeCase& current = cases.back();
        current.count += static_cast<INT4>(std::lround(frequency));
        current.row = std::min(current.row, r);
        if (!merge || i + 1 == rows.size() || !sameRow(i, i + 1))
            open = false;
    }
    return true;
}

// The values of the rows read from their columns.
struct ColumnRowValues {
    const LifeProblemColumns& in;
    const LifeLevels* levels;
    const std::vector<INT4>& rows;
    double start(std::size_t i) const { return numberAt(in.start, rows[i]); }
    double end(std::size_t i) const { return numberAt(in.end, rows[i]); }
    double frequency(std::size_t i) const { return numberAt(in.frequency, rows[i]); }
    INT4 level(std::size_t i) const {
        return levels != nullptr && in.censoring.column != nullptr
                   ? levels->levelOf(*in.censoring.column, rows[i])
                   : 0;
    }
};

// A row's sort keys: its start time and its place among the rows before the sort, by which its
// end time and level are found.
struct LifeSortKey {
    double start;
    INT4 place;
};

// The values of the sorted rows: start times in their sort keys, end times and censoring levels
// gathered into the rows' sorted order, so that neighbouring rows are read side by side.
struct SortedRowValues {
    const LifeProblemColumns& in;
    const std::vector<LifeSortKey>& keys;
    const std::vector<double>& ends; // empty without end times
    const std::vector<INT4>& levels; // empty without levels
    const std::vector<INT4>& rows;
    double start(std::size_t i) const { return keys[i].start; }
    double end(std::size_t i) const { return ends.empty() ? kMissingValue : ends[i]; }
    double frequency(std::size_t i) const { return numberAt(in.frequency, rows[i]); }
    INT4 level(std::size_t i) const { return levels.empty() ? 0 : levels[i]; }
};

// Puts `order` (places of `values`) in order of their values, rows of equal values keeping their
// order: a radix sort of the values' ordered bits from the lowest byte up, each byte's pass
// stable, a pass skipped where every value has the same byte.
void stableOrderBy(const std::vector<double>& values, std::vector<INT4>& order) {
    const std::size_t n = order.size();
    std::vector<uint64_t> bits(n), bitsTo(n);
    std::vector<INT4> orderTo(n);
    std::vector<std::size_t> counts(8 * 256, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t b = mOrderedBits(values[static_cast<std::size_t>(order[i])]);
        bits[i] = b;
        for (int d = 0; d < 8; ++d)
            ++counts[static_cast<std::size_t>(d) * 256 + ((b >> (8 * d)) & 0xFF)];
    }
    mBreakPoint(static_cast<int64_t>(n) * 2);
    for (int d = 0; d < 8 && n > 0; ++d) {
        std::size_t* count = counts.data() + static_cast<std::size_t>(d) * 256;
        if (count[(bits[0] >> (8 * d)) & 0xFF] == n)
            continue; // every value has this byte
        std::size_t next = 0;
        for (int b = 0; b < 256; ++b)
            next += std::exchange(count[b], next);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t to = count[(bits[i] >> (8 * d)) & 0xFF]++;
            bitsTo[to] = bits[i];
            orderTo[to] = order[i];
        }
        bits.swap(bitsTo);
        order.swap(orderTo);
        mBreakPoint(static_cast<int64_t>(n) * 2);
    }
}

} // namespace

bool mBuildLifeCases(const LifeProblemColumns& in, const LifeLevels* levels, const std::vector<INT4>& rows,
                     std::vector<LifeCase>& cases, bool merge) {
    return buildLifeCases(in, rows, ColumnRowValues{in, levels, rows}, cases, merge) &&
           mSplitFailureCensoredCase(in, cases);
}

bool mSplitFailureCensoredCase(const LifeProblemColumns& in, std::vector<LifeCase>& cases) {
    if (in.censoring.failureCensored) {
        // split the case in which the running count passes D - 1
        const double keep = in.censoring.failures - 1.0;
        double before = 0.0;
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const double after = before + cases[k].count;
            if (before < keep && after > keep && before + 1e-9 < keep) {
                LifeCase rest = cases[k];
                cases[k].count = static_cast<INT4>(keep - before);
                rest.count -= cases[k].count;
                cases.insert(cases.begin() + static_cast<std::ptrdiff_t>(k) + 1, rest);
                break;
            }
            before = after;
        }
    }
    return true;
}

bool mCheckNonparametricValue(bool nonparametric, double value) {
    if (nonparametric && value < 0.0)
        return fail("Data must be >= 0 for nonparametric analysis.");
    return true;
}

bool mCheckPositiveForLogScale(bool nonparametric, INT4 distribution, double value) {
    if (nonparametric || !mIsLogLocationScale(distribution) || value > kLifeSmallestTime)
        return true;
    return failTwoLines("* ERROR * Uncensored and left censored values must be > 0",
                        "          for this distribution.");
}

bool mClassifyLifeCases(const LifeProblemColumns& in, INT4 distribution, bool nonparametric,
                        std::vector<LifeCase>& cases, LifeCensorCounts& counts) {
    counts = LifeCensorCounts{};
    const LifeCensoring& cz = in.censoring;
    if (cz.column == nullptr && cz.timeCensored && !nonparametric && mIsLogLocationScale(distribution) &&
        !(cz.time > 0.0))
        return fail("Time censor value must be > 0 for this distribution.");
    std::vector<std::size_t> order(cases.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    if (cz.column == nullptr && !cz.timeCensored && cz.failureCensored)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return cases[a].start < cases[b].start; });
    double running = 0.0;
    for (std::size_t k : order) {
        mBreakPoint(4);
        LifeCase& c = cases[k];
        if (cz.column != nullptr) {
            // level 1 is the censoring value (the first level when none was given)
            c.kind = c.censorLevel == 1 ? LIFE_RIGHT : LIFE_EXACT;
        } else if (cz.timeCensored) {
            c.kind = c.start >= cz.time ? LIFE_RIGHT : LIFE_EXACT;
        } else if (cz.failureCensored) {
            running += c.count;
            c.kind = running < cz.failures ? LIFE_EXACT : LIFE_RIGHT;
        } else if (in.end != nullptr) {
            const bool s = !mIsLifeMissing(c.start), e = !mIsLifeMissing(c.end);
            if (!s && e) {
                c.kind = LIFE_LEFT;
            } else if (s && !e) {
                c.kind = LIFE_RIGHT;
            } else if (s && e) {
                if (std::fabs(c.start - c.end) > 1e-12 * std::fabs(c.start) + kLifeSmallestTime) {
                    if (c.start > c.end)
                        return fail("End values must be > = start values.");
                    c.kind = LIFE_INTERVAL;
                } else {
                    c.kind = LIFE_EXACT;
                }
            } else {
                mPutInternalError("LUTILITY", "181950");
                return false;
            }
        } else {
            c.kind = LIFE_EXACT;
        }
        const double judged = c.kind == LIFE_LEFT ? c.end : c.start;
        if ((c.kind == LIFE_EXACT || c.kind == LIFE_LEFT) &&
            !mCheckPositiveForLogScale(nonparametric, distribution, judged))
            return false;
        if (!mCheckNonparametricValue(nonparametric, judged))
            return false;
        const double w = c.count;
        switch (c.kind) {
        case LIFE_EXACT:
            ++counts.uncensoredCases;
            counts.uncensored += w;
            break;
        case LIFE_LEFT:
            counts.left += w;
            break;
        case LIFE_RIGHT:
            counts.right += w;
            break;
        default:
            counts.interval += w;
        }
        counts.total += w;
    }
    if (counts.total > 0.0)
        counts.fractionCensored = (counts.left + counts.right + counts.interval) / counts.total;
    if (in.end == nullptr && counts.uncensoredCases > 0)
        counts.meanUncensoredWeight = counts.uncensored / counts.uncensoredCases;
    return true;
}

bool mTransformLifeTimes(INT4 distribution, bool nonparametric, std::vector<LifeCase>& cases) {
    if (nonparametric || !mIsLogLocationScale(distribution))
        return true;
    const auto transform = [&](double& t) {
        if (mIsLifeMissing(t))
            return true;
        if (t < 0.0)
            return fail("Data must be >= 0 for this distribution.");
        t = std::max(t, kLifeSmallestTime);
        t = distribution == LIFE_LOGNORMAL10 ? std::log10(t) : std::log(t);
        return true;
    };
    mBreakPoint(static_cast<int64_t>(cases.size()) * 8);
    for (LifeCase& c : cases)
        if (!transform(c.start) || !transform(c.end))
            return false;
    return true;
}

bool mReadLifeProblem(const LifeProblemColumns& in, INT4 distribution, bool nonparametric,
                      LifeProblemData& out) {
    out = LifeProblemData{};
    if (!mSelectLifeRows(in, out.usableRows))
        return false;
    const LifeLevels* levels = nullptr;
    if (in.censoring.column != nullptr) {
        std::vector<INT4> levelRows = out.usableRows;
        if (in.levelsFromAllRows && !in.candidateRows.empty()) {
            LifeProblemColumns all = in;
            all.candidateRows.clear();
            if (!mSelectLifeRows(all, levelRows))
                return false;
        }
        if (!mCheckCensorColumnLevels(*in.censoring.column, levelRows, out.levels))
            return false;
        if (in.censoring.valueGiven) {
            if (!mMatchCensorValue(in.censoring, out.levels))
                return false;
        }
        levels = &out.levels;
    }
    // negative times are refused before any classification
    if (!nonparametric && mIsLogLocationScale(distribution))
        for (INT4 r : out.usableRows)
            for (const LifeColumn* c : {in.start, in.end})
                if (c != nullptr && !c->missingAt(r) && numberAt(c, r) < 0.0)
                    return fail("Data must be >= 0 for this distribution.");
    // order the rows so that equal rows are adjacent and failure censoring sees time order: by
    // start time, then end time, then censoring level, then their order before (a stable sort).
    // Each key is sorted in turn from the last, each pass stable, so keeping the order of the pass
    // before among ties.
    const std::vector<INT4>& usable = out.usableRows;
    const std::size_t count = usable.size();
    std::vector<double> starts(count);
    std::vector<double> ends(in.end != nullptr ? count : 0);
    std::vector<INT4> levelKeys(levels != nullptr ? count : 0);
    for (std::size_t k = 0; k < count; ++k) {
        mBreakPoint(2);
        const INT4 r = usable[k];
        starts[k] = numberAt(in.start, r);
        if (in.end != nullptr)
            ends[k] = numberAt(in.end, r);
        if (levels != nullptr)
            levelKeys[k] = levels->levelOf(*in.censoring.column, r);
    }
    std::vector<INT4> order(count);
    for (std::size_t k = 0; k < count; ++k)
        order[k] = static_cast<INT4>(k);
    if (levels != nullptr && count > 0) {
        // the levels are few small numbers: the rows are counted into place, in their order
        const auto [low, high] = std::minmax_element(levelKeys.begin(), levelKeys.end());
        std::vector<std::size_t> next(static_cast<std::size_t>(*high - *low) + 2, 0);
        for (INT4 level : levelKeys)
            ++next[static_cast<std::size_t>(level - *low) + 1];
        for (std::size_t b = 1; b < next.size(); ++b)
            next[b] += next[b - 1];
        for (std::size_t k = 0; k < count; ++k)
            order[next[static_cast<std::size_t>(levelKeys[k] - *low)]++] = static_cast<INT4>(k);
    }
    if (in.end != nullptr)
        stableOrderBy(ends, order);
    stableOrderBy(starts, order);
    std::vector<LifeSortKey> keys(count);
    std::vector<INT4> rows(count);
    std::vector<double> sortedEnds(ends.size());
    std::vector<INT4> sortedLevels(levelKeys.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t place = static_cast<std::size_t>(order[i]);
        keys[i] = {starts[place], order[i]};
        rows[i] = usable[place];
        if (!ends.empty())
            sortedEnds[i] = ends[place];
        if (!levelKeys.empty())
            sortedLevels[i] = levelKeys[place];
    }
    std::vector<LifeCase>& cases = out.fit.cases;
    if (!buildLifeCases(in, rows, SortedRowValues{in, keys, sortedEnds, sortedLevels, rows}, cases, true) ||
        !mSplitFailureCensoredCase(in, cases))
        return false;
    if (levels != nullptr && levels->singleLevel)
        for (LifeCase& c : cases)
            c.censorLevel = 0;
    if (!mClassifyLifeCases(in, distribution, nonparametric, cases, out.counts))
        return false;
    return mTransformLifeTimes(distribution, nonparametric, cases);
}

bool mCheckStorageCount(INT4 given, INT4 problems, INT4 factor, const std::string& subcommand) {
    if (given > 0 && given != problems * factor)
        return fail("Wrong number of storage arguments on " + subcommand + " subcommand line.");
    return true;
}

bool mCheckOneColumnPerProblem(INT4 count, bool byVariable, INT4 problems, const std::string& name) {
    if (byVariable && count != 1)
        return fail("Use one " + name + " column.");
    if (!byVariable && count != problems)
        return fail("Use one " + name + " column for each problem.");
    return true;
}

bool mCheckColumnLengths(const std::vector<INT4>& columnRows, const std::vector<INT4>& variableRows,
                         const std::string& name) {
    for (std::size_t i = 0; i < columnRows.size() && i < variableRows.size(); ++i)
        if (columnRows[i] != variableRows[i])
            return fail(name + " columns must be same length as variables.");
    return true;
}

bool mCheckCensorValueNeedsColumns(bool valueGiven, INT4 censorColumns) {
    if (valueGiven && censorColumns == 0)
        return fail("Specify censoring columns when a censoring value is used.");
    return true;
}

bool mCheckFixedExponential(bool fixed, INT4 distribution, bool regression) {
    if (fixed && distribution == LIFE_EXPONENTIAL)
        return fail(regression ? "The scale parameter is set to 1 for the exponential distribution."
                               : "The shape parameter is set to 1 for the exponential distribution.");
    return true;
}

bool mCheckPositiveTimes(INT4 kind, const std::vector<double>& values, INT4 distribution) {
    if (!mIsLogLocationScale(distribution))
        return true;
    for (double v : values)
        if (!(v > 0.0)) {
            const char* what = kind == 1 ? " times (values)" : kind == 2 ? " times" : " stress values";
            return failTwoLines(std::string("* ERROR * For this distribution, specify") + what,
                                "        * for estimating survival probabilities which are > 0.");
        }
    return true;
}

bool mCheckStartingValues(INT4 distribution, const std::vector<std::vector<double>>& starts, bool scaleOnly) {
    for (const std::vector<double>& s : starts) {
        if (s.empty())
            continue;
        if (distribution == LIFE_WEIBULL && !scaleOnly && s.size() >= 2) {
            if (!(s[0] > 0.0))
                return fail("Starting value for shape parameter must be > 0.");
            if (!(s[1] > 0.0))
                return fail("Starting value for scale parameter must be > 0.");
        } else if (distribution == LIFE_EXPONENTIAL || scaleOnly) {
            if (!(s.back() > 0.0))
                return fail("Starting value for scale parameter must be > 0.");
        } else if (s.size() >= 2 && !(s[1] > 0.0)) {
            return fail("Starting value for scale parameter must be > 0.");
        }
    }
    return true;
}
