#include "app/startup/engine_reset.h"
#include "base/engine_text.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

class NumberFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetNumberPunctuation();
    }
    void TearDown() override {
        mResetNumberPunctuation();
        mResetEngineState();
    }

    // The text a put routine left on the line (from the column after the margin).
    static std::string putText() {
        return std::string(g_szOutputLine + 2, static_cast<size_t>(g_iLinePos - 1));
    }
    static bool reported(const std::string& label) {
        for (const OutputLine& line : mGetPendingOutput())
            if (line.text == "* ASSERTION FAILED IN MODULE STREAM   AT LINE " + label)
                return true;
        return false;
    }
};

constexpr double kMiss = kMissingValue;

TEST_F(NumberFormatTest, IntegerDigitsAndDecimals) {
    struct Case {
        double x;
        INT4 s, integerDigits, decimals;
    };
    const Case cases[] = {
        {3.14159, 3, 1, 2}, {9.96, 2, 2, 0},   {0.004567, 3, 1, 5}, {123456.7, 3, 6, 0},
        {0.0, 4, 1, 9},     {kMiss, 4, 1, 0},  {0.95, 1, 1, 0},     {9.5, 1, 2, 0},
        {-9.5, 1, 2, 0},    {0.0999, 2, 1, 2}, {1E-300, 2, 1, 301}, {1E300, 3, 301, 0},
    };
    for (const Case& c : cases) {
        INT4 i = -1, d = -1;
        mFormatNumberEngine(c.x, c.s, i, d);
        EXPECT_EQ(i, c.integerDigits) << c.x << " at " << c.s;
        EXPECT_EQ(d, c.decimals) << c.x << " at " << c.s;
    }
    EXPECT_TRUE(mGetPendingOutput().empty());
}

