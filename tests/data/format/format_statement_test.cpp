// FORMAT statements: compiled items, record widths, terminators, and the error report with its
// caret line.
#include "app/startup/engine_reset.h"
#include "data/format/format_statement.h"
#include "services/ksx_message.h"
#include "services/session_link.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    bool compile(const std::string& text, std::deque<std::string> more = {}, INT4 capacity = 200,
                 bool interactive = false) {
        mClearPendingOutput();
        mClearMessages();
        FormatSource source;
        source.line = text;
        auto lines = std::make_shared<std::deque<std::string>>(std::move(more));
        source.nextLine = [lines](std::string& line) {
            if (lines->empty())
                return false;
            line = lines->front();
            lines->pop_front();
            return true;
        };
        source.interactiveTerminal = interactive;
        return mCompileFormat(source, capacity, result);
    }
    std::vector<std::string> output() const {
        std::vector<std::string> out;
        for (const OutputLine& l : mGetPendingOutput())
            if (!l.text.empty())
                out.push_back(l.text);
        return out;
    }
    // kind, first, last of each item.
    std::vector<std::array<INT4, 3>> layout() const {
        std::vector<std::array<INT4, 3>> out;
        for (const FormatItem& i : result.items)
            out.push_back({i.kind, i.first, i.last});
        return out;
    }

    FormatResult result;
};

using Layout = std::vector<std::array<INT4, 3>>;

TEST_F(FormatTest, ItemsWidthsAndTerminators) {
    ASSERT_TRUE(compile("FORMAT (F5.2,A3)."));
    EXPECT_EQ(layout(), (Layout{{4, 1, 5}, {1, 6, 8}}));
    EXPECT_EQ(result.items[0].word3, 2);
    EXPECT_EQ(result.items[1].word3, -1);
    EXPECT_EQ(result.dataItems, 2);
    EXPECT_EQ(result.recordWidth, 8);
    EXPECT_EQ(result.terminator, 1);

    ASSERT_TRUE(compile("FORMAT (3F4.1);"));
    EXPECT_EQ(layout(), (Layout{{4, 1, 4}, {4, 5, 8}, {4, 9, 12}}));
    EXPECT_EQ(result.terminator, 0);

    ASSERT_TRUE(compile("format (2(I3,1X));"));
    EXPECT_EQ(layout(), (Layout{{6, 1, 3}, {11, 4, 4}, {6, 5, 7}, {11, 8, 8}}));
    EXPECT_EQ(result.dataItems, 2);
    EXPECT_EQ(result.reversionIndex, 1);

    ASSERT_TRUE(compile("FORMAT (2(A1));"));
    EXPECT_EQ(result.recordWidth, 2);
    ASSERT_TRUE(compile("FORMAT (A1,A1);"));
    EXPECT_EQ(result.recordWidth, 4);

    ASSERT_TRUE(compile("FORMAT (f5.2, a3, x, t20, 'ab', /, e10.3);"));
    EXPECT_EQ(layout(),
              (Layout{{4, 1, 5}, {1, 6, 8}, {11, 9, 9}, {10, 20, 20}, {12, 20, 21}, {9, 0, 0}, {3, 1, 10}}));
    EXPECT_EQ(result.literals, std::vector<std::string>{"ab"});
    EXPECT_EQ(result.recordWidth, 21);

    ASSERT_TRUE(compile("FORMAT (DT10 m/d/yy, F3);"));
    EXPECT_EQ(layout(), (Layout{{13, 1, 10}, {4, 11, 13}}));

    ASSERT_TRUE(compile("FORMAT (F5.2,&", {"A3)."}));
    EXPECT_EQ(layout(), (Layout{{4, 1, 5}, {1, 6, 8}}));

    ASSERT_TRUE(compile("FORMAT (F5.2)"));
    EXPECT_EQ(result.terminator, -1);
    EXPECT_EQ(output(), std::vector<std::string>{" * Subcommand does not end in . or ;"});
    ASSERT_TRUE(compile("FORMAT (F5.2)", {}, 200, true));
    EXPECT_EQ(result.terminator, 0);
    EXPECT_EQ(output(), std::vector<std::string>{" * Subcommand does not end in . or ; (; assumed)"});
}

TEST_F(FormatTest, CaretLineAndMessages) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"FORMAT (F5.5);", {"               +", "* ERROR * Invalid format construct at or before +."}},
        {"FORMAT (F33.2);", {"              +", "* ERROR * Invalid format construct at or before +."}},
        {"FORMAT (A81);", {"              +", "* ERROR * Invalid format construct at or before +."}},
        {"FORMAT (L5);", {"            +", "* ERROR * Invalid format construct at or before +."}},
        {"FORMAT (3T5);", {"             +", "* ERROR * Invalid format construct at or before +."}},
        {"FORMAT (2'ab');", {"             +", "* ERROR * Invalid format construct at or before +."}},
        {"FORMAT (F5.2 A3);", {"                 +", "* ERROR * Invalid format construct at or before +."}},
        {"FORMAT (F5.2", {"* ERROR * Missing or unmatched parenthesis."}},
        {"FORMAT (F5.2,(A3)", {"* ERROR * Missing or unmatched parenthesis."}},
        {"FORMAT (F5.2,;", {"* ERROR * Missing or unmatched parenthesis."}},
        {"FORMAT ((((((((((((A1))))))))))));", {"* ERROR * Format too long or too complex."}},
        {"FORMAT (200010X);", {"* ERROR * Format too long or too complex."}},
        {"FORMAT ('abc);", {"* ERROR * Unmatched quotes."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(compile(c.text));
        EXPECT_EQ(output(), c.lines);
        EXPECT_TRUE(result.items.empty());
        EXPECT_EQ(result.dataItems, 0);
        EXPECT_GT(mGetErrorCount(), 0);
    }
    EXPECT_FALSE(compile("FORMAT (5F4)", {}, 4));
    EXPECT_EQ(output(), std::vector<std::string>{"* ERROR * Format too long or too complex."});
    EXPECT_FALSE(compile("FORMAT ('" + std::string(121, 'x') + "');"));
    EXPECT_NE(g_MessageCollector.find(106), nullptr);
}

TEST_F(FormatTest, HostileTextDoesNotCrash) {
    const std::vector<std::string> texts = {
        "",
        "FORMAT",
        "FORMAT (",
        "FORMAT )",
        "(",
        "FORMAT (" + std::string(10000, '('),
        "FORMAT (" + std::string(5000, '/') + ")",
        "FORMAT (99999999999999999999F5)",
        "FORMAT (DT)",
        "FORMAT (DT50 x)",
        "FORMAT (F5.99999999)",
        "FORMAT (T0)",
        "FORMAT (0X)",
        "FORMAT (20000(20000(A80)))",
        "FORMAT (" + std::string(3000, 'X') + ")",
        "FORMAT (&",
        "FORMAT (A1,+",
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t.substr(0, 40));
        compile(t, {"&", "&", "F5)"});
    }
    std::string many = "FORMAT (";
    for (int i = 0; i < 1100; ++i)
        many += "A1,";
    many += "A1).";
    EXPECT_FALSE(compile(many, {}, 5000));
    EXPECT_EQ(output(), std::vector<std::string>{"* ERROR * Number of format items must be less than 1000."});
}

} // namespace
