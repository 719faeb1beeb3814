#include "columns/levels.h"

#include "base/ordered_bits.h"

#include "base/cmstring.h"
#include "columns/engine_utilities.h"
#include "columns/utility_module.h"
#include "messages/message_ids.h"
#include "numeric/ordered_key_sort.h"
#include "numeric/sorting.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/text_compare.h"
#include "services/user_break.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/row_mask.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr INT4 kCellLimitForGroups = 2147000000;

void internalError(const char* label) {
    mPutInternalError(kUtilityModule, label);
}

INT4 cellsPerRow(INT4 width) {
    return width > 0 ? (width - 1) / 8 + 1 : 1;
}

// The text of row `row` of a text block: `width` characters at its first cell.
std::string_view textAt(const CellStore& store, INT4 offset, INT4 width, INT4 row) {
    return {store.text(offset + (row - 1) * cellsPerRow(width) + 1), static_cast<size_t>(width)};
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

INT4 compare(std::string_view a, std::string_view b) {
    return mCompareTexts(a.data(), static_cast<INT4>(a.size()), b.data(), static_cast<INT4>(b.size()));
}

std::string_view trimmed(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

double closenessTolerance(const CellStore& store, INT4 offset, INT4 rows) {
    double lo = 0.0, hi = 0.0;
    if (rows > 0)
        mMinMaxIgnoringMissing(reinterpret_cast<const double*>(store.at(offset + 1)), rows, lo, hi);
    return 1e-12 * 0.01 * std::fmax(-lo, hi);
}

bool sameNumber(double level, double v, double tol) {
    return std::fabs(v - level) <= std::fabs(level) * 1e-12 + tol;
}

// The column and the rows taken, by position (0-based) in the order given.
struct Source {
    INT4 offset = 0;
    INT4 column = 0;
    INT4 columnRows = 0;
    INT4 width = 0;
    double tol = 0.0;
    std::vector<INT4> rows;
    std::vector<INT4> positions; // the caller's position (0-based) of each row taken
};

// known, when given, holds the column's extremes (its numbers are then not read for them).
Source makeSource(const CellStore& store, INT4 offset, INT4 rows, INT4 column, INT4 listFlag,
                  const INT4* list, const double* known = nullptr) {
    Source s;
    s.offset = offset;
    s.column = column;
    s.columnRows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    s.width = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
    if (s.width == 0)
        s.tol = known != nullptr ? 1e-12 * 0.01 * std::fmax(-known[0], known[1])
                                 : closenessTolerance(store, offset, s.columnRows);
    const INT4 n = std::max<INT4>(rows, 0);
    s.rows.reserve(static_cast<size_t>(n));
    s.positions.reserve(static_cast<size_t>(n));
    mBreakPoint(n);
    for (INT4 i = 1; i <= n; ++i) {
        const INT4 row = listFlag == 1 ? list[i - 1] : i;
        if (row >= 1 && row <= s.columnRows) {
            s.rows.push_back(row);
            s.positions.push_back(i - 1);
        }
    }
    return s;
}

// The levels found: the table values and, for every position taken, its level (1-based; 0 for
// a value left out).
struct LevelSet {
    std::vector<double> levels;
    std::vector<INT4> levelOf;
};

// Groups of equal values (closeness for numbers, case-sensitive equality for texts) in sorted
// order; each group is the list of positions, ascending. Positions whose value is left out
// (missing number, blank text) form the group `leftOut`.
struct Groups {
    std::vector<std::vector<INT4>> sorted;
    std::vector<INT4> leftOut;
};

// The groups of the numbers at the positions `taken` (ascending) when they hold few distinct
// numbers (a column of group codes or subscripts): each distinct number once in a small table of
// its ordered bits and the number at the first position holding it; the table sorted; its
// numbers joined into groups as the sorted positions would join them, and the positions dealt
// into their groups in ascending order. In the sorted positions every number's positions stand
// together, the first of them first, and whether a position joins the group before it depends on
// its number and the group's first number alone, so the groups are those of sorting every
// position. False, with g untouched, for more distinct numbers than the table takes or a value
// that is not a number.
bool groupFewDistinctNumbers(const CellStore& store, const Source& s, const std::vector<INT4>& taken,
                             Groups& g) {
    constexpr std::size_t kSlots = 1024, kMostDistinct = 255, kNone = 0xff;
    struct Entry {
        uint64_t bits;
        double value; // the number at the first position holding it
        INT4 group;
    };
    std::vector<Entry> entries;
    entries.reserve(kMostDistinct);
    std::array<uint8_t, kSlots> slots;
    slots.fill(static_cast<uint8_t>(kNone));
    std::vector<uint8_t> entryOf(taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const double v = store.real(s.offset + s.rows[static_cast<size_t>(taken[i])]);
        if (std::isnan(v))
            return false;
        const uint64_t bits = mOrderedBits(v);
        std::size_t slot = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 54);
        while (slots[slot] != kNone && entries[slots[slot]].bits != bits)
            slot = (slot + 1) % kSlots;
        if (slots[slot] == kNone) {
            if (entries.size() == kMostDistinct)
                return false;
            slots[slot] = static_cast<uint8_t>(entries.size());
            entries.push_back(Entry{bits, v, 0});
        }
        entryOf[i] = slots[slot];
    }
    mBreakPoint(static_cast<int64_t>(taken.size()) * 2);
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].bits < entries[b].bits; });
    std::vector<std::size_t> sizes;
    double groupFirst = 0.0;
    for (std::size_t e : order) {
        if (sizes.empty() || !sameNumber(groupFirst, entries[e].value, s.tol)) {
            groupFirst = entries[e].value;
            sizes.push_back(0);
        }
        entries[e].group = static_cast<INT4>(sizes.size() - 1);
    }
    for (std::size_t i = 0; i < taken.size(); ++i)
        ++sizes[static_cast<std::size_t>(entries[entryOf[i]].group)];
    g.sorted.resize(sizes.size());
    for (std::size_t k = 0; k < sizes.size(); ++k)
        g.sorted[k].reserve(sizes[k]);
    for (std::size_t i = 0; i < taken.size(); ++i)
        g.sorted[static_cast<std::size_t>(entries[entryOf[i]].group)].push_back(taken[i]);
    return true;
}

