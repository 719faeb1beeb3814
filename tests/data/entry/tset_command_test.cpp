// TSET's scanner: strings, repeat factors and groups, doubled quotes, and the errors with the
// place of the faulty token.
#include "data/entry/tset_command.h"

#include "app/startup/engine_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TsetScan : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(TsetScan, StringsGroupsAndFactors) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> strings;
        INT4 widest;
    };
    const Case cases[] = {
        {{"\"ab\" \"abcdef\""}, {"ab", "abcdef"}, 6},
        {{"3(\"x\")"}, {"x", "x", "x"}, 1},
        {{"2(\"a\" \"b\")"}, {"a", "b", "a", "b"}, 1},
        {{"(\"a\" \"b\")2"}, {"a", "a", "b", "b"}, 1},
        {{"2(\"a\"", "\"b\")2"}, {"a", "a", "b", "b", "a", "a", "b", "b"}, 1},
        {{"\"say \"\"hi\"\"\""}, {"say \"hi\""}, 8},
        {{"\"\""}, {" "}, 1},
        {{"\"a\",\"b\" &"}, {"a", "b"}, 1},
    };
    for (const Case& c : cases) {
        TsetScanner scanner;
        for (const std::string& line : c.lines)
            EXPECT_EQ(scanner.scanLine(line), TsetScanner::Step::More) << c.lines.front();
        EXPECT_EQ(scanner.strings(), c.strings) << c.lines.front();
        EXPECT_EQ(scanner.widest(), c.widest) << c.lines.front();
    }
}

TEST_F(TsetScan, ErrorsMarkTheFaultyToken) {
    struct Case {
        std::string line;
        INT4 code;
        INT4 at;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"\"ok\" 5", 10, 6, {"ok"}},
        {"1:3", 9, 2, {}},
        {"\"a\" :", 9, 5, {"a"}},
        {"(\"a\" (\"b\"))", 2, 6, {}},
        {"\"a\")", 4, 4, {"a"}},
        {"\"open", 11, 1, {}},
        {"0(\"a\")", 3, 1, {}},
        {"*", 10, 1, {}},
        {"*(\"a\")", 3, 1, {}},
        {"(\"a\")0", 3, 6, {}},
        {"C5", 8, 1, {}},
        // a quoted name in the data that is no stored constant is a mistyped string
        {"\"a\" 'Nowhere'", 10, 5, {"a"}},
        {"'*'(\"a\")", 3, 1, {}},
        {"\"a\" Nowhere", 7, 5, {"a"}},
        {"(\"a\")'Nowhere'", 3, 6, {}},
    };
    for (const Case& c : cases) {
        TsetScanner scanner;
        EXPECT_EQ(scanner.scanLine(c.line), TsetScanner::Step::Error) << c.line;
        EXPECT_EQ(scanner.errorCode(), c.code) << c.line;
        EXPECT_EQ(scanner.errorAt(), c.at) << c.line;
        EXPECT_EQ(scanner.strings(), c.kept) << c.line;
    }
}

TEST_F(TsetScan, LongestStringIsEightyCharacters) {
    TsetScanner scanner;
    EXPECT_EQ(scanner.scanLine("\"" + std::string(80, 'a') + "\""), TsetScanner::Step::More);
    EXPECT_EQ(scanner.scanLine("\"" + std::string(81, 'a') + "\""), TsetScanner::Step::TooLong);
    // A doubled quote counts two as written.
    EXPECT_EQ(scanner.scanLine("\"" + std::string(79, 'a') + "\"\"\""), TsetScanner::Step::TooLong);
}

} // namespace
