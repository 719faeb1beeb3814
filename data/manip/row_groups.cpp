#include "data/manip/row_groups.h"

#include "base/missing_value.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <limits>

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
            // Rows come in runs of one value more often than not: a run costs one look-up.
            std::map<double, INT4> distinct;
            bool first = true;
            double last = 0.0;
            for (const INT4 r : rows) {
                const double value = v.numbers[static_cast<std::size_t>(r - 1)];
                if (!first && value == last)
                    continue;
                first = false;
                last = value;
                distinct.emplace(value, 0);
                if (limit > 0 && distinct.size() > static_cast<std::size_t>(limit)) {
                    groups.tooMany = true;
                    return groups;
                }
            }
            INT4 next = 0;
            for (auto& [value, i] : distinct) {
                i = next++;
                shown[c].push_back(value == kMissingValue ? std::string("*")
                                                          : columns[c]->mFormatValue(value));
            }
            radix[c] = static_cast<uint64_t>(std::max<INT4>(next, 1));
            first = true;
            INT4 lastIndex = 0;
            for (const INT4 r : rows) {
                const double value = v.numbers[static_cast<std::size_t>(r - 1)];
                if (first || value != last) {
                    first = false;
                    last = value;
                    lastIndex = distinct.find(value)->second;
                }
                index[c].push_back(lastIndex);
            }
        }
        if (combinations > std::numeric_limits<uint64_t>::max() / radix[c]) {
            groups.tooMany = true;
            return groups;
        }
        combinations *= radix[c];
    }
    bool haveGroup = false;
    uint64_t lastKey = 0;
    std::vector<INT4>* lastRows = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        uint64_t key = 0;
        for (std::size_t c = 0; c < k; ++c)
            key = key * radix[c] + static_cast<uint64_t>(std::max<INT4>(index[c][i], 0));
        if (haveGroup && key == lastKey) {
            lastRows->push_back(rows[i]);
            continue;
        }
        auto [at, added] = groups.rows.try_emplace(key);
        haveGroup = true;
        lastKey = key;
        lastRows = &at->second;
        if (added) {
            if (limit > 0 && groups.rows.size() > static_cast<std::size_t>(limit)) {
                groups.tooMany = true;
                return groups;
            }
            std::vector<std::string> parts;
            for (std::size_t c = 0; c < k; ++c) {
                const auto at = static_cast<std::size_t>(std::max<INT4>(index[c][i], 0));
                parts.push_back(at < shown[c].size() ? shown[c][at] : std::string());
            }
            groups.values[key] = std::move(parts);
        }
        at->second.push_back(rows[i]);
    }
    return groups;
}

std::vector<INT4> mRowsOfGroupValues(const std::vector<ColumnValues>& values, INT4 n, bool withMissing) {
    std::vector<INT4> rows;
    rows.reserve(static_cast<std::size_t>(std::max<INT4>(n, 0)));
    for (INT4 r = 1; r <= n; ++r) {
        bool missing = false;
        for (const ColumnValues& v : values) {
            const auto at = static_cast<std::size_t>(r - 1);
            missing = missing || r > v.rows() ||
                      (v.isText() ? mTrimText(v.texts[at]).empty() : v.numbers[at] == kMissingValue);
        }
        if (withMissing || !missing)
            rows.push_back(r);
    }
    return rows;
}