TEST_F(NumberFormatTest, FixedField) {
    struct Case {
        double x;
        INT4 w, d;
        const char* text; // nullptr: does not fit
    };
    const Case cases[] = {
        {3.14159, 8, 2, "    3.14"}, {-0.5, 5, 1, " -0.5"},     {0.0, 6, 2, "  0.00"},
        {-0.001, 6, 2, "  0.00"}, // a zero has no sign
        {-0.001, 4, 2, "0.00"},      {-1E-17, 7, 4, " 0.0000"}, {-0.005, 6, 2, " -0.01"},
        {1234.5, 5, 2, nullptr},     {0.0, 4, 2, "0.00"},       {kMiss, 6, 2, "     *"},
        {0.125, 5, 2, " 0.13"},      {2.5, 3, 0, "  3"},        {-2.5, 3, 0, " -3"},
        {99.995, 6, 2, "100.00"},    {99.995, 5, 2, nullptr},   {1E20, 25, 1, "  100000000000000000000.0"},
        {42.0, 2, 0, "42"},          {-42.0, 2, 0, nullptr},
    };
    for (const Case& c : cases) {
        std::string field(static_cast<size_t>(c.w), '?');
        INT4 status = 7;
        mFixedField(c.x, c.w, c.d, field.data(), status);
        if (c.text == nullptr) {
            EXPECT_EQ(status, -1) << c.x;
        } else {
            EXPECT_EQ(status, 0) << c.x;
            EXPECT_EQ(field, c.text) << c.x;
        }
    }
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(NumberFormatTest, ExponentField) {
    struct Case {
        double x;
        INT4 w, s;
        const char* text;
    };
    const Case cases[] = {
        {12345.678, 10, 4, " 1.235E+04"},
        {-0.000123, 9, 3, "-1.23E-04"},
        {9.99, 9, 2, "  1.0E+01"},
        {1E150, 10, 4, "**********"},
        {0.0, 9, 4, "0.000E+00"},
        {123456.0, 5, 7, "1E+05"},
        {-123456.0, 6, 7, "-1E+05"},
        {kMiss, 6, 3, "     *"},
        // Below 1E-99 the exponent takes a third digit (1.5E-99 would read as another number),
        // from a spare blank or else from the mantissa; too narrow a field is filled with "*".
        {1.5E-120, 10, 4, "1.500E-120"},
        {1.5E-120, 11, 4, " 1.500E-120"},
        {-2.25E-176, 9, 7, "-2.3E-176"},
        {4.9E-324, 10, 3, " 4.94E-324"},
        {9.99996E-100, 9, 4, "1.000E-99"},
        {1E-100, 6, 3, "1E-100"},
        {-1E-100, 6, 3, "******"},
        {2.5E-99, 9, 3, " 2.50E-99"},
        {9.96E99, 8, 2, "********"},
        {5.0, 4, 3, "****"},
        {0.5, 9, 2, "  5.0E-01"},
    };
    for (const Case& c : cases) {
        std::string field(static_cast<size_t>(c.w), '?');
        mExponentField(c.x, c.w, c.s, field.data());
        EXPECT_EQ(field, c.text) << c.x;
    }
}

// A value that the table's decimals would show with fewer than 2 significant digits (as 0, or as
// 1 for 1.4) while it has more takes 3 of its own; one that keeps 2, or has no digits past the
// decimals, keeps the table's decimals; where the fixed form does not fit, the exponent form.
TEST_F(NumberFormatTest, NonzeroFieldGivesValuesTheDigitsThatMakeThem) {
    struct Case {
        double x;
        INT4 w, d;
        const char* text;
    };
    const Case cases[] = {
        {0.00987, 10, 2, "   0.00987"},   // 0.01 at two decimals
        {-0.00938, 10, 2, "  -0.00938"},  // -0.01
        {0.51, 10, 0, "     0.510"},      // 1 at no decimals
        {0.004, 10, 2, "   0.00400"},     // 0.00 at two decimals
        {0.0123, 10, 2, "    0.0123"},    // 0.01
        {1.14, 10, 0, "      1.14"},      // 1
        {1.00119, 11, 0, "       1.00"},  // a mean square of a million rows
        {6.4, 11, 0, "       6.40"},      // 6
        {0.000034, 10, 5, " 0.0000340"},  // a mean of small values: 0.00003
        {0.0000174, 10, 5, " 0.0000174"}, // 0.00002
        {-0.0000452, 9, 5, "-4.52E-05"},  // too wide for its field: the exponent form
        {1.5E-9, 8, 2, "1.50E-09"},       {12.4, 10, 0, "        12"}, // two digits
        {0.063, 10, 3, "     0.063"},     {5.0, 10, 0, "         5"},  // no digits past the decimals
        {0.01, 10, 2, "      0.01"},      {0.3, 10, 1, "       0.3"},  {1234.5678, 10, 2, "   1234.57"},
        {-1E-17, 10, 4, " -1.00E-17"},    {0.0, 10, 2, "      0.00"},  {kMiss, 10, 2, "         *"},
    };
    for (const Case& c : cases) {
        std::string field(static_cast<size_t>(c.w), '?');
        mNonzeroField(c.x, c.w, c.d, field.data());
        EXPECT_EQ(field, c.text) << c.x << " at " << c.d;
    }
    mLineClearBuffer();
    mLinePutNonzero(1.00119, 0, 0);
    EXPECT_EQ(putText(), "1.00");
}

TEST_F(NumberFormatTest, Puts) {
    enum Form { Fixed, General, GeneralOrInteger, Exponent, Integer, Fitted };
    struct Case {
        Form form;
        double x;
        INT4 w, digits;
        const char* text;
    };
    const Case cases[] = {
        {Fixed, 3.14159, 0, 2, "3.14"},
        {Fixed, 9.996, 0, 2, "10.00"},
        {Fixed, kMiss, 0, 2, "   *"},
        {Fixed, 1234567890123.0, 0, 0, "1.234568E+12"},
        // too wide for its decimals in a field where the exponent form keeps fewer than 3
        // digits: fewer decimals first (1E-01 and 1.7E+06 would read as other numbers)
        {Fixed, 0.1234, 5, 4, "0.123"},
        {Fixed, 1671460.3, 7, 2, "1671460"},
        {Fixed, 416219.55, 7, 2, " 416220"},
        {Fixed, 12345.678, 7, 2, "12345.7"},
        {Fixed, -12345.678, 7, 2, " -12346"},
        {Fixed, 12345678.0, 7, 2, "1.2E+07"},
        {Fixed, 1234567.0, 9, 3, "1.235E+06"}, // wide enough for the exponent form
        {Fixed, -0.0, 0, 3, "0.000"},
        // a nonzero value never shows as 0: the exponent form, no wider than "0.000" (or the
        // field less one blank), with at most 3 digits; a field too narrow widens
        {Fixed, -0.0004, 0, 3, "-4.00E-04"},
        {Fixed, 0.00049, 5, 3, "5E-04"},
        {Fixed, 0.00049, 9, 3, " 4.90E-04"},
        {Fixed, 1E-12, 8, 4, " 1.0E-12"},
        {Fixed, 1E-300, 8, 4, "  1E-300"},
        {Fixed, 1E-12, 3, 1, "1E-12"},
        {Fixed, 0.0006, 6, 3, " 0.001"},
        {Fixed, -3.25, 0, 1, "-3.3"},
        {General, 3.14159, 10, 4, "     3.142"},
        {General, 0.000012345, 10, 3, " 0.0000123"},
        {General, 0.0, 6, 0, "     0"},
        {General, kMiss, 5, 3, "    *"},
        {GeneralOrInteger, 3.0, 8, 7, "       3"},
        {GeneralOrInteger, -3.0, 8, 7, "      -3"},
        {GeneralOrInteger, 2.5, 8, 7, "2.500000"},
        {GeneralOrInteger, kMiss, 6, 3, "     *"},
        {Exponent, 12345.678, 10, 4, " 1.235E+04"},
        {Exponent, 12345.678, 9, 0, "1.235E+04"},
        {Integer, 42.0, 0, 0, "42"},
        {Integer, -7.0, 4, 0, "  -7"},
        // an integer wider than its field keeps every digit (not 1E+06, nor asterisks)
        {Integer, 1200000.0, 6, 0, "1200000"},
        {Integer, -123456.0, 5, 0, "-123456"},
        {Integer, 600698.0, 4, 0, "600698"},
        {Fitted, 2.5, 10, 6, "2.5"},
        {Fitted, 100.0, 10, 6, "100"},
        {Fitted, 0.125, 10, 2, "0.13"},
        {Fitted, -0.5, 0, 6, "-0.5"},
        {Fitted, 0.0, 10, 6, "0"},
        {Fitted, kMiss, 10, 6, "*"},
        // a tiny value in the exponent form with the digits it has, not 300 zeros
        {Fitted, 1E-300, 0, 6, "1E-300"},
        {Fitted, 2.5E-12, 0, 6, "2.5E-12"},
        {Fitted, 0.00049, 10, 6, "0.00049"},
        {Fitted, 1E15, 0, 6, "1000000000000000"},
    };
    for (const Case& c : cases) {
        mLineClearBuffer();
        switch (c.form) {
        case Fixed:
            mLinePutFixed(c.x, c.w, c.digits);
            break;
        case General:
            mLinePutGeneral(c.x, c.w, c.digits);
            break;
        case GeneralOrInteger:
            mLinePutGeneralOrInteger(c.x, c.w, c.digits);
            break;
        case Exponent:
            mLinePutExponent(c.x, c.w, c.digits);
            break;
        case Integer:
            mLinePutInteger(static_cast<INT4>(c.x), c.w);
            break;
        case Fitted:
            mLinePutFitted(c.x, c.w, c.digits);
            break;
        }
        EXPECT_EQ(putText(), c.text) << c.form << " " << c.x;
    }
    EXPECT_EQ(mGetErrorCount(), 0);
}

// The field of a session table keeps its width: a nonzero value its decimals would show as 0
// takes the exponent form there when one digit fits, else asterisks.
TEST_F(NumberFormatTest, ShownFixedFieldKeepsItsWidth) {
    struct Case {
        double x;
        INT4 w, d;
        const char* text;
    };
    const Case cases[] = {
        {0.00049, 5, 3, "5E-04"}, {2.34E-4, 9, 3, " 2.34E-04"}, {1E-300, 9, 4, " 1.0E-300"},
        {0.0, 5, 3, "0.000"},     {-0.0, 5, 3, "0.000"},        {12.5, 5, 1, " 12.5"},
        {1E-12, 4, 2, "****"}, // too narrow for one digit: asterisks, never 0.00
    };
    for (const Case& c : cases) {
        std::string field(static_cast<std::size_t>(c.w), ' ');
        mShownFixedField(c.x, c.w, c.d, field.data());
        EXPECT_EQ(field, c.text) << c.x << " " << c.w << " " << c.d;
    }
}

TEST_F(NumberFormatTest, CommonFormatOfAnArray) {
    struct Case {
        std::vector<double> values;
        double largest;
        INT4 s, maxDecimals, maxWidth, width, decimals;
    };
    const Case cases[] = {
        {{1.5, 2.25, -3.0}, 3.0, 6, 4, 10, 5, 2},   {{10.0, 20.0, 300.0}, 300.0, 6, 4, 10, 3, 0},
        {{0.001, 0.5, kMiss}, 0.5, 3, 9, 10, 5, 3}, {{1.0 / 3.0, 2.0 / 3.0}, 2.0 / 3.0, 4, 9, 10, 6, 4},
        {{123456.5}, 123456.5, 6, 3, 7, 6, 0},      {{0.0, 0.0}, 0.0, 6, 3, 10, 1, 0},
    };
    for (const Case& c : cases) {
        INT4 width = -1, decimals = -1;
        mArrayFormat(c.values.data(), static_cast<INT4>(c.values.size()), c.largest, c.s, c.maxDecimals,
                     c.maxWidth, width, decimals);
        EXPECT_EQ(width, c.width) << c.values[0];
        EXPECT_EQ(decimals, c.decimals) << c.values[0];
    }
}

TEST_F(NumberFormatTest, ImpossibleRequestsAreReportedAndCounted) {
    INT4 i = 0, d = 0;
    mFormatNumberEngine(5.0, 0, i, d);
    EXPECT_TRUE(reported("127400"));
    char field[4];
    INT4 status = 0;
    mFixedField(1.0, 4, -1, field, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(reported("146600"));
    mFixedField(1.0, 0, 1, field, status);
    EXPECT_EQ(status, -1);
    EXPECT_GE(mGetErrorCount(), 1);
    EXPECT_NE(g_MessageCollector.find(63), nullptr);
}

TEST_F(NumberFormatTest, DecimalCharacterComesFromTheSettingsNotTheCLocale) {
    mSetOutputDecimal(',');
    mLinePutFixed(3.14159, 0, 2);
    mLinePutChar(' ');
    mLinePutExponent(12345.678, 9, 4);
    EXPECT_EQ(putText(), "3,14 1,235E+04");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(NumberFormatTest, PutsNeverPassTheEndOfTheLine) {
    mLineSetPosition(510);
    mLinePutFixed(123456.0, 12, 2);
    EXPECT_EQ(g_iLinePos, kOutputLineColumns);
    mLineEnd();
    ASSERT_EQ(mGetPendingOutput().size(), 1u);
    EXPECT_EQ(mGetPendingOutput()[0].text.size(), 513u); // columns 2 to 514
    EXPECT_EQ(mGetPendingOutput()[0].text.substr(505), "       1");
}

} // namespace
