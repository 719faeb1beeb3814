// Lines made of the characters the data scanners care about, in random order: no scanner may
// read outside its line or loop, whatever it is given.
#include "support/missing.h"

#include "app/startup/engine_reset.h"
#include "data/entry/data_entry.h"
#include "data/entry/tab_delimited.h"
#include "data/entry/tset_command.h"
#include "data/format/format_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class OddInput : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    static std::vector<std::string> lines() {
        static const char kAlphabet[] = "0123456789.,/()*'\"&+-eEKkCcM \tx"; // thru ranges are in the tables
        std::mt19937 random(20261214);
        std::uniform_int_distribution<int> length(0, 40);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kAlphabet) - 2);
        std::vector<std::string> out;
        for (int i = 0; i < 3000; ++i) {
            std::string line;
            for (int n = length(random); n > 0; --n)
                line += kAlphabet[pick(random)];
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(OddInput, ScannersStayInsideTheirLines) {
    FormatResult format;
    format.items = {{FORMAT_F, 1, 5, 2, 0, 0}, {FORMAT_A, 6, 9, -1, 0, 0}, {FORMAT_E, 30, 45, -1, 0, 0}};
    format.dataItems = 3;
    SetGroupState group;
    TsetScanner tset;
    DelimitedReader reader(3, '\t', {}, true);
    INT4 row = 0;
    for (const std::string& line : lines()) {
        std::vector<double> values;
        std::string message;
        INT4 at = 0;
        if (!mScanSetLine(line, values, message, at, &group)) {
            EXPECT_GE(at, 1) << line;
            EXPECT_LE(at, static_cast<INT4>(line.size()) + 1) << line;
        }
        if (tset.scanLine(line) != TsetScanner::Step::More) {
            EXPECT_GE(tset.errorAt(), 1) << line;
            EXPECT_LE(tset.errorAt(), static_cast<INT4>(line.size()) + 1) << line;
        }
        std::vector<DelimitedNote> notes;
        reader.mReadDelimitedRow(line, ++row, notes);
        std::vector<FormattedValue> fields;
        INT4 exponents = 0;
        EXPECT_TRUE(mReadFormattedRecord(format, line, nullptr, fields, exponents));
        EXPECT_EQ(fields.size(), 3u);
    }
    reader.mFitTextColumns();
    for (const DelimitedColumn& column : reader.columns())
        EXPECT_EQ(column.text ? column.texts.size() : column.numbers.size(), static_cast<std::size_t>(row));
}

} // namespace

namespace {

TEST_F(OddInput, NumbersAreDecimalAndEmptyGroupsDoNotSpin) {
    struct Case {
        const char* line;
        std::vector<double> values;
    } cases[] = {
        {"0x10 2", {M, 2}},       // no hexadecimal numbers: "0x10" is one value it cannot read
        {"inf 1", {M, 1}},        // nor infinities: a text, missing in its place
        {"2000000000( ) 3", {3}}, // an empty group repeated many times gives nothing, at once
        {"(1 2)0x3", {}},         // a repeat factor is decimal too: "0x3" is refused
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        std::string message;
        INT4 at = 0;
        mScanSetLine(c.line, values, message, at, nullptr);
        EXPECT_EQ(values, c.values) << c.line;
    }
}

} // namespace
