// The value checks of a classification variable's levels: the range -10000 to 10000 and whole
// numbers, both within 0.09.
#include "stats/tables/table_levels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TableLevels, RangeAndWholeNumberChecks) {
    struct Case {
        std::vector<double> values, levels;
        bool outOfRange, notWhole;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, false, false},
        // within 0.09 of a whole number: rounded, and a repeated level dropped
        {{0.95, 1.05, 2.09}, {1, 2}, false, false},
        {{-3.91, -2}, {-4, -2}, false, false},
        {{1, 1.5, 2}, {1, 2}, false, true},
        {{2.1}, {2}, false, true},
        // the bounds take the tolerance too
        {{-10000.08, 10000.08}, {-10000, 10000}, false, false},
        {{-10000.1, 5}, {-10000, 5}, true, true},
        {{10001}, {10001}, true, false},
        // too large for a 32-bit whole number: kept as it is
        {{3e9 + 0.5}, {3e9 + 0.5}, true, false},
        {{}, {}, false, false},
    };
    for (const Case& c : cases) {
        const TableLevelCheck check = mCheckTableLevels(c.values);
        EXPECT_EQ(check.levels, c.levels) << c.values.size();
        EXPECT_EQ(check.outOfRange, c.outOfRange) << (c.values.empty() ? 0.0 : c.values.front());
        EXPECT_EQ(check.notWhole, c.notWhole) << (c.values.empty() ? 0.0 : c.values.front());
    }
}

} // namespace