Groups groupValues(const CellStore& store, const Source& s) {
    Groups g;
    std::vector<INT4> taken;
    taken.reserve(s.rows.size());
    for (INT4 p = 0; p < static_cast<INT4>(s.rows.size()); ++p) {
        const INT4 row = s.rows[static_cast<size_t>(p)];
        const bool out = s.width > 0 ? isBlank(textAt(store, s.offset, s.width, row))
                                     : store.real(s.offset + row) == kMissingValue;
        (out ? g.leftOut : taken).push_back(p);
    }
    mBreakPoint(static_cast<int64_t>(s.rows.size()));
    // a break point in each comparison: the sorts are the long part of a large column's levels
    if (s.width > 0) {
        std::stable_sort(taken.begin(), taken.end(), [&](INT4 a, INT4 b) {
            mBreakPoint(4);
            return compare(textAt(store, s.offset, s.width, s.rows[a]),
                           textAt(store, s.offset, s.width, s.rows[b])) < 0;
        });
    } else if (groupFewDistinctNumbers(store, s, taken, g)) {
        return g;
    } else {
        // The positions sorted in place as keys of their values' ordered bits and their place
        // (the position, so that equal values keep their order, as the stable sort keeps them);
        // a value that is not a number is not ordered by <, and takes the stable sort.
        const std::size_t n = taken.size();
        std::vector<OrderedKey> keys(n);
        bool ordered = true;
        for (std::size_t i = 0; i < n; ++i) {
            const double v = store.real(s.offset + s.rows[static_cast<size_t>(taken[i])]);
            ordered = ordered && !std::isnan(v);
            keys[i] = OrderedKey::of(mOrderedBits(v), taken[i]);
        }
        if (ordered) {
            mBreakPoint(static_cast<int64_t>(n) * 4);
            mSortOrderedKeys(keys.data(), n);
            for (std::size_t i = 0; i < n; ++i)
                taken[i] = keys[i].place;
        } else {
            std::stable_sort(taken.begin(), taken.end(), [&](INT4 a, INT4 b) {
                mBreakPoint();
                return store.real(s.offset + s.rows[a]) < store.real(s.offset + s.rows[b]);
            });
        }
    }
    mBreakPoint(static_cast<int64_t>(taken.size()));
    for (size_t i = 0; i < taken.size(); ++i) {
        const INT4 p = taken[i];
        bool joins = false;
        if (!g.sorted.empty()) {
            const INT4 first = g.sorted.back().front();
            if (s.width > 0)
                joins = compare(textAt(store, s.offset, s.width, s.rows[first]),
                                textAt(store, s.offset, s.width, s.rows[p])) == 0;
            else
                joins =
                    sameNumber(store.real(s.offset + s.rows[first]), store.real(s.offset + s.rows[p]), s.tol);
        }
        if (joins)
            g.sorted.back().push_back(p);
        else
            g.sorted.push_back({p});
    }
    for (std::vector<INT4>& group : g.sorted) {
        mBreakPoint(static_cast<int64_t>(group.size()) * 4);
        if (!std::is_sorted(group.begin(), group.end()))
            std::sort(group.begin(), group.end());
    }
    return g;
}

// The table value of a group: the number of its first position, or its first row for text.
double levelValue(const CellStore& store, const Source& s, const std::vector<INT4>& group) {
    const INT4 row = s.rows[static_cast<size_t>(group.front())];
    return s.width > 0 ? static_cast<double>(row) : store.real(s.offset + row);
}

LevelSet levelsFromGroups(const CellStore& store, const Source& s,
                          const std::vector<std::vector<INT4>>& groups) {
    LevelSet set;
    set.levelOf.assign(s.rows.size(), 0);
    for (size_t i = 0; i < groups.size(); ++i) {
        set.levels.push_back(levelValue(store, s, groups[i]));
        for (INT4 p : groups[i])
            set.levelOf[static_cast<size_t>(p)] = static_cast<INT4>(i + 1);
    }
    return set;
}

LevelSet sortedLevels(const CellStore& store, const Source& s, bool keepLeftOut) {
    Groups g = groupValues(store, s);
    if (keepLeftOut && !g.leftOut.empty()) {
        // The missing value after every number; a blank text before every text.
        if (s.width > 0)
            g.sorted.insert(g.sorted.begin(), g.leftOut);
        else
            g.sorted.push_back(g.leftOut);
    }
    return levelsFromGroups(store, s, g.sorted);
}

LevelSet firstOrderLevels(const CellStore& store, const Source& s) {
    Groups g = groupValues(store, s);
    if (!g.leftOut.empty())
        g.sorted.push_back(g.leftOut);
    std::stable_sort(
        g.sorted.begin(), g.sorted.end(),
        [](const std::vector<INT4>& a, const std::vector<INT4>& b) { return a.front() < b.front(); });
    if (s.width > 0) {
        const CmVariable* variable = currentWorksheetColumn(s.column);
        if (variable != nullptr && variable->cmVarData.mGetValueOrder() == ORDER_USER) {
            std::vector<double> rank(g.sorted.size());
            for (size_t i = 0; i < g.sorted.size(); ++i) {
                const std::string_view text = trimmed(
                    textAt(store, s.offset, s.width, s.rows[static_cast<size_t>(g.sorted[i].front())]));
                rank[i] = variable->cmVarData.mGetTextRank(CmString(std::string(text)));
            }
            std::vector<size_t> order(g.sorted.size());
            std::iota(order.begin(), order.end(), size_t{0});
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return rank[a] < rank[b]; });
            std::vector<std::vector<INT4>> byRank;
            byRank.reserve(order.size());
            for (size_t i : order)
                byRank.push_back(std::move(g.sorted[i]));
            g.sorted = std::move(byRank);
        }
    }
    return levelsFromGroups(store, s, g.sorted);
}

// Writes the levels table into a work area taken for the rows and shortened to its size.
void writeTable(CellStore& store, const Source& s, const LevelSet& set, INT4 codeFlag, INT4 multiplier,
                INT4* codes, INT4& k, INT4& L) {
    k = 0;
    L = 0;
    const INT4 n = static_cast<INT4>(s.rows.size());
    const INT4 room = n + 5;
    INT4 area = 0;
    mAllocWorkArea(room, WORK_REAL, area);
    if (mGetErrorCount() > 0 || area <= 0)
        return;
    k = static_cast<INT4>(set.levels.size());
    L = area + 1;
    store.setReal(L - 1, k);
    for (INT4 i = 0; i < k; ++i)
        store.setReal(L + i, set.levels[static_cast<size_t>(i)]);
    store.setReal(L + k, s.width);
    store.setReal(L + k + 1, s.tol);
    store.setReal(L + k + 2, s.offset);
    store.setReal(L + k + 3, s.columnRows);
    store.setReal(L + k + 4, 0.0);
    mShrinkWorkArea(n - k, WORK_REAL, room, area);
    if (codeFlag == 1 && codes != nullptr)
        for (INT4 p = 0; p < n; ++p)
            codes[s.positions[static_cast<size_t>(p)]] +=
                (set.levelOf[static_cast<size_t>(p)] - 1) * multiplier;
}

