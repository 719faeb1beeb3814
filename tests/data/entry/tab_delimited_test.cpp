// Tab-delimited data lines: splitting, typing the columns from the first data line, widening
// and fitting text columns, missing values, notes; and the compacted lines WRITE puts out.
#include "base/missing_value.h"
#include "data/entry/tab_delimited.h"
#include "data/write/write_command.h"
#include "support/missing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(TabDelimited, SplitsAtEveryTab) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a\tb\tc", {"a", "b", "c"}},
        {"a\t\tc", {"a", "", "c"}},
        {"", {""}},
        {"\t", {"", ""}},
        {"no tabs here", {"no tabs here"}},
        {"\"q\t1\"\tx", {"\"q", "1\"", "x"}}, // quotes do not protect a tab
    };
    for (const Case& c : cases)
        EXPECT_EQ(mSplitDelimited(c.line, '\t'), c.fields) << c.line;
}

TEST(TabDelimited, NamesLineOrFirstDataLine) {
    EXPECT_FALSE(mDelimitedLineIsNumbers("Height\tWeight", '\t', 2));
    EXPECT_TRUE(mDelimitedLineIsNumbers("1.5\t70", '\t', 2));
    EXPECT_TRUE(mDelimitedLineIsNumbers(" 1.5 \t -7e2 ", '\t', 2));
    EXPECT_FALSE(mDelimitedLineIsNumbers("1.5", '\t', 2));
    EXPECT_FALSE(mDelimitedLineIsNumbers("1\t*", '\t', 2));
    EXPECT_FALSE(mDelimitedLineIsNumbers("1\t" + std::string(36, '1'), '\t', 2));
}

struct ReadCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<INT4> alpha;
    // expected, per column: text flag and width, and the values (numbers or texts)
    std::vector<bool> text;
    std::vector<INT4> width;
    std::vector<std::vector<double>> numbers;    // numeric columns in order
    std::vector<std::vector<std::string>> texts; // text columns in order
};

TEST(TabDelimited, ReadsColumnsFromLines) {
    const std::string long81(81, 'x');
    const std::string long80(80, 'y');
    const ReadCase cases[] = {
        {"types from the first line and widens",
         {"12\tabc\t3", "x\tabcdefghij\t4"},
         {},
         {false, true, false},
         {0, 10, 0},
         {{12, M}, {3, 4}},
         {{"abc", "abcdefghij"}}},
        {"empty and star fields are missing or blank",
         {"1\ta\t2", "\t\t*", " 5 \t b \t6"},
         {},
         {false, true, false},
         {0, 2, 0},
         {{1, M, 5}, {2, M, 6}},
         {{"a", "", " b"}}},
        {"text longer than 80 is stored as blanks",
         {"1\tab", "2\t" + long81, "3\t" + long80},
         {},
         {false, true},
         {0, 80},
         {{1, 2, 3}},
         {{"ab", "", long80}}},
        {"narrowed to the widest value at the end",
         {"1\tabcdefgh", "2\tab"},
         {},
         {false, true},
         {0, 8},
         {{1, 2}},
         {{"abcdefgh", "ab"}}},
        {"ALPHA marks the text columns whatever they hold",
         {"1\t2\t3", "4\t55\t6"},
         {2},
         {false, true, false},
         {0, 2, 0},
         {{1, 4}, {3, 6}},
         {{"2", "55"}}},
        {"exponents and signs",
         {"1e3\t-2.5", "+4\t.5"},
         {},
         {false, false},
         {0, 0},
         {{1000, 4}, {-2.5, 0.5}},
         {}},
        {"a quoted field is text as it stands",
         {"\"a b\"\t1"},
         {},
         {true, false},
         {5, 0},
         {{1}},
         {{"\"a b\""}}},
    };
    for (const ReadCase& c : cases) {
        DelimitedReader reader(static_cast<INT4>(c.text.size()), '\t', c.alpha, true);
        std::vector<DelimitedNote> notes;
        INT4 row = 0;
        for (const std::string& line : c.lines)
            EXPECT_EQ(reader.mReadDelimitedRow(line, ++row, notes), DelimitedReader::Row::Stored) << c.name;
        reader.mFitTextColumns();
        std::size_t n = 0, t = 0;
        for (std::size_t k = 0; k < c.text.size(); ++k) {
            const DelimitedColumn& column = reader.columns()[k];
            EXPECT_EQ(column.text, c.text[k]) << c.name << " column " << k + 1;
            if (column.text) {
                EXPECT_EQ(column.width, c.width[k]) << c.name;
                EXPECT_EQ(column.texts, c.texts[t++]) << c.name;
            } else {
                EXPECT_EQ(column.numbers, c.numbers[n++]) << c.name;
            }
        }
    }
}

