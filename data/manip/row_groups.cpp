#include "data/manip/row_groups.h"

#include "base/missing_value.h"
#include "data/manip/worksheet_columns.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Numbers for distinct 64-bit keys, given in the order the keys first turn up: a few keys are
// looked for one by one, more in a table of open addressing that doubles when half full.
class RowGroupKeyNumbers {
public:
    // The key's number; a new key takes the next one.
    INT4 numberOf(uint64_t key) {
        if (slots_.empty()) {
            for (std::size_t i = 0; i < byNumber_.size(); ++i)
                if (byNumber_[i] == key)
                    return static_cast<INT4>(i);
            byNumber_.push_back(key);
            if (byNumber_.size() > kFewKeys)
                rehash(4 * kFewKeys);
            return static_cast<INT4>(byNumber_.size() - 1);
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t h = slotOf(key, mask);; h = (h + 1) & mask) {
            const INT4 number = slots_[h];
            if (number < 0) {
                slots_[h] = static_cast<INT4>(byNumber_.size());
                byNumber_.push_back(key);
                if (2 * byNumber_.size() >= slots_.size())
                    rehash(2 * slots_.size());
                return static_cast<INT4>(byNumber_.size() - 1);
            }
            if (byNumber_[static_cast<std::size_t>(number)] == key)
                return number;
        }
    }

private:
    static constexpr std::size_t kFewKeys = 16;

    static std::size_t slotOf(uint64_t key, std::size_t mask) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    void rehash(std::size_t capacity) {
        slots_.assign(capacity, -1);
        for (std::size_t i = 0; i < byNumber_.size(); ++i) {
            std::size_t h = slotOf(byNumber_[i], capacity - 1);
            while (slots_[h] >= 0)
                h = (h + 1) & (capacity - 1);
            slots_[h] = static_cast<INT4>(i);
        }
    }

    std::vector<uint64_t> byNumber_; // the keys by number
    std::vector<INT4> slots_;        // the table's slots: a key's number, -1 empty
};

// The key of a number: both zeros are one value, as they compare equal.
uint64_t rowGroupNumberKey(double value) {
    return std::bit_cast<uint64_t>(value == 0.0 ? 0.0 : value);
}

// Numbers ascending, as an ordered map of them holds them; NaN last.
bool rowGroupNumberBefore(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return !std::isnan(a) && std::isnan(b);
    return a < b;
}

} // namespace