struct Table {
    INT4 k = 0, width = 0, offset = 0, rows = 0;
    double tol = 0.0;
};

Table readTable(const CellStore& store, INT4 L) {
    Table t;
    t.k = static_cast<INT4>(store.real(L - 1));
    t.width = static_cast<INT4>(store.real(L + t.k));
    t.tol = store.real(L + t.k + 1);
    t.offset = static_cast<INT4>(store.real(L + t.k + 2));
    t.rows = static_cast<INT4>(store.real(L + t.k + 3));
    return t;
}

INT4 findNumber(const CellStore& store, INT4 L, const Table& t, double v) {
    for (INT4 i = 0; i < t.k; ++i)
        if (sameNumber(store.real(L + i), v, t.tol))
            return i + 1;
    return -1;
}

} // namespace

void mGetLevels(const INT4& offset, const INT4& rows, const INT4& column, const INT4& listFlag,
                const INT4* list, const INT4& codeFlag, const INT4& multiplier, INT4* codes, INT4& k, INT4& L,
                CellStore& store) {
    const CmVariable* variable = currentWorksheetColumn(column);
    const bool text = mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0;
    if (text && variable != nullptr && variable->cmVarData.mGetValueOrder() != ORDER_ALPHABETICAL)
        mLevelsInFirstOrder(offset, rows, column, listFlag, list, codeFlag, multiplier, codes, k, L, store);
    else
        mSortedLevels(offset, rows, column, listFlag, list, codeFlag, multiplier, codes, k, L, store);
}

void mGetLevelsOfExtremes(const INT4& offset, const INT4& rows, const INT4& column, const INT4& listFlag,
                          const INT4* list, const INT4& codeFlag, const INT4& multiplier, INT4* codes,
                          INT4& k, INT4& L, double lo, double hi, CellStore& store) {
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0) {
        mGetLevels(offset, rows, column, listFlag, list, codeFlag, multiplier, codes, k, L, store);
        return;
    }
    const double extremes[2] = {lo, hi};
    const Source s = makeSource(store, offset, rows, column, listFlag, list, extremes);
    writeTable(store, s, sortedLevels(store, s, true), codeFlag, multiplier, codes, k, L);
}

std::vector<INT4> mIndexesInValueOrder(INT4 column, const std::vector<INT4>& firstRows, CellStore& store) {
    std::vector<INT4> order(firstRows.size());
    std::iota(order.begin(), order.end(), 0);
    const CmVariable* variable = currentWorksheetColumn(column);
    const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
    if (variable == nullptr || width <= 0 || variable->cmVarData.mGetValueOrder() == ORDER_ALPHABETICAL)
        return order;
    const auto byFirstRow = [&firstRows](INT4 a, INT4 b) {
        return firstRows[static_cast<size_t>(a)] < firstRows[static_cast<size_t>(b)];
    };
    std::stable_sort(order.begin(), order.end(), byFirstRow);
    if (variable->cmVarData.mGetValueOrder() == ORDER_USER) {
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        std::vector<double> rank(firstRows.size());
        for (size_t i = 0; i < firstRows.size(); ++i)
            rank[i] = variable->cmVarData.mGetTextRank(
                CmString(std::string(trimmed(textAt(store, offset, width, firstRows[i])))));
        std::stable_sort(order.begin(), order.end(), [&rank](INT4 a, INT4 b) {
            return rank[static_cast<size_t>(a)] < rank[static_cast<size_t>(b)];
        });
    }
    return order;
}

void mSortedLevels(const INT4& offset, const INT4& rows, const INT4& column, const INT4& listFlag,
                   const INT4* list, const INT4& codeFlag, const INT4& multiplier, INT4* codes, INT4& k,
                   INT4& L, CellStore& store) {
    const Source s = makeSource(store, offset, rows, column, listFlag, list);
    writeTable(store, s, sortedLevels(store, s, true), codeFlag, multiplier, codes, k, L);
}

void mLevelsInFirstOrder(const INT4& offset, const INT4& rows, const INT4& column, const INT4& listFlag,
                         const INT4* list, const INT4& codeFlag, const INT4& multiplier, INT4* codes, INT4& k,
                         INT4& L, CellStore& store) {
    const Source s = makeSource(store, offset, rows, column, listFlag, list);
    writeTable(store, s, firstOrderLevels(store, s), codeFlag, multiplier, codes, k, L);
}

void mFindDistinctValuesMasked(const INT4& offset, const INT4& rows, const INT4& column, const INT4& maskFlag,
                               INT4& k, INT4& L, CellStore& store) {
    std::vector<INT4> list;
    for (INT4 r = 1; r <= rows; ++r)
        if (maskFlag == 0 || mIsRowInMask(r) == 1)
            list.push_back(r);
    const Source s = makeSource(store, offset, static_cast<INT4>(list.size()), column, 1, list.data());
    writeTable(store, s, sortedLevels(store, s, false), 0, 0, nullptr, k, L);
}

void mSortedLevelsMasked(const INT4& column, const INT4& maskFlag, INT4& k, INT4& L, CellStore& store) {
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    mFindDistinctValuesMasked(offset, rows, column, maskFlag, k, L, store);
}

void mLevelOfRow(const INT4& offset, const INT4& row, INT4& level, const INT4& L, CellStore& store) {
    level = -1;
    const Table t = readTable(store, L);
    if (offset != t.offset)
        internalError("235500");
    if (row < 1 || row > t.rows) {
        internalError("235600");
        return;
    }
    if (t.k < 0 || t.k > t.rows) {
        internalError("235700");
        return;
    }
    if (t.width > 0) {
        const std::string_view text = textAt(store, offset, t.width, row);
        if (isBlank(text)) {
            level = 0;
            return;
        }
        for (INT4 i = 0; i < t.k; ++i)
            if (compare(textAt(store, offset, t.width, static_cast<INT4>(store.real(L + i))), text) == 0) {
                level = i + 1;
                return;
            }
    } else {
        const double v = store.real(offset + row);
        if (v == kMissingValue) {
            level = 0;
            return;
        }
        level = findNumber(store, L, t, v);
        if (level > 0)
            return;
    }
    level = -1;
    internalError("241400");
}

