// Reading records through a compiled FORMAT: field positions, implied decimals, blank and
// invalid fields, text fields, skips, tabs and records that continue on further lines.
#include "base/missing_value.h"
#include "data/format/format_reader.h"
#include "support/missing.h"

#include "app/startup/engine_reset.h"
#include "data/format/format_statement.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

class FormatRecord : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    static FormatResult compile(const std::string& text) {
        FormatSource source;
        source.line = "FORMAT " + text + ".";
        FormatResult result;
        EXPECT_TRUE(mCompileFormat(source, 200, result)) << text;
        return result;
    }
};

TEST_F(FormatRecord, FieldsOfOneRecord) {
    struct Case {
        const char* format;
        std::vector<std::string> lines;
        std::vector<double> numbers; // the numeric values in order
        std::vector<std::string> texts;
        INT4 bad;
    };
    const Case cases[] = {
        {"(F4.1,1X,A5)", {" 1.5 abcde"}, {1.5}, {"abcde"}, 0},
        {"(F4.1,1X,A5)", {"  35 xy"}, {3.5}, {"xy"}, 0}, // implied decimal
        {"(F4.1,1X,A5)", {"    "}, {M}, {""}, 1},        // blank field, line too short
        {"(3F2.0)", {" 1 2 3"}, {1, 2, 3}, {}, 0},
        {"(I3,F3.0)", {"  7abc"}, {7, M}, {}, 1},           // invalid field
        {"(F3.0,/,F3.0)", {" 10", " 20"}, {10, 20}, {}, 0}, // record over two lines
        {"(T5,F2.0,T1,F2.0)", {" 1  2"}, {2, 1}, {}, 0},
        {"(2X,E8.2)", {"xx 1.5E+2"}, {150}, {}, 0},
        {"(F5.2)", {"    *"}, {M}, {}, 0}, // "*" is the missing value itself
    };
    for (const Case& c : cases) {
        const FormatResult format = compile(c.format);
        std::deque<std::string> more(c.lines.begin() + 1, c.lines.end());
        std::vector<FormattedValue> values;
        INT4 exponents = 0;
        ASSERT_TRUE(mReadFormattedRecord(
            format, c.lines.front(),
            [&more](std::string& line) {
                if (more.empty())
                    return false;
                line = more.front();
                more.pop_front();
                return true;
            },
            values, exponents))
            << c.format;
        std::vector<double> numbers;
        std::vector<std::string> texts;
        INT4 bad = 0;
        for (const FormattedValue& v : values) {
            if (v.text)
                texts.push_back(v.chars);
            else
                numbers.push_back(v.number);
            bad += v.bad ? 1 : 0;
        }
        EXPECT_EQ(numbers, c.numbers) << c.format;
        EXPECT_EQ(texts, c.texts) << c.format;
        EXPECT_EQ(bad, c.bad) << c.format;
    }
}

TEST_F(FormatRecord, RecordCutShortByTheEndOfTheData) {
    const FormatResult format = compile("(F3.0,/,F3.0)");
    std::vector<FormattedValue> values;
    INT4 exponents = 0;
    EXPECT_FALSE(mReadFormattedRecord(
        format, " 10", [](std::string&) { return false; }, values, exponents));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].number, 10);
}

// A record of text items only goes straight into the rows of one text column.
TEST_F(FormatRecord, TextRecordIntoColumnRows) {
    struct Case {
        const char* format;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
        bool ended;
    };
    const Case cases[] = {
        {"(A3,1X,A2)", {"abc de"}, {"abc", "de"}, false},
        {"(A5)", {"ab   "}, {"ab"}, false}, // trailing blanks dropped
        {"(A5)", {""}, {""}, false},        // a short line gives blank fields
        {"(T3,A2,T1,A2)", {"abcd"}, {"cd", "ab"}, false},
        {"(A2,/,A2)", {"ab", "cd"}, {"ab", "cd"}, false},
        {"(A2,/,A2)", {"ab"}, {"ab"}, true}, // "/" at the end of the data ends it
    };
    for (const Case& c : cases) {
        const FormatResult format = compile(c.format);
        std::deque<std::string> more(c.lines.begin() + 1, c.lines.end());
        std::vector<std::string> column{"kept"};
        EXPECT_EQ(mReadFormattedTextRecord(
                      format, c.lines.front(),
                      [&more](std::string& line) {
                          if (more.empty())
                              return false;
                          line = more.front();
                          more.pop_front();
                          return true;
                      },
                      column),
                  c.ended)
            << c.format;
        std::vector<std::string> rows{"kept"};
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(column, rows) << c.format;
    }
}

} // namespace