RowGroups mGroupRows(const std::vector<CmVariable*>& columns, const std::vector<ColumnValues>& values,
                     const std::vector<INT4>& rows, INT4 limit) {
    RowGroups groups;
    const std::size_t k = columns.size();
    // Per column, each row's value index and the values shown by index.
    std::vector<std::vector<INT4>> index(k);
    std::vector<uint64_t> radix(k, 1);
    std::vector<std::vector<std::string>> shown(k);
    uint64_t combinations = 1;
    for (std::size_t c = 0; c < k; ++c) {
        const ColumnValues& v = values[c];
        index[c].reserve(rows.size());
        if (v.isText()) {
            CmGroupColumn column;
            column.mLoadValues(columns[c], rows, false);
            const INT4 count = std::max<INT4>(1, column.mGetValueCt());
            for (const INT4 r : rows)
                index[c].push_back(column.mGetValueIndex(r));
            for (INT4 i = 0; i < count; ++i)
                shown[c].push_back(mTrimText(column.mGetTextValue(i).str()));
            radix[c] = static_cast<uint64_t>(count);
        } else {
            // Each distinct value is numbered as it first turns up (a run of one value costs one
            // look-up), then the numbers are put in the order of the values; a value keeps the
            // form it first turned up in.
            std::vector<double> firstValues;
            const auto added = [&firstValues, limit](double value) {
                firstValues.push_back(value);
                return limit <= 0 || firstValues.size() <= static_cast<std::size_t>(limit);
            };
            // Whole numbers over a short range (subscripts, codes) are numbered through a table
            // of the range, whose slots lie in the order of their values; any others through the
            // table of distinct values, then put in order.
            double low = 0.0, high = -1.0;
            bool whole = true;
            for (std::size_t i = 0; i < rows.size() && whole; ++i) {
                const double value = v.numbers[static_cast<std::size_t>(rows[i] - 1)];
                whole = std::fabs(value) < 1E9 && static_cast<double>(static_cast<int64_t>(value)) == value;
                low = i == 0 || value < low ? value : low;
                high = i == 0 || value > high ? value : high;
            }
            if (whole && high - low < std::max<double>(65536.0, static_cast<double>(rows.size()))) {
                // the slots of the values present, then each one's rank among them; a zero keeps
                // the sign it first turned up with
                std::vector<INT4> rowsOfSlot(static_cast<std::size_t>(high - low) + 1, -1);
                double zero = 0.0;
                bool zeroSeen = false;
                for (const INT4 r : rows) {
                    const double value = v.numbers[static_cast<std::size_t>(r - 1)];
                    rowsOfSlot[static_cast<std::size_t>(value - low)] = 0;
                    if (value == 0.0 && !zeroSeen) {
                        zero = value;
                        zeroSeen = true;
                    }
                }
                for (std::size_t slot = 0; slot < rowsOfSlot.size(); ++slot) {
                    if (rowsOfSlot[slot] < 0)
                        continue;
                    rowsOfSlot[slot] = static_cast<INT4>(firstValues.size());
                    const double value = low + static_cast<double>(slot);
                    if (!added(value == 0.0 ? zero : value)) {
                        groups.tooMany = true;
                        return groups;
                    }
                }
                index[c].resize(rows.size());
                for (std::size_t i = 0; i < rows.size(); ++i)
                    index[c][i] = rowsOfSlot[static_cast<std::size_t>(
                        v.numbers[static_cast<std::size_t>(rows[i] - 1)] - low)];
                for (const double value : firstValues)
                    shown[c].push_back(columns[c]->mFormatValue(value));
            } else {
                RowGroupKeyNumbers numbers;
                bool first = true;
                double last = 0.0;
                INT4 lastNumber = 0;
                for (const INT4 r : rows) {
                    const double value = v.numbers[static_cast<std::size_t>(r - 1)];
                    if (first || !(value == last) || std::isnan(value)) {
                        first = false;
                        last = value;
                        lastNumber = numbers.numberOf(rowGroupNumberKey(value));
                        if (lastNumber == static_cast<INT4>(firstValues.size()) && !added(value)) {
                            groups.tooMany = true;
                            return groups;
                        }
                    }
                    index[c].push_back(lastNumber);
                }
                std::vector<INT4> byValue(firstValues.size());
                std::iota(byValue.begin(), byValue.end(), 0);
                std::sort(byValue.begin(), byValue.end(), [&firstValues](INT4 a, INT4 b) {
                    return rowGroupNumberBefore(firstValues[static_cast<std::size_t>(a)],
                                                firstValues[static_cast<std::size_t>(b)]);
                });
                std::vector<INT4> rank(firstValues.size());
                for (std::size_t i = 0; i < byValue.size(); ++i) {
                    rank[static_cast<std::size_t>(byValue[i])] = static_cast<INT4>(i);
                    const double value = firstValues[static_cast<std::size_t>(byValue[i])];
                    shown[c].push_back(value == kMissingValue ? std::string("*")
                                                              : columns[c]->mFormatValue(value));
                }
                for (INT4& i : index[c])
                    i = rank[static_cast<std::size_t>(i)];
            }
            radix[c] = static_cast<uint64_t>(std::max<std::size_t>(firstValues.size(), 1));
        }
        if (combinations > std::numeric_limits<uint64_t>::max() / radix[c]) {
            groups.tooMany = true;
            return groups;
        }
        combinations *= radix[c];
    }
    // Each row's group, numbered as the groups first turn up (through a table of all the
    // combinations when there are not more of them than rows); then each group's rows at once.
    RowGroupKeyNumbers numbers;
    std::vector<INT4> numberOfCombination;
    if (combinations <= std::max<uint64_t>(rows.size(), 1024))
        numberOfCombination.assign(static_cast<std::size_t>(combinations), -1);
    std::vector<uint64_t> groupKeys;
    // With one column the groups' numbers take the place of its value indexes, each read before
    // it is written over.
    std::vector<INT4> ownGroupOf(k == 1 ? 0 : rows.size());
    std::vector<INT4>& groupOf = k == 1 ? index[0] : ownGroupOf;
    bool haveGroup = false;
    uint64_t lastKey = 0;
    INT4 lastGroup = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        uint64_t key = 0;
        for (std::size_t c = 0; c < k; ++c)
            key = key * radix[c] + static_cast<uint64_t>(std::max<INT4>(index[c][i], 0));
        if (!numberOfCombination.empty() || !haveGroup || key != lastKey) {
            haveGroup = true;
            lastKey = key;
            if (numberOfCombination.empty()) {
                lastGroup = numbers.numberOf(key);
            } else {
                INT4& number = numberOfCombination[static_cast<std::size_t>(key)];
                if (number < 0)
                    number = static_cast<INT4>(groupKeys.size());
                lastGroup = number;
            }
            if (lastGroup == static_cast<INT4>(groupKeys.size())) {
                if (limit > 0 && groupKeys.size() >= static_cast<std::size_t>(limit)) {
                    groups.tooMany = true;
                    return groups;
                }
                groupKeys.push_back(key);
                std::vector<std::string> parts;
                for (std::size_t c = 0; c < k; ++c) {
                    const auto at = static_cast<std::size_t>(std::max<INT4>(index[c][i], 0));
                    parts.push_back(at < shown[c].size() ? shown[c][at] : std::string());
                }
                groups.values[key] = std::move(parts);
            }
        }
        groupOf[i] = lastGroup;
    }
    std::vector<std::size_t> counts(groupKeys.size(), 0);
    for (const INT4 g : groupOf)
        ++counts[static_cast<std::size_t>(g)];
    std::vector<INT4*> lists(groupKeys.size());
    for (std::size_t g = 0; g < groupKeys.size(); ++g) {
        std::vector<INT4>& list = groups.rows[groupKeys[g]];
        list.resize(counts[g]);
        lists[g] = list.data();
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        *lists[static_cast<std::size_t>(groupOf[i])]++ = rows[i];
    return groups;
}