TEST(TabDelimited, NotesAndIncompleteRows) {
    {
        DelimitedReader reader(3, '\t', {}, true);
        std::vector<DelimitedNote> notes;
        EXPECT_EQ(reader.mReadDelimitedRow("1 2 3", 1, notes), DelimitedReader::Row::Incomplete);
        ASSERT_EQ(notes.size(), 3u);
        EXPECT_EQ(notes[0].text, "* NOTE * The first line of data  contains no tabs.");
        EXPECT_TRUE(notes[0].forced);
    }
    {
        DelimitedReader reader(3, '\t', {}, true);
        std::vector<DelimitedNote> notes;
        EXPECT_EQ(reader.mReadDelimitedRow("1\t2", 1, notes), DelimitedReader::Row::Incomplete);
        EXPECT_EQ(notes[0].text, "* NOTE * Only 2 value(s) found on the first line.  ");
        EXPECT_EQ(reader.columns()[2].numbers, (std::vector<double>{M}));
    }
    {
        // At the terminal a short first line is typed again; nothing is stored.
        DelimitedReader reader(2, '\t', {}, false);
        std::vector<DelimitedNote> notes;
        EXPECT_EQ(reader.mReadDelimitedRow("1", 1, notes), DelimitedReader::Row::TypeAgain);
        EXPECT_FALSE(reader.typed());
        EXPECT_EQ(reader.mReadDelimitedRow("1\tz", 1, notes), DelimitedReader::Row::Stored);
        EXPECT_EQ(reader.rows(), 1);
    }
    {
        DelimitedReader reader(1, '\t', {}, true);
        std::vector<DelimitedNote> notes;
        const std::string line = "7\t" + std::string(60, 'e');
        for (int i = 0; i < 7; ++i)
            reader.mReadDelimitedRow(line, i + 1, notes);
        EXPECT_EQ(notes.size(), 10u); // five notes of two lines each
        EXPECT_EQ(notes[1].text, line.substr(0, 40) + "...");
    }
    {
        DelimitedReader reader(1, '\t', {}, true);
        std::vector<DelimitedNote> notes;
        reader.mReadDelimitedRow("1", 1, notes);
        reader.mReadDelimitedRow("abc", 2, notes);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].text, "* WARNING * Row 2, column 1: \"abc\" is not a number - set to *.");
        EXPECT_EQ(reader.columns()[0].numbers, (std::vector<double>{1, M}));
    }
}

// A long numeric column is kept in blocks; dropping the last row works across a block's edge.
TEST(TabDelimited, LongColumnInBlocks) {
    const std::size_t block = DelimitedColumn::kBlockValues;
    DelimitedReader reader(1, '\t', {}, true);
    std::vector<DelimitedNote> notes;
    for (std::size_t r = 1; r <= block + 1; ++r)
        reader.mReadDelimitedRow(std::to_string(r % 10), static_cast<INT4>(r), notes);
    const DelimitedColumn& column = reader.columns()[0];
    ASSERT_EQ(column.blocks.size(), 1u);
    EXPECT_EQ(column.blocks[0].size(), block);
    EXPECT_EQ(column.numbers, (std::vector<double>{static_cast<double>((block + 1) % 10)}));
    reader.dropLastRow();
    reader.dropLastRow();
    EXPECT_TRUE(column.blocks.empty());
    ASSERT_EQ(column.numbers.size(), block - 1);
    EXPECT_EQ(column.numbers.back(), static_cast<double>((block - 1) % 10));
    EXPECT_EQ(reader.rows(), static_cast<INT4>(block - 1));
}

TEST(TabDelimited, LongLineOfManyFields) {
    std::string line;
    std::vector<double> expected;
    for (int i = 1; i <= 300; ++i) {
        if (i > 1)
            line += '\t';
        line += std::to_string(i);
        expected.push_back(i);
    }
    DelimitedReader reader(300, '\t', {}, true);
    std::vector<DelimitedNote> notes;
    EXPECT_EQ(reader.mReadDelimitedRow(line, 1, notes), DelimitedReader::Row::Stored);
    EXPECT_TRUE(notes.empty());
    for (int k = 0; k < 300; ++k)
        EXPECT_EQ(reader.columns()[static_cast<std::size_t>(k)].numbers.front(),
                  expected[static_cast<std::size_t>(k)]);
}

TEST(TabDelimited, SqueezedOutputLines) {
    struct Case {
        std::string line;
        std::vector<bool> text;
        bool names;
        std::string squeezed;
    };
    const Case cases[] = {
        {"   1.5\tab   \t  *", {false, true, false}, false, "1.5\tab\t*"},
        {"Count   \tSize  ", {true, true}, true, "Count\tSize"},
        {"  \t   ", {false, true}, false, "\t"},
        {" x y \t 2", {true, false}, false, " x y\t2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mSqueezeDelimitedLine(c.line, '\t', c.text, c.names), c.squeezed) << c.line;
}

} // namespace

TEST(TabDelimited, NumbersReadBackAsStrtodRoundsThem) {
    // Halfway cases, long mantissas, signs, ".5" and "5.", exponents with and without sign and
    // numbers far out of the command reader's range (not of the number reader's): each field is the correctly
    // rounded double.
    const std::vector<std::string> texts = {
        "9007199254740993",
        "0.30000000000000004",
        "0.100000000000000005551115123125783",
        "1.00000000000000011102230246251565",
        "+5",
        ".5",
        "5.",
        "-.5",
        "1E5",
        "1e+05",
        "1E-5",
        "2.2250738585072014E-280",
        "1.7976931348623157E290",
        "8.98846567431158e287",
        "4.9406564584124654E-280",
        "123456789.123456789e-3",
        "0.7875",
    };
    std::string line;
    for (const std::string& t : texts)
        line += (line.empty() ? "" : "\t") + t;
    DelimitedReader reader(static_cast<INT4>(texts.size()), '\t', {}, true);
    std::vector<DelimitedNote> notes;
    ASSERT_EQ(reader.mReadDelimitedRow(line, 1, notes), DelimitedReader::Row::Stored);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        ASSERT_EQ(reader.columns()[k].numbers.size(), 1u) << texts[k];
        EXPECT_EQ(std::bit_cast<std::uint64_t>(reader.columns()[k].numbers[0]),
                  std::bit_cast<std::uint64_t>(std::strtod(texts[k].c_str(), nullptr)))
            << texts[k];
    }
}