std::vector<INT4> mLevelsOfRows(const INT4& offset, const INT4& rows, const INT4& L, CellStore& store) {
    std::vector<INT4> levels(static_cast<std::size_t>(std::max<INT4>(rows, 0)), -1);
    const Table t = readTable(store, L);
    const bool numeric = t.width == 0 && offset == t.offset && rows <= t.rows && t.k >= 0 && t.k <= t.rows;
    std::vector<std::pair<double, INT4>> sorted;
    if (numeric) {
        for (INT4 i = 0; i < t.k; ++i)
            sorted.emplace_back(store.real(L + i), i + 1);
        std::sort(sorted.begin(), sorted.end());
    }
    for (INT4 row = 1; row <= rows; ++row) {
        INT4& level = levels[static_cast<std::size_t>(row - 1)];
        if (numeric) {
            const double v = store.real(offset + row);
            if (v == kMissingValue) {
                level = 0;
                continue;
            }
            // Every level sameNumber takes lies within (1e-12 |v| + tol) / (1 - 1e-12) of v; twice
            // that also holds what rounding may admit. The first level in the table's order wins.
            const double reach = 2.0 * (1e-12 * std::fabs(v) + t.tol);
            INT4 first = 0;
            for (auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(v - reach, INT4{0}));
                 it != sorted.end() && it->first <= v + reach; ++it)
                if ((first == 0 || it->second < first) && sameNumber(it->first, v, t.tol))
                    first = it->second;
            if (first > 0) {
                level = first;
                continue;
            }
        }
        mLevelOfRow(offset, row, level, L, store);
    }
    return levels;
}

void mLevelOfVariableRow(const INT4& column, const INT4& row, INT4& level, const INT4& L, CellStore& store) {
    if (column < 1 || column > kMaxColumns) {
        internalError("113400");
        level = -1;
        return;
    }
    mLevelOfRow(mGetVarOffsetByRef(COLUMN_VARIABLE, column), row, level, L, store);
}

double mNumericLevel(const INT4& i, const INT4& L, CellStore& store) {
    const Table t = readTable(store, L);
    if (t.width != 0) {
        internalError("427000");
        return kMissingValue;
    }
    if (i < 1 || i > t.k) {
        internalError("427100");
        return kMissingValue;
    }
    return store.real(L + i - 1);
}

void mFindLevel(const INT4& exact, const char* text, const INT4& length, INT4& level, const INT4& L,
                CellStore& store) {
    const Table t = readTable(store, L);
    if (t.width > 120) {
        internalError("249400");
        level = -1;
        return;
    }
    if (length < 1 || text[0] == ' ') {
        level = 0;
        return;
    }
    const std::string_view wanted(text, static_cast<size_t>(length));
    for (INT4 i = 0; i < t.k; ++i) {
        const INT4 code =
            compare(textAt(store, t.offset, t.width, static_cast<INT4>(store.real(L + i))), wanted);
        if (code == 0 || (exact != 1 && std::abs(code) == 1)) {
            level = i + 1;
            return;
        }
    }
    level = -1;
}

void mFindLevel(const INT4&, const double& value, INT4& level, const INT4& L, CellStore& store) {
    if (value == kMissingValue) {
        level = 0;
        return;
    }
    level = findNumber(store, L, readTable(store, L), value);
}

void mCompareTextWithBlank(const INT4& offset, const INT4& row, const INT4& width, INT4& result,
                           CellStore& store) {
    result = 0;
    if (cellsPerRow(width) > 10) {
        internalError("258700");
        return;
    }
    for (const char c : textAt(store, offset, width, row))
        if (c != ' ') {
            result = static_cast<unsigned char>(c) > static_cast<unsigned char>(' ') ? 1 : -1;
            return;
        }
}

