// The column type-change commands run as typed commands, with their subcommand lines.
#include "commands/command_registration.h"
#include "support/data_session_fixture.h"
#include "support/missing.h"

#include "data/typechange/type_change.h"
#include "host/resource/strings.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"
#include "worksheet/display_format.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <cstdlib>

namespace {

class TypeChangeTest : public DataSessionTest {
protected:
    void SetUp() override {
        // the message texts: the table built beside the program
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        DataSessionTest::SetUp();
        mResetTimeState();
        mRegisterTypeChangeCommands();
    }

    static void setTexts(INT4 column, INT4 width, const std::vector<std::string>& texts) {
        ASSERT_TRUE(mAllocateAlphaColumn(column, static_cast<INT4>(texts.size()), width));
        for (std::size_t r = 0; r < texts.size(); ++r)
            mSetAlphaCell(column, static_cast<INT4>(r + 1), texts[r].c_str());
    }
    // Rows of a text column, blank-padded to its width.
    static std::vector<std::string> texts(INT4 column) {
        const INT4 width = mGetRCCharCt(3, column);
        std::vector<std::string> rows;
        char buffer[100];
        for (INT4 r = 1; r <= mGetRCRowCt(3, column); ++r) {
            mGetAlphaCell(column, r, 0, buffer, sizeof buffer);
            std::string text = buffer;
            text.resize(static_cast<std::size_t>(width), ' ');
            rows.push_back(text);
        }
        return rows;
    }
    // The text that run() adds to the session.
    static std::string runAndShow(const std::string& lines) {
        mResetMessageCollector();
        const std::size_t before = sessionText().size();
        run(lines);
        mFlushMessages();
        return sessionText().substr(before);
    }
    // Whether the column's date/time pattern shows a date and a time.
    static std::pair<bool, bool> patternParts(INT4 column) {
        UINT4 words[3] = {};
        mGetVarTimePattern(3, column, words);
        mTimeCls time;
        EXPECT_TRUE(time.mUnpackFormat(words));
        std::string text;
        LONG32 width = 0;
        bool date = false, clock = false;
        time.mGetPatternWidth(text, width, date, clock);
        return {date, clock};
    }
};

TEST_F(TypeChangeTest, TextToNumbers) {
    setTexts(1, 8, {"1.5", "", "abc", "*", "-2e3"});
    const std::string shown = runAndShow("ATON C1 C2");
    EXPECT_EQ(numbers(2), (std::vector<double>{1.5, M, M, M, -2000}));
    EXPECT_EQ(mGetRCCharCt(3, 2), 0);
    EXPECT_NE(shown.find("* NOTE * 2 blank or invalid fields converted to *."), std::string::npos) << shown;
    EXPECT_NE(shown.find("* WARNING * "), std::string::npos) << shown;

    setNumbers(3, {4, M});
    EXPECT_NE(runAndShow("ATON C3 C4").find("* NOTE * Input column is already numeric."), std::string::npos);
    EXPECT_EQ(numbers(4), (std::vector<double>{4, M}));
}

TEST_F(TypeChangeTest, NumbersToText) {
    struct Case {
        const char* lines;
        std::vector<double> values;
        std::vector<std::string> texts;
        const char* note; // "" when none
    };
    const Case cases[] = {
        {"NTOA C1 C2;\nDECI 1.", {-2, 3.5}, {"-2.0", " 3.5"}, ""},
        {"NTOA C1 C2", {1, 2.5, 10}, {" 1.0", " 2.5", "10.0"}, ""},
        {"NTOA C1 C2", {3, -12, 150}, {"   3", " -12", " 150"}, ""},
        {"NTOA C1 C2", {0, 0}, {"0", "0"}, ""},
        {"NTOA C1 C2", {0.125, M}, {"0.125", "     "}, ""},
        {"NTOA C1 C2;\nMISS 'none'.", {1, M}, {"   1", "none"}, ""},
        {"NTOA C1 C2;\nMISS 'missing';\nWIDT 3.", {1, M}, {"  1", "mis"}, ""},
        {"NTOA C1 C2;\nWIDT 6;\nDECI 2.", {1.234, -5}, {"  1.23", " -5.00"}, ""},
        {"NTOA C1 C2", {123456.5}, {"123457"}, ""},
        {"NTOA C1 C2;\nMAXW 4.", {123456.5}, {"****"}, ""},
        {"NTOA C1 C2;\nSIGN 2.", {3.14159}, {"3.1"}, ""},
        {"NTOA C1 C2;\nSIGN 9.",
         {3.14159},
         {"3.14159"},
         "* NOTE * The maximum number of significant digits is 6."},
        {"NTOA C1 C2;\nWIDT 100.", {7}, {std::string(79, ' ').append("7")}, "* NOTE * Maximum width is 80."},
    };
    for (const Case& c : cases) {
        setNumbers(1, c.values);
        mResizeNumericCol(1, static_cast<INT4>(c.values.size()));
        const std::string shown = runAndShow(c.lines);
        EXPECT_EQ(texts(2), c.texts) << c.lines << "\n" << shown;
        if (*c.note != '\0') {
            EXPECT_NE(shown.find(c.note), std::string::npos) << c.lines << "\n" << shown;
        }
    }
}

TEST_F(TypeChangeTest, TextToTextKeepsOrSetsWidth) {
    setTexts(1, 12, {"abcdefghijkl", "xy"});
    EXPECT_NE(runAndShow("TEXT C1 C2").find("* NOTE * Input column is already text."), std::string::npos);
    EXPECT_EQ(texts(2), (std::vector<std::string>{"abcdefgh", "xy      "}));
    run("TEXT C1 C3;\nWIDT 3.");
    EXPECT_EQ(texts(3), (std::vector<std::string>{"abc", "xy "}));
    run("NTOA C1 C4;\nMAXW 20.");
    EXPECT_EQ(texts(4), (std::vector<std::string>{"abcdefghijkl", "xy          "}));
}

TEST_F(TypeChangeTest, DateTimeFieldsToNumbersAndText) {
    const double ides = mDayNumberFromDate(2001, 3, 15) + 0.75; // 18:00
    setNumbers(1, {ides, M});
    run("DATE C1 C1");
    ASSERT_EQ(mGetVarFormatClass(3, 1), CLASS_DATETIME);
    struct NumberCase {
        const char* lines;
        double value;
    };
    const NumberCase numberCases[] = {
        {"NUME C1 C2;\nMONT;\nDAY;\nYEAR.", 3152001},
        {"NUME C1 C2;\nYEAR;\nTWOD;\nMONT.", 103},
        {"NUME C1 C2;\nQUAR;\nHOUR;\nMINU.", 11800},
        {"NUME C1 C2;\nWKDA.", 5}, // a Thursday
    };
    for (const NumberCase& c : numberCases) {
        run(c.lines);
        EXPECT_EQ(numbers(2), (std::vector<double>{c.value, M})) << c.lines;
    }
    run("NUME C1 C2");
    EXPECT_EQ(numbers(2), (std::vector<double>{ides, M}));
    const std::string shown = runAndShow("NUME C1 C6;\nTWOD.");
    EXPECT_NE(shown.find("* ERROR * TWOD and FOUR follow YEAR."), std::string::npos) << shown;
    EXPECT_EQ(mGetRCRowCt(3, 6), 0);

    run("TEXT C1 C3;\nDAY;\nMONT;\nYEAR.");
    ASSERT_EQ(texts(3).size(), 2u);
    EXPECT_EQ(texts(3)[0].substr(0, 5), "15Mar");
    EXPECT_EQ(texts(3)[0].size(), 12u);
    EXPECT_EQ(texts(3)[1], std::string(12, ' '));
    run("TEXT C1 C4;\nYEAR;\nTWOD;\nHOUR;\nMINU.");
    EXPECT_EQ(texts(4)[0], "011800");
    run("TEXT C1 C5");
    ASSERT_GT(mGetRCCharCt(3, 5), 0);
    EXPECT_NE(texts(5)[0].find("2001"), std::string::npos) << texts(5)[0];
}

TEST_F(TypeChangeTest, NumbersToDateTimeChooseThePattern) {
    struct Case {
        std::vector<double> values;
        bool date;
        bool time;
    };
    const Case cases[] = {
        {{0.25, 0.5}, false, true},
        {{36000, 36001}, true, false},
        {{36000.5, 36001}, true, true},
    };
    for (const Case& c : cases) {
        setNumbers(1, c.values);
        run("DATE C1 C2");
        EXPECT_EQ(mGetVarFormatClass(3, 2), CLASS_DATETIME);
        EXPECT_EQ(numbers(2), c.values);
        EXPECT_EQ(patternParts(2), std::make_pair(c.date, c.time)) << c.values[0];
    }
}

TEST_F(TypeChangeTest, TextToDateTimeCountsFailures) {
    setTexts(1, 12, {"3/15/2001", "abc", ""});
    const std::string shown = runAndShow("DATE C1 C2");
    const std::vector<double> values = numbers(2);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], mDayNumberFromDate(2001, 3, 15));
    EXPECT_EQ(values[1], M);
    EXPECT_EQ(values[2], M);
    EXPECT_EQ(mGetVarFormatClass(3, 2), CLASS_DATETIME);
    EXPECT_NE(shown.find("blank or invalid fields converted to *."), std::string::npos) << shown;
}

