// REFERENCE pairs: the reordering of factor and response levels and the refusals.
#include "stats/fitting/reference_levels.h"

#include "app/startup/engine_reset.h"
#include "command/argument_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/session_link.h"
#include "support/scan_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ReferenceLevelsTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    static std::string output() {
        std::string out;
        for (const OutputLine& line : mGetPendingOutput())
            out += line.text + "\n";
        return out;
    }

    static ReferencePair number(INT4 column, double value) {
        return {.column = column, .text = false, .textValue = {}, .number = value};
    }
    static ReferencePair text(INT4 column, std::string value) {
        return {.column = column, .text = true, .textValue = std::move(value), .number = 0.0};
    }

    // Column 1: numeric factor with levels 1 to 4; column 2: text factor (texts "a" < "b" < "c");
    // column 3: nested factor; column 5: the response with values 0 and 1 and their counts.
    std::vector<double> numeric{1, 2, 3, 4}, coded{1, 2, 3}, nested{1, 2}, values{1, 0}, counts{7, 3};
    std::vector<std::string> texts{"a", "b", "c"};
    std::vector<ReferenceLevels> factors() {
        return {{.column = 1, .levels = &numeric},
                {.column = 2, .levels = &coded, .textColumn = true, .texts = &texts},
                {.column = 3, .levels = &nested, .nested = true}};
    }
    ReferenceResponse response(bool twoColumn = false, bool ordinal = false) {
        return {.columns = {5},
                .levels = {.column = 5, .levels = &values, .counts = &counts},
                .twoColumnForm = twoColumn,
                .ordinal = ordinal};
    }
};

TEST_F(ReferenceLevelsTest, NamedLevelMovesToTheFrontAndTheOthersKeepTheirOrder) {
    auto f = factors();
    auto r = response();
    bool named = true;
    ASSERT_TRUE(mApplyReferenceLevels(REFERENCE_LOGISTIC, {number(1, 3.0), text(2, "b")}, f, &r, named));
    EXPECT_FALSE(named);
    EXPECT_EQ(numeric, (std::vector<double>{3, 1, 2, 4}));
    EXPECT_EQ(coded, (std::vector<double>{2, 1, 3}));
    // The first level named again changes nothing; a value within the tolerance matches.
    ASSERT_TRUE(mApplyReferenceLevels(REFERENCE_LOGISTIC, {number(1, 3.0), number(1, 2.0000000000001)}, f, &r,
                                      named));
    EXPECT_EQ(numeric, (std::vector<double>{2, 3, 1, 4}));
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(ReferenceLevelsTest, ResponseValueAndItsCountMoveTogether) {
    auto f = factors();
    auto r = response();
    bool named = false;
    ASSERT_TRUE(mApplyReferenceLevels(REFERENCE_LOGISTIC, {number(5, 0.0)}, f, &r, named));
    EXPECT_TRUE(named);
    EXPECT_EQ(values, (std::vector<double>{0, 1}));
    EXPECT_EQ(counts, (std::vector<double>{3, 7}));
}

TEST_F(ReferenceLevelsTest, RefusalsWriteTheirMessageAndStopAtTheFirstBadPair) {
    const struct {
        INT4 mode;
        std::vector<ReferencePair> pairs;
        bool twoColumn, ordinal;
        const char* message;
    } cases[] = {
        {REFERENCE_LOGISTIC,
         {number(9, 1)},
         false,
         false,
         "A reference column must be a response or factor column."},
        {REFERENCE_LIFE, {number(9, 1)}, false, false, "A reference column must be a factor column."},
        {REFERENCE_LOGISTIC, {number(5, 1)}, false, true, "subcommand line.  Use the ORDER subcommand."},
        {REFERENCE_LOGISTIC,
         {number(5, 1)},
         true,
         false,
         "response column on the REFERENCE subcommand line."},
        {REFERENCE_LOGISTIC, {number(3, 1)}, false, false, "cannot be used on nested factors."},
        {REFERENCE_LOGISTIC,
         {text(1, "x")},
         false,
         false,
         "Specify numeric values for numeric columns on the "},
        {REFERENCE_LOGISTIC, {number(2, 1)}, false, false, "Specify text values for text columns on the "},
        {REFERENCE_LOGISTIC, {text(2, " ")}, false, false, "The reference value cannot be a missing value."},
        {REFERENCE_LOGISTIC,
         {number(1, 1.23456E30)},
         false,
         false,
         "The reference value cannot be a missing value."},
        {REFERENCE_LOGISTIC, {number(1, 2.5)}, false, false, "does not appear in the reference column."},
        {REFERENCE_LOGISTIC, {text(2, "d")}, false, false, "does not appear in the reference column."},
        {REFERENCE_LOGISTIC, {number(1, 4), number(1, 7), number(1, 2)}, false, false, "does not appear"},
    };
    for (const auto& c : cases) {
        mResetEngineState();
        numeric = {1, 2, 3, 4};
        auto f = factors();
        auto r = response(c.twoColumn, c.ordinal);
        bool named = false;
        EXPECT_FALSE(
            mApplyReferenceLevels(c.mode, c.pairs, f, c.mode == REFERENCE_LIFE ? nullptr : &r, named))
            << c.message;
        EXPECT_GT(mGetErrorCount(), 0) << c.message;
        EXPECT_NE(output().find(c.message), std::string::npos) << c.message << "\n" << output();
    }
    // The pairs before the bad one were applied; the one after it was not.
    EXPECT_EQ(numeric, (std::vector<double>{4, 1, 2, 3}));
}

// The pairs of a REFERENCE line as the command readers take them from the scanned arguments.
class ReferencePairsTest : public ksxtest::ScanTest {
protected:
    static bool read(const std::string& text, std::vector<ReferencePair>& pairs) {
        line(text, READ_SUBCOMMAND);
        mScanArgumentList();
        return mReadReferencePairs(g_StatementState.iArgCount, pairs);
    }
};

TEST_F(ReferencePairsTest, NumbersConstantsAndTextsAreAppended) {
    setConstant(1, 7.0);
    std::vector<ReferencePair> pairs{{.column = 9, .text = false, .textValue = {}, .number = 1.0}};
    ASSERT_TRUE(read(R"(C1 2.5 C2 K1 C3 "b  " C4 "")", pairs));
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(pairs[0].column, 9);
    EXPECT_EQ(pairs[1].column, 1);
    EXPECT_FALSE(pairs[1].text);
    EXPECT_EQ(pairs[1].number, 2.5);
    EXPECT_EQ(pairs[2].column, 2);
    EXPECT_FALSE(pairs[2].text);
    EXPECT_EQ(pairs[3].column, 3);
    EXPECT_TRUE(pairs[3].text);
    EXPECT_EQ(pairs[3].textValue, "b");
    // a blank text stands for the missing text
    EXPECT_TRUE(pairs[4].text);
    EXPECT_EQ(pairs[4].textValue, " ");
    EXPECT_EQ(errors(), 0);
}

TEST_F(ReferencePairsTest, RefusedLineAddsNoPair) {
    // A line refused at its second pair must leave no pair of its first behind: at a terminal
    // the user types the line again.
    for (const char* text : {"C1 2 C2", "C1 2 C2 C3", "C1 2 3 4", "5 C1"}) {
        mResetEngineState();
        std::vector<ReferencePair> pairs;
        EXPECT_FALSE(read(text, pairs)) << text;
        EXPECT_TRUE(pairs.empty()) << text;
        EXPECT_TRUE(queued(MSG_ILLEGAL_SEQUENCE)) << text;
    }
}

} // namespace
