// Delimited fields: splitting, trimming and copying text rows between cell runs of different
// widths.
#include "data/format/delimited_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> fields(std::string_view line, char delimiter, INT4 mode = 0) {
    std::vector<std::string> out;
    INT4 p = 0;
    while (p <= static_cast<INT4>(line.size())) {
        INT4 first = 0, last = 0;
        mNextDelimitedField(line, delimiter, p, first, last);
        if (mode != 0)
            mTrimField(line, mode, first, last);
        out.emplace_back(last >= first ? line.substr(static_cast<std::size_t>(first - 1),
                                                     static_cast<std::size_t>(last - first + 1))
                                       : std::string_view());
    }
    return out;
}

TEST(DelimitedFields, SplitAndTrim) {
    EXPECT_EQ(fields("a\tbb\t\tc", '\t'), (std::vector<std::string>{"a", "bb", "", "c"}));
    EXPECT_EQ(fields("no delimiter", '\t'), std::vector<std::string>{"no delimiter"});
    EXPECT_EQ(fields("x\t", '\t'), (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(fields("  a  \t   ", '\t', 3), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(fields("  a  ", '\t', 1), std::vector<std::string>{"a  "});
    EXPECT_EQ(fields("  a  ", '\t', 2), std::vector<std::string>{"  a"});
}

TEST(DelimitedFields, CopyCellRunsWidensAndNarrows) {
    std::vector<std::byte> memory(64 * 8);
    CellStore store;
    store.attach(memory.data(), 64);
    const char* rows[] = {"abcdefgh", "ijklmnop", "qrstuvwx"};
    for (INT4 r = 0; r < 3; ++r)
        std::memcpy(store.text(1 + r), rows[r], 8);
    // Widen from one cell a row to three, in place.
    mCopyCellRuns(store, 1, 1, 1, 3, 3);
    for (INT4 r = 0; r < 3; ++r) {
        EXPECT_EQ(std::string(store.text(1 + 3 * r), 8), rows[r]);
        EXPECT_EQ(std::string(store.text(2 + 3 * r), 16), std::string(16, ' '));
    }
    // Narrow back to one cell a row.
    mCopyCellRuns(store, 1, 3, 1, 1, 3);
    for (INT4 r = 0; r < 3; ++r)
        EXPECT_EQ(std::string(store.text(1 + r), 8), rows[r]);
}

} // namespace