TEST_F(TypeChangeTest, TextToDateTimeByFormatPattern) {
    setTexts(1, 12, {"15/3/2001", "1/12/1999"});
    run("DATE C1 C2;\nFORMAT (DT10 d/m/yyyy).");
    EXPECT_EQ(numbers(2), (std::vector<double>{static_cast<double>(mDayNumberFromDate(2001, 3, 15)),
                                               static_cast<double>(mDayNumberFromDate(1999, 12, 1))}));
    EXPECT_EQ(patternParts(2), std::make_pair(true, false));

    setNumbers(3, {42});
    const std::string shown = runAndShow("DATE C1 C3;\nFORMAT (F5, F5).");
    EXPECT_NE(shown.find("* ERROR * Number of columns does not match format."), std::string::npos) << shown;
    EXPECT_EQ(numbers(3), std::vector<double>{42});
}

TEST_F(TypeChangeTest, ReaderMessages) {
    struct Case {
        const char* lines;
        const char* message;
    };
    const Case cases[] = {
        {"ATON C1", "1 is too few arguments."},
        {"NTOA C1 C2 C3", "3 is an illegal number of arguments."},
        {"TEXT C1 K1", "Argument is a constant or matrix, but a column was expected."},
        {"DATE M1 C2", "Argument is a constant or matrix, but a column was expected."},
        {"NUME C8 C2", "No data in column."},
        {"NTOA C1 C2;\nFOO 3.", "ignored."},
        {"NTOA C1 C2;\nDECI -1.", ""},
    };
    for (const Case& c : cases) {
        setNumbers(1, {1, 2});
        setNumbers(2, {42});
        const std::string shown = runAndShow(c.lines);
        EXPECT_NE(shown.find(c.message), std::string::npos) << c.lines << "\n" << shown;
        EXPECT_EQ(numbers(2), std::vector<double>{42}) << c.lines << "\n" << shown;
    }
}

TEST_F(TypeChangeTest, AbortLeavesOutputUnchanged) {
    setNumbers(1, {1, 2});
    setNumbers(2, {42});
    run("NTOA C1 C2;\nABORT");
    EXPECT_EQ(numbers(2), std::vector<double>{42});
}

} // namespace