void mSearchTextLevel(const INT4& textRow, const INT4& L, INT4& found, INT4& position, CellStore& store) {
    const Table t = readTable(store, L);
    const std::string_view text = textAt(store, t.offset, t.width, textRow);
    INT4 lo = 0, hi = t.k;
    found = 0;
    while (lo < hi) {
        const INT4 mid = lo + (hi - lo) / 2;
        const INT4 code =
            compare(textAt(store, t.offset, t.width, static_cast<INT4>(store.real(L + mid))), text);
        if (code == 0) {
            found = 1;
            position = mid + 1;
            return;
        }
        if (code < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    position = lo + 1; // where the text would be inserted
}

namespace {

// Merges the neighbouring runs of `run` items of from[begin, end) into `to`: an item of the
// right run goes first only when rightFirst(left item, right item) holds. The choice is made
// without a branch, which random keys would mispredict half the time.
template <typename T, typename RightFirst>
void mergeRuns(const T* from, T* to, INT4 begin, INT4 end, INT4 run, RightFirst& rightFirst) {
    for (INT4 start = begin; start < end; start += 2 * run) {
        const INT4 mid = std::min(start + run, end), stop = std::min(start + 2 * run, end);
        const T* a = from + start;
        const T* b = from + mid;
        const T* const aEnd = b;
        const T* const bEnd = from + stop;
        T* out = to + start;
        while (a != aEnd && b != bEnd) {
            const bool right = rightFirst(*a, *b);
            *out++ = *(right ? b : a);
            b += right;
            a += !right;
        }
        out = std::copy(a, aEnd, out);
        std::copy(b, bEnd, out);
        mBreakPoint(stop - start);
    }
}

// Stable bottom-up merge sort: runs of 1, 2, 4, ... are merged in turn. The merges of runs
// shorter than a block never cross a block's edge, so they are done block by block while the
// block sits in the cache; the order is the same as merging level by level over all items.
template <typename T, typename RightFirst> void mergeBottomUp(T* items, INT4 n, RightFirst rightFirst) {
    constexpr INT4 kBlockLevels = 12; // even: the block levels end in `items`
    constexpr INT4 kBlock = 1 << kBlockLevels;
    // Scratch left uninitialised: every merge writes each item it covers before it is read.
    const std::unique_ptr<T[]> scratch(new T[static_cast<size_t>(n)]);
    T* to = scratch.get();
    for (INT4 begin = 0; begin < n; begin += kBlock) {
        const INT4 end = std::min(begin + kBlock, n);
        for (INT4 level = 0; level < kBlockLevels; ++level) {
            const bool even = level % 2 == 0;
            mergeRuns(even ? items : to, even ? to : items, begin, end, 1 << level, rightFirst);
        }
    }
    T* from = items;
    for (INT4 run = kBlock; run < n; run *= 2) {
        mergeRuns(from, to, 0, n, run, rightFirst);
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + n, items);
}

// Allocates the sort's large blocks, throwing std::bad_alloc when memory runs out. Plain small
// pages: asking for huge pages makes the kernel compact memory to find each one when most of it
// holds cached files, and faulting the buffers in then costs three to eight times as much.
template <typename T> struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <typename U> LargeBlockAllocator(const LargeBlockAllocator<U>&) {}
    T* allocate(size_t n) {
        void* p = std::malloc(std::max<size_t>(n, 1) * sizeof(T));
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { std::free(p); }
    template <typename U> bool operator==(const LargeBlockAllocator<U>&) const { return true; }
};

// A row with its numeric key and the bound that a later key must pass to go before it (the
// key less or plus its closeness band), moved together so that the merge reads them in
// sequence and compares without recomputing the band.
struct KeyedRow {
    double key;
    double bound;
    INT4 row;
};

// One key of a numeric sort: its value, its row and its place in the index before the sort.
struct PlacedKey {
    double key;
    INT4 row;
    INT4 place;
};

// The order the band merge gives to a group of keys that lie within each other's bands: the
// merges of the bottom-up merge sort that involve the group, taken in the same sequence. At run
// length r, the group's keys from the runs at places [2k r, (2k+1) r) and [(2k+1) r, (2k+2) r)
// are merged; keys of other groups never come between them.
template <typename RightFirst>
void orderGroupLikeTheMerge(std::vector<PlacedKey>& group, INT4 n, RightFirst rightFirst) {
    std::stable_sort(group.begin(), group.end(),
                     [](const PlacedKey& a, const PlacedKey& b) { return a.place < b.place; });
    std::vector<PlacedKey> merged;
    merged.reserve(group.size());
    for (INT4 run = 1; run < n; run *= 2) {
        merged.clear();
        for (size_t i = 0; i < group.size();) {
            const INT4 pair = group[i].place / run / 2;
            size_t mid = i;
            while (mid < group.size() && group[mid].place / run == 2 * pair)
                ++mid;
            size_t end = mid;
            while (end < group.size() && group[end].place / run / 2 == pair)
                ++end;
            size_t x = i, y = mid;
            while (x < mid && y < end)
                merged.push_back(rightFirst(group[x], group[y]) ? group[y++] : group[x++]);
            merged.insert(merged.end(), group.begin() + static_cast<std::ptrdiff_t>(x),
                          group.begin() + static_cast<std::ptrdiff_t>(mid));
            merged.insert(merged.end(), group.begin() + static_cast<std::ptrdiff_t>(y),
                          group.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
        group.swap(merged);
    }
}

// The last place of the run of keys from place `first` on in which no key passes the bound of
// the next one, and whether the run's keys are all equal.
template <typename At, typename RightFirst>
INT4 nearTieRunEnd(INT4 n, INT4 first, At at, RightFirst rightFirst, bool& allEqual) {
    INT4 last = first;
    allEqual = true;
    PlacedKey previous = at(first);
    while (last + 1 < n) {
        const PlacedKey after = at(last + 1);
        if (previous.key != after.key && rightFirst(after, previous))
            break; // `previous` passes the bound of `after`: a separating gap
        allEqual = allEqual && previous.key == after.key;
        previous = after;
        ++last;
    }
    return last;
}

// Puts the runs of keys not separated by a gap, and not all equal, in the order the band merge
// gives them: `at(i)` is the key at place i of the exact order, `setPlace(i, p)` gives place i of
// that order the key from place p of the index before the sort.
template <typename At, typename SetPlace, typename RightFirst>
void orderNearTies(INT4 n, At at, SetPlace setPlace, RightFirst rightFirst) {
    std::vector<PlacedKey> group;
    for (INT4 first = 0; first < n;) {
        bool allEqual = true;
        const INT4 last = nearTieRunEnd(n, first, at, rightFirst, allEqual);
        mBreakPoint(last - first + 1);
        if (!allEqual) {
            group.clear();
            for (INT4 i = first; i <= last; ++i)
                group.push_back(at(i));
            orderGroupLikeTheMerge(group, n, rightFirst);
            for (INT4 i = first; i <= last; ++i)
                setPlace(i, group[static_cast<size_t>(i - first)].place);
        }
        first = last + 1;
    }
}

// From this many rows, a first sort (rows 1..n in order) goes through the sort of 8-byte keys
// beside the index: faster than the sort of 12-byte keys, and 4 bytes a row less.
constexpr INT4 kStableRadixRows = 4096;

// The band merge through the exact order: keys are sorted stably by their exact order, which
// the band merge agrees with wherever a key passes the bound of the next one (the bound moves
// monotonically with the key, so such a gap separates every key before it from every key after
// it). Runs of keys not separated so, and not all equal, are then put in order the band merge
// gives them. A first sort of many rows takes 8 n bytes beside the index (the keys, sorted in
// place with the index); any other sort is an in-place sort of 12-byte keys (ordered bits and
// place), 12 n bytes beside the index.
template <typename RightFirst>
void sortThroughExactOrder(const double* keys, INT4* index, INT4 n, bool descending, RightFirst rightFirst) {
    const uint64_t flip = descending ? ~uint64_t{0} : 0;
    bool identity = true; // index 1..n, as for the first key of a sort: place p is row p + 1
    for (INT4 i = 0; i < n && identity; ++i)
        identity = index[i] == i + 1;
    if (identity && n >= kStableRadixRows) {
        // The index itself carries the rows through the sort.
        const auto size = static_cast<size_t>(n);
        const std::unique_ptr<uint64_t[], void (*)(void*)> bits(
            LargeBlockAllocator<uint64_t>().allocate(size), [](void* p) { std::free(p); });
        uint64_t* sorted = bits.get();
        for (INT4 i = 0; i < n; ++i)
            sorted[i] = mOrderedBits(keys[i + 1]) ^ flip;
        mBreakPoint(n);
        mSortKeyBitsInPlace(sorted, index, size);
        // a place that a near tie moves takes its new row's key with it, so that the keys stay
        // those of the rows in order
        orderNearTies(
            n,
            [&](INT4 i) {
                return PlacedKey{mFromOrderedBits(sorted[static_cast<size_t>(i)] ^ flip), 0, index[i] - 1};
            },
            [&](INT4 i, INT4 place) {
                index[i] = place + 1;
                sorted[static_cast<size_t>(i)] = mOrderedBits(keys[place + 1]) ^ flip;
            },
            rightFirst);
        return;
    }
    LargeBlockAllocator<OrderedKey> allocator;
    const std::unique_ptr<OrderedKey[], void (*)(OrderedKey*)> sorted(
        allocator.allocate(static_cast<size_t>(n)), [](OrderedKey* p) { std::free(p); });
    OrderedKey* order = sorted.get();
    for (INT4 i = 0; i < n; ++i)
        order[i] = OrderedKey::of(mOrderedBits(keys[index[i]]) ^ flip, i);
    mBreakPoint(n);
    mSortOrderedKeys(order, static_cast<size_t>(n));
    // the key of a place in the sorted order, as the band merge compares it
    orderNearTies(
        n,
        [&](INT4 i) {
            return PlacedKey{mFromOrderedBits(order[i].bits() ^ flip), 0, order[i].place};
        },
        [order](INT4 i, INT4 place) { order[i].place = place; }, rightFirst);
    // places to rows: every row is read from the index before the index is written
    if (identity) {
        for (INT4 i = 0; i < n; ++i)
            index[i] = order[i].place + 1;
        return;
    }
    for (INT4 i = 0; i < n; ++i)
        order[i].place = index[order[i].place];
    for (INT4 i = 0; i < n; ++i)
        index[i] = order[i].place;
}

// The closeness tolerance of a numeric sort, from the range of keyAt(0..n-1) with missing values
// left out, and whether a key is not a number.
struct KeySpread {
    double tol;
    bool anyNaN;
};

template <typename KeyAt> KeySpread spreadOfKeys(INT4 n, KeyAt keyAt) {
    double lo = 0.0, hi = 0.0;
    bool seeded = false, anyNaN = false;
    for (INT4 i = 0; i < n; ++i) {
        const double v = keyAt(i);
        if (std::isnan(v)) {
            anyNaN = true;
            continue;
        }
        if (v == kMissingValue)
            continue;
        lo = seeded && lo < v ? lo : v;
        hi = seeded && hi > v ? hi : v;
        seeded = true;
    }
    return {1e-12 * 0.01 * std::fmax(-lo, hi), anyNaN};
}

// A later key goes before an earlier key x only when it lies beyond x's bound: x less (or,
// descending, plus) tol + 1e-12 |x|; closer keys keep their order.
double boundOfKey(double x, double tol, INT4 descending) {
    const double band = tol + std::fabs(x) * 1e-12;
    return descending == 1 ? x + band : x - band;
}

// The numeric part of mSortRowIndex over keys[row].
void sortNumericRows(const double* keys, INT4 n, INT4* index, INT4 descending) {
    const KeySpread spread = spreadOfKeys(n, [&](INT4 i) { return keys[index[i]]; });
    auto boundOf = [tol = spread.tol, descending](double x) { return boundOfKey(x, tol, descending); };
    if (!spread.anyNaN) {
        if (descending == 1)
            sortThroughExactOrder(keys, index, n, true, [&](const PlacedKey& l, const PlacedKey& r) {
                return r.key > boundOf(l.key);
            });
        else
            sortThroughExactOrder(keys, index, n, false, [&](const PlacedKey& l, const PlacedKey& r) {
                return r.key < boundOf(l.key);
            });
        return;
    }
    const std::unique_ptr<KeyedRow[]> rows(new KeyedRow[static_cast<size_t>(n)]);
    for (INT4 i = 0; i < n; ++i) {
        const double v = keys[index[i]];
        rows[static_cast<size_t>(i)] = {v, boundOf(v), index[i]};
    }
    if (descending == 1)
        mergeBottomUp(rows.get(), n, [](const KeyedRow& l, const KeyedRow& r) { return r.key > l.bound; });
    else
        mergeBottomUp(rows.get(), n, [](const KeyedRow& l, const KeyedRow& r) { return r.key < l.bound; });
    for (INT4 i = 0; i < n; ++i)
        index[i] = rows[static_cast<size_t>(i)].row;
}

// The runs of the sorted values whose rows the values alone cannot put in order: keys not
// separated by a gap and not all equal (the band merge orders them otherwise than the exact
// order), or zeros when some are negative (equal keys whose rows differ in sign). Of each run,
// side by side: its first place in the sorted order, its length, the range of its ordered bits,
// and whether the band merge's order has to be found (the rows of equal keys keep their order).
struct UnsettledRuns {
    std::vector<INT4> first, size;
    std::vector<uint64_t> low, high;
    std::vector<char> merged;
    size_t rows = 0; // the rows of all the runs

    void add(INT4 at, INT4 length, uint64_t lowBits, uint64_t highBits, bool byTheMerge) {
        first.push_back(at);
        size.push_back(length);
        low.push_back(lowBits);
        high.push_back(highBits);
        merged.push_back(byTheMerge ? 1 : 0);
        rows += static_cast<size_t>(length);
    }
    void clear() {
        first.clear();
        size.clear();
        low.clear();
        high.clear();
        merged.clear();
        rows = 0;
    }
    // A filter of the runs' ranges: one bit for each block of 2^20 ordered bits that a run touches,
    // hashed into 2^16 bits (8 KB). A row whose block's bit is clear lies in no run, so the rows
    // are passed over at a look each when the runs are few, as those of near ties are. A run over
    // more than 2^12 blocks sets every bit.
    static constexpr int kBlockShift = 20;
    static constexpr size_t kFilterBits = size_t{1} << 16;
    static size_t filterBit(uint64_t b) {
        return static_cast<size_t>(((b >> kBlockShift) * 0x9E3779B97F4A7C15ull) >> (64 - 16));
    }
    std::vector<uint64_t> filter() const {
        std::vector<uint64_t> bits(kFilterBits / 64, 0);
        for (size_t r = 0; r < low.size(); ++r) {
            const uint64_t from = low[r] >> kBlockShift, to = high[r] >> kBlockShift;
            if (to - from >= uint64_t{1} << 12) {
                std::fill(bits.begin(), bits.end(), ~uint64_t{0});
                break;
            }
            for (uint64_t block = from; block <= to; ++block) {
                const size_t bit = filterBit(block << kBlockShift);
                bits[bit / 64] |= uint64_t{1} << (bit % 64);
            }
        }
        return bits;
    }
    // The last run whose range starts at or below b (one must), without a branch on the way.
    size_t runAtOrBelow(uint64_t b) const {
        const uint64_t* lows = low.data();
        size_t at = 0, length = low.size();
        while (length > 1) {
            const size_t half = length / 2;
            at = lows[at + half] <= b ? at + half : at;
            length -= half;
        }
        return at;
    }
};

// Writes each run's values as the row sort orders its rows: the rows of all the runs are found in
// one pass over the values (those whose ordered bits lie in a run's range, in row order), with
// their bits, so that the band merge's order is found without reading the rows again.
template <typename RightFirst>
void writeRunsFromTheirRows(const UnsettledRuns& runs, const double* values, uint64_t* out, INT4 n,
                            uint64_t flip, RightFirst rightFirst) {
    const size_t count = runs.first.size();
    std::vector<size_t> next(count);
    for (size_t r = 0, total = 0; r < count; ++r) {
        next[r] = total;
        total += static_cast<size_t>(runs.size[r]);
    }
    std::vector<uint64_t> bits(runs.rows);
    std::vector<INT4> places(runs.rows);
    const uint64_t low = runs.low.front(), span = runs.high.back() - low;
    const std::vector<uint64_t> filter = runs.filter();
    for (INT4 i = 0; i < n; ++i) {
        const uint64_t b = mOrderedBits(values[i]) ^ flip;
        const size_t bit = UnsettledRuns::filterBit(b);
        if (b - low > span || (filter[bit / 64] >> (bit % 64) & 1) == 0)
            continue; // outside every run
        const size_t r = runs.runAtOrBelow(b);
        if (b <= runs.high[r]) {
            bits[next[r]] = b;
            places[next[r]++] = i;
        }
    }
    mBreakPoint(n);
    std::vector<PlacedKey> group;
    for (size_t r = 0, from = 0; r < count; ++r) {
        const auto size = static_cast<size_t>(runs.size[r]);
        uint64_t* to = out + runs.first[r];
        if (runs.merged[r] != 0) {
            group.clear();
            for (size_t k = from; k < from + size; ++k)
                group.push_back(PlacedKey{mFromOrderedBits(bits[k] ^ flip), 0, places[k]});
            orderGroupLikeTheMerge(group, n, rightFirst);
            // a key is its row's value but for the sign of a zero
            for (size_t k = 0; k < size; ++k)
                to[k] = std::bit_cast<uint64_t>(group[k].key != 0.0 ? group[k].key : values[group[k].place]);
        } else {
            for (size_t k = 0; k < size; ++k)
                to[k] = std::bit_cast<uint64_t>(values[places[from + k]]);
        }
        from += size;
    }
}

// The values' ordered bits in out, sorted there, then turned back into the values, runs that the
// bits cannot settle written from their rows. The runs are found as orderNearTies finds them and
// written a batch at a time: an eighth of the rows (or 2^12) held for their rows at most, so that
// at most eight passes over the rows find them.
template <typename RightFirst>
void sortValuesThroughExactOrder(const double* values, uint64_t* out, INT4 n, uint64_t flip,
                                 bool negativeZeros, RightFirst rightFirst) {
    mSortKeyBits(out, static_cast<size_t>(n));
    const size_t batch = std::max<size_t>(static_cast<size_t>(n) / 8, size_t{1} << 12);
    const uint64_t zero = mOrderedBits(0.0) ^ flip;
    const auto at = [out, flip](INT4 i) { return PlacedKey{mFromOrderedBits(out[i] ^ flip), 0, 0}; };
    UnsettledRuns runs;
    for (INT4 first = 0; first < n;) {
        bool allEqual = true;
        const INT4 last = nearTieRunEnd(n, first, at, rightFirst, allEqual);
        mBreakPoint(last - first + 1);
        if (!allEqual || (negativeZeros && out[first] == zero))
            runs.add(first, last - first + 1, out[first], out[last], !allEqual);
        for (INT4 i = first; i <= last; ++i)
            out[i] = std::bit_cast<uint64_t>(mFromOrderedBits(out[i] ^ flip));
        if (runs.rows >= batch) {
            writeRunsFromTheirRows(runs, values, out, n, flip, rightFirst);
            runs.clear();
        }
        first = last + 1;
    }
    if (runs.rows > 0)
        writeRunsFromTheirRows(runs, values, out, n, flip, rightFirst);
}

} // namespace

void mSortRowIndex(const INT4& offset, const INT4& n, const INT4& width, INT4* index, const INT4& descending,
                   const INT4& caseBlind, CellStore& store) {
    if (n < 2)
        return;
    if (width > 0) {
        mergeBottomUp(index, n, [&](INT4 left, INT4 right) {
            INT4 code = compare(textAt(store, offset, width, left), textAt(store, offset, width, right));
            if (descending == 1)
                code = -code;
            if (caseBlind == 1)
                code /= 2;
            return code > 0;
        });
        return;
    }
    sortNumericRows(reinterpret_cast<const double*>(store.at(offset + 1)) - 1, n, index, descending);
}

bool mSortColumnValues(const double* values, const INT4& n, const INT4& descending, uint64_t* out) {
    if (n < 2) {
        if (n == 1)
            out[0] = std::bit_cast<uint64_t>(values[0]);
        return true;
    }
    // the keys' spread, and their ordered bits written to out on the way
    const uint64_t flip = descending == 1 ? ~uint64_t{0} : 0;
    constexpr uint64_t kNegativeZero = uint64_t{1} << 63;
    bool negativeZeros = false;
    const KeySpread spread = spreadOfKeys(n, [&](INT4 i) {
        const double v = values[i];
        negativeZeros |= std::bit_cast<uint64_t>(v) == kNegativeZero;
        out[i] = mOrderedBits(v) ^ flip;
        return v;
    });
    if (spread.anyNaN)
        return false;
    mBreakPoint(n);
    auto boundOf = [tol = spread.tol, descending](double x) { return boundOfKey(x, tol, descending); };
    if (descending == 1)
        sortValuesThroughExactOrder(
            values, out, n, flip, negativeZeros,
            [&](const PlacedKey& l, const PlacedKey& r) { return r.key > boundOf(l.key); });
    else
        sortValuesThroughExactOrder(
            values, out, n, flip, negativeZeros,
            [&](const PlacedKey& l, const PlacedKey& r) { return r.key < boundOf(l.key); });
    return true;
}

void mSortRowsByColumn(const INT4& column, const INT4& n, INT4* index, const INT4& descending,
                       const INT4& caseBlind, CellStore& store) {
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const CmVariable* variable = currentWorksheetColumn(column);
    const INT4 order = variable != nullptr ? variable->cmVarData.mGetValueOrder() : ORDER_ALPHABETICAL;
    if (width == 0 || order == ORDER_ALPHABETICAL) {
        mSortRowIndex(offset, n, width, index, descending, caseBlind, store);
        return;
    }
    // A scratch column of each row's rank (custom order) or level number (worksheet order).
    INT4 keys = 0;
    mAllocWorkArea(rows, WORK_REAL, keys);
    if (mGetErrorCount() > 0 || keys <= 0)
        return;
    if (order == ORDER_USER) {
        // Texts outside the order rank just after its last entry: a huge rank would widen the
        // closeness tolerance of the numeric sort until every rank in the order tied.
        std::vector<CmString> entries;
        INT4 count = 0, longest = 0;
        variable->cmVarData.mGetTextOrder(entries, count, longest);
        for (INT4 r = 1; r <= rows; ++r) {
            const std::string_view text = trimmed(textAt(store, offset, width, r));
            const double rank = variable->cmVarData.mGetTextRank(CmString(std::string(text)));
            store.setReal(keys + r - 1, rank <= count ? rank : count + 1.0);
        }
    } else {
        const Source s = makeSource(store, offset, rows, column, 0, nullptr);
        const LevelSet set = firstOrderLevels(store, s);
        for (INT4 r = 1; r <= rows; ++r) {
            const INT4 level = set.levelOf[static_cast<size_t>(r - 1)];
            store.setReal(keys + r - 1, level > 0 ? level : kMissingValue);
        }
    }
    mSortRowIndex(keys - 1, n, 0, index, descending, caseBlind, store);
    mFreeWorkArea(rows, WORK_REAL, rows);
}

void mSortByIntegerKey(INT4* keys, INT4* index, const INT4& n, const INT4& descending, CellStore&) {
    if (n < 2)
        return;
    std::vector<INT4> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](INT4 a, INT4 b) { return descending == 1 ? keys[a] > keys[b] : keys[a] < keys[b]; });
    std::vector<INT4> k(static_cast<size_t>(n)), i(static_cast<size_t>(n));
    for (INT4 p = 0; p < n; ++p) {
        k[static_cast<size_t>(p)] = keys[order[static_cast<size_t>(p)]];
        i[static_cast<size_t>(p)] = index[order[static_cast<size_t>(p)]];
    }
    std::copy(k.begin(), k.end(), keys);
    std::copy(i.begin(), i.end(), index);
}

void mBuildCellIndex(const INT4& s, const INT4* columns, const INT4& listFlag, const INT4& listCount,
                     const INT4* list, INT4& T, CellStore& store) {
    T = 0;
    if (s < 1)
        return;
    std::vector<INT4> rows;
    if (listFlag == 1) {
        rows.assign(list, list + std::max<INT4>(listCount, 0));
    } else {
        rows.resize(static_cast<size_t>(std::max<INT4>(mGetRCRowCtByRef(COLUMN_VARIABLE, columns[0]), 0)));
        std::iota(rows.begin(), rows.end(), 1);
    }
    const INT4 m = static_cast<INT4>(rows.size());
    std::vector<INT4> codes(rows.size(), 0), counts(static_cast<size_t>(s));
    std::vector<INT4> levelCodes(rows.size());
    INT4 product = 1;
    for (INT4 v = s - 1; v >= 0; --v) {
        const INT4 column = columns[v];
        INT4 k = 0, L = 0;
        const INT4 top = g_CellStoreState.top;
        // Each row's level (from 0) first: it joins the cell codes only once the groups are known
        // to fit, so that no code runs past the integers on the way to "Too many groups."
        std::fill(levelCodes.begin(), levelCodes.end(), 0);
        mGetLevels(mGetVarOffsetByRef(COLUMN_VARIABLE, column), m, column, 1, rows.data(), 1, 1,
                   levelCodes.data(), k, L, store);
        if (mGetErrorCount() > 0)
            return;
        mSetCellStoreTop(top); // the levels table is not kept
        if (k < 1)
            k = 1;
        if (k >= kCellLimitForGroups / product) {
            const std::string_view text = "Too many groups.";
            mPutErrorLine(static_cast<INT4>(text.size()), text);
            return;
        }
        for (size_t p = 0; p < codes.size(); ++p)
            codes[p] += levelCodes[p] * product;
        counts[static_cast<size_t>(v)] = k;
        product *= k;
    }
    const INT4 cells = product;
    const int64_t entries = int64_t{m} + s + cells + 5;
    if (entries >= kCellLimitForGroups) {
        mQueueMessage(MSG_WORKSHEET_TOO_LARGE, ERROR_MSG);
        return;
    }
    INT4 area = 0;
    mAllocWorkArea(static_cast<INT4>(entries), WORK_INTEGER, area);
    if (mGetErrorCount() > 0 || area <= 0)
        return;
    T = area + 1;
    std::vector<UINT4> keys(codes.begin(), codes.end());
    std::vector<INT4> order(rows.size());
    std::iota(order.begin(), order.end(), 1);
    if (m > 0)
        mSortIndicesByKey(keys.data(), 0, order.data(), m);
    store.setInteger(T - 1, m);
    for (INT4 p = 0; p < m; ++p)
        store.setInteger(T + p, rows[static_cast<size_t>(order[static_cast<size_t>(p)] - 1)]);
    store.setInteger(T + m, s);
    for (INT4 v = 0; v < s; ++v)
        store.setInteger(T + m + 1 + v, counts[static_cast<size_t>(v)]);
    const INT4 C = T + m + s + 3;
    store.setInteger(T + m + s + 1, C);
    store.setInteger(C - 1, cells);
    // Every cell up to a row's cell starts at that row's position; later cells at m + 1.
    INT4 next = 1;
    for (INT4 p = 0; p < m; ++p) {
        const INT4 cell = static_cast<INT4>(keys[static_cast<size_t>(order[static_cast<size_t>(p)] - 1)]) + 1;
        for (; next <= cell; ++next)
            store.setInteger(C + next - 1, p + 1);
    }
    for (; next <= cells + 1; ++next)
        store.setInteger(C + next - 1, m + 1);
}

INT4 mFirstCell(const INT4& T, const INT4& s, const INT4& direction, INT4* counters, CellStore& store) {
    if (T <= 0)
        return 0;
    const INT4 m = store.integer(T - 1);
    if (store.integer(T + m) != s) {
        internalError("296600");
        return 0;
    }
    const INT4 C = store.integer(T + m + s + 1);
    const INT4 cells = store.integer(C - 1);
    counters[0] = direction == 0 ? 0 : cells + 1;
    for (INT4 v = 1; v <= s; ++v)
        counters[v] = direction == 0 ? 1 : store.integer(T + m + v);
    counters[s] = direction == 0 ? 0 : store.integer(T + m + s) + 1;
    return m == 0 && cells == 0 ? 0 : cells;
}

void mStepCell(const INT4& T, const INT4& s, const INT4& direction, INT4* counters, INT4& rowCount,
               INT4& firstRow, CellStore& store) {
    rowCount = 0;
    firstRow = 0;
    const INT4 m = store.integer(T - 1);
    if (store.integer(T + m) != s) {
        internalError("296600");
        return;
    }
    const INT4 C = store.integer(T + m + s + 1);
    const INT4 cells = store.integer(C - 1);
    counters[0] += direction == 0 ? 1 : -1;
    if (counters[0] < 1 || counters[0] > cells) {
        internalError("302800");
        return;
    }
    const INT4 c = counters[0];
    const INT4 start = store.integer(C + c - 1);
    rowCount = store.integer(C + c) - start;
    firstRow = T + start - 1;
    // Advance the level counters like an odometer, the last by-variable fastest.
    for (INT4 v = s; v >= 1; --v) {
        const INT4 count = store.integer(T + m + v);
        if (direction == 0) {
            if (++counters[v] <= count)
                return;
            counters[v] = 1;
        } else {
            if (--counters[v] >= 1)
                return;
            counters[v] = count;
        }
    }
    internalError("304500");
}