std::vector<INT4> mRowsOfGroupValues(const std::vector<ColumnValues>& values, INT4 n, bool withMissing) {
    std::vector<INT4> rows;
    if (withMissing) {
        // none is left out
        rows.resize(static_cast<std::size_t>(std::max<INT4>(n, 0)));
        std::iota(rows.begin(), rows.end(), 1);
        return rows;
    }
    rows.reserve(static_cast<std::size_t>(std::max<INT4>(n, 0)));
    for (INT4 r = 1; r <= n; ++r) {
        bool missing = false;
        for (const ColumnValues& v : values) {
            const auto at = static_cast<std::size_t>(r - 1);
            missing = missing || r > v.rows() ||
                      (v.isText() ? mTrimText(v.texts[at]).empty() : v.numbers[at] == kMissingValue);
        }
        if (!missing)
            rows.push_back(r);
    }
    return rows;
}

namespace {

// The groups of one numeric column's rows 1 to n when the values of the rows taken are whole
// numbers over a short range, read where they lie (`held` of them, rows past them missing): as
// mGroupRows groups them, each value's slot in a table of the range counting its rows and then
// pointing into its group's list. False (nothing made) for any other values.
constexpr std::ptrdiff_t kFewGroups = 8;

// What one pass over the m values at `cells` (without the missing ones unless `withMissing`)
// finds: the extremes, how many are taken and how many are no whole number of less than 1E9.
struct ValueScan {
    double low, high;
    INT4 count, notWhole;
};

// The pass without branches: adding and taking away 1.5 * 2^52 rounds a number of less than
// 1E9 to a whole one. Not inlined, so that the extremes stay in registers.
[[gnu::noinline]] ValueScan scanValues(const double* cells, INT4 m, bool withMissing) {
    constexpr double kRound = 0x1.8p52;
    const double inf = std::numeric_limits<double>::infinity();
    double low = inf, high = -inf;
    INT4 count = 0, notWhole = 0;
    for (INT4 i = 0; i < m; ++i) {
        const double value = cells[i];
        const bool skip = !withMissing && value == kMissingValue;
        const bool whole = std::fabs(value) < 1E9 && (value + kRound) - kRound == value;
        notWhole += static_cast<INT4>(!skip && !whole);
        count += static_cast<INT4>(!skip);
        const double forLow = skip ? inf : value, forHigh = skip ? -inf : value;
        low = forLow < low ? forLow : low;
        high = forHigh > high ? forHigh : high;
    }
    return {low, high, count, notWhole};
}

bool groupShortRange(const CmVariable& column, const double* cells, INT4 held, INT4 n, bool withMissing,
                     INT4 limit, RowGroups& groups) {
    const INT4 m = std::min(held, n);
    if (withMissing && m < n)
        return false; // the missing rows past the cells are no whole number
    const auto taken = [withMissing](double value) { return withMissing || value != kMissingValue; };
    const auto [low, high, count, notWhole] = scanValues(cells, m, withMissing);
    if (count == 0 || notWhole > 0 || high - low >= std::max<double>(65536.0, static_cast<double>(count)))
        return false;
    // Up to 255 values are coded a byte a row in one more pass over the values, then counted
    // and listed from the codes, which stay in the cache (255 marks a row left out); more are
    // counted and listed through the table of the range, a pass over the values each.
    std::vector<INT4> rowsOfSlot(static_cast<std::size_t>(high - low) + 1, 0);
    constexpr uint8_t kLeftOut = 255;
    std::vector<uint8_t> codes;
    if (rowsOfSlot.size() < kLeftOut) {
        codes.resize(static_cast<std::size_t>(m));
        for (INT4 i = 0; i < m; ++i) {
            const double value = cells[i];
            const double slot = !withMissing && value == kMissingValue ? kLeftOut : value - low;
            codes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(static_cast<INT4>(slot));
        }
        // four tables of counts, so that rows of one value in a row do not wait on each other
        std::vector<INT4> counts(4 * 256, 0);
        INT4 i = 0;
        for (; i + 4 <= m; i += 4)
            for (INT4 t = 0; t < 4; ++t)
                ++counts[static_cast<std::size_t>(t * 256 + codes[static_cast<std::size_t>(i + t)])];
        for (; i < m; ++i)
            ++counts[codes[static_cast<std::size_t>(i)]];
        for (std::size_t slot = 0; slot < rowsOfSlot.size(); ++slot)
            rowsOfSlot[slot] = counts[slot] + counts[256 + slot] + counts[512 + slot] + counts[768 + slot];
    } else {
        for (INT4 i = 0; i < m; ++i)
            if (taken(cells[i]))
                ++rowsOfSlot[static_cast<std::size_t>(cells[i] - low)];
    }
    // a zero keeps the sign it first turned up with
    const double* firstZero = low <= 0.0 && high >= 0.0 ? std::find(cells, cells + m, 0.0) : cells + m;
    const double zero = firstZero != cells + m ? *firstZero : 0.0;
    // each value's slot points at the next place of its group's list
    std::vector<INT4*> listOfSlot(rowsOfSlot.size(), nullptr);
    // (the lists of a few groups listed one at a time have one place more, written past the end)
    const bool few = !codes.empty() && std::count_if(rowsOfSlot.begin(), rowsOfSlot.end(),
                                                     [](INT4 rows) { return rows > 0; }) <= kFewGroups;
    uint64_t key = 0;
    for (std::size_t slot = 0; slot < rowsOfSlot.size(); ++slot) {
        if (rowsOfSlot[slot] == 0)
            continue;
        if (limit > 0 && key >= static_cast<uint64_t>(limit)) {
            groups.rows.clear();
            groups.values.clear();
            groups.tooMany = true;
            return true;
        }
        const double value = low + static_cast<double>(slot);
        groups.values[key] = {column.mFormatValue(value == 0.0 ? zero : value)};
        std::vector<INT4>& list = groups.rows[key++];
        list.resize(static_cast<std::size_t>(rowsOfSlot[slot]) + (few ? 1 : 0));
        listOfSlot[slot] = list.data();
    }
    if (few) {
        // a few groups listed one at a time, a compare a row without a branch: every row is
        // written at the list's end, which moves on past the rows of the group
        for (std::size_t slot = 0; slot < rowsOfSlot.size(); ++slot) {
            if (listOfSlot[slot] == nullptr)
                continue;
            INT4* at = listOfSlot[slot];
            const auto code = static_cast<uint8_t>(slot);
            for (INT4 i = 0; i < m; ++i) {
                *at = i + 1;
                at += static_cast<std::ptrdiff_t>(codes[static_cast<std::size_t>(i)] == code);
            }
        }
        for (auto& [number, list] : groups.rows)
            list.pop_back();
    } else if (!codes.empty()) {
        for (INT4 i = 0; i < m; ++i)
            if (const uint8_t code = codes[static_cast<std::size_t>(i)]; code != kLeftOut)
                *listOfSlot[code]++ = i + 1;
    } else {
        for (INT4 i = 0; i < m; ++i)
            if (taken(cells[i]))
                *listOfSlot[static_cast<std::size_t>(cells[i] - low)]++ = i + 1;
    }
    return true;
}

} // namespace

RowGroups mGroupColumnRows(const std::vector<CmVariable*>& columns, bool withMissing, INT4 limit) {
    RowGroups groups;
    if (columns.empty())
        return groups;
    if (columns.size() == 1 && columns.front() != nullptr) {
        const CmVariableData& data = columns.front()->cmVarData;
        INT4 held = 0;
        const double* cells =
            data.mIsEmpty() || data.mGeteDataType() == TEXT_DATA ? nullptr : data.mGetColumnCells(1, held);
        if (cells != nullptr &&
            groupShortRange(*columns.front(), cells, held, std::max<INT4>(data.mGetRowCt(), 0), withMissing,
                            limit, groups))
            return groups;
    }
    std::vector<ColumnValues> values;
    for (const CmVariable* c : columns)
        values.push_back(mVariableValues(*c));
    return mGroupRows(columns, values, mRowsOfGroupValues(values, values.front().rows(), withMissing), limit);
}
