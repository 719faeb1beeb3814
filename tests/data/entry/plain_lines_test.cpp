// The quick reading of plain data lines: numbers exactly as strtod rounds them, and every
// number the command reader would refuse or read otherwise left to it.
#include "support/data_session_fixture.h"

#include "data/entry/plain_lines.h"
#include "services/ksx_message.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

using PlainLinesTest = DataSessionTest;

// Hard cases of decimal conversion inside the engine's range of numbers: halfway cases between
// two doubles, mantissas of 17 to 35 digits, signs, a leading "+", ".5" and "5.", exponents
// with and without sign.
const char* const kHardNumbers[] = {
    "9007199254740993",
    "9007199254740995",
    "0.30000000000000004",
    "123456789012345678901234567890",
    "0.1000000000000000055511151231257827",
    "1.00000000000000011102230246251565",
    "2.2250738585072012e-10",
    "-0",
    "+5",
    ".5",
    "5.",
    "-.5",
    "1E5",
    "1e+05",
    "1E-5",
    "2.5E-30",
    "1.7976931348623157E20",
    "4.9406564584124654E-20",
    "0.1",
    "-7.25e3",
    "1e37",
    "8.988465674311579e17",
    "0.000000000000000000000000000001",
    "1E-308",
    "4.9E-324",
    "4.940656458412E-30",
};

TEST(PlainLines, NumbersAreRoundedAsStrtodRoundsThem) {
    for (const char* text : kHardNumbers) {
        const std::string s(text);
        const char* p = s.data();
        double value = 0;
        ASSERT_TRUE(mParsePlainNumber(p, s.data() + s.size(), '.', value)) << text;
        EXPECT_EQ(p, s.data() + s.size()) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value),
                  std::bit_cast<std::uint64_t>(std::strtod(text, nullptr)))
            << text;
    }
}

TEST(PlainLines, NumbersTheCommandReaderTreatsOtherwiseAreLeftToIt) {
    // Above the engine's range, more than 35 digits, Fortran-style exponents, words.
    const char* const cases[] = {"1E308",   "1e38", "1234567890123456789012345678901234567",
                                 "1-5",     "1+5",  "1D5",
                                 "1E12345", "inf",  "nan",
                                 "0x10",    "-",    ".",
                                 "+"};
    for (const char* text : cases) {
        std::vector<double> values;
        EXPECT_FALSE(mParsePlainLine(text, '.', ' ', values)) << text;
    }
    struct Line {
        const char* text;
        char separator;
        bool plain;
        std::vector<double> values;
    };
    const Line lines[] = {
        {"  1   2  ", ' ', true, {1, 2}}, {"* 7", ' ', true, {kMissingValue, 7}},
        {"1,2, 3", ',', true, {1, 2, 3}}, {"", ' ', true, {}},
        {"1,,2", ',', false, {}},         {",1", ',', false, {}},
        {"1,", ',', false, {}},           {"3,4", ' ', false, {}},
        {"1\t2", ' ', false, {}},         {"1 # note", ' ', false, {}},
        {"1 2 &", ' ', false, {}},        {"1.2.3", ' ', false, {}},
        {"**", ' ', false, {}},           {"2 3.", ' ', true, {2, 3}},
    };
    for (const Line& line : lines) {
        std::vector<double> values;
        EXPECT_EQ(mParsePlainLine(line.text, '.', line.separator, values), line.plain) << line.text;
        if (line.plain) {
            EXPECT_EQ(values, line.values) << line.text;
        }
    }
}

TEST_F(PlainLinesTest, ADataFileReadsBackBitIdentical) {
    // Through READ from a named file (the quick way) and typed (the command reader) alike.
    const std::string name = "/tmp/ksx_plain_" + std::to_string(::getpid()) + ".dat";
    std::string typed = "READ C2\n";
    {
        std::ofstream out(name);
        for (const char* text : kHardNumbers) {
            out << text << "\n";
            typed += std::string(text) + "\n";
        }
    }
    type("READ '" + name + "' C1");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    std::remove(name.c_str());
    type(typed + "END");
    read();
    mPrepareCommandText();
    mDispatchCommand(result);
    const std::vector<double> fromFile = numbers(1), fromTyping = numbers(2);
    ASSERT_EQ(fromFile.size(), std::size(kHardNumbers));
    ASSERT_EQ(fromTyping.size(), std::size(kHardNumbers));
    for (std::size_t i = 0; i < fromFile.size(); ++i) {
        const std::uint64_t expected = std::bit_cast<std::uint64_t>(std::strtod(kHardNumbers[i], nullptr));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fromFile[i]), expected) << kHardNumbers[i];
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fromTyping[i]), expected) << kHardNumbers[i];
    }
}

} // namespace
