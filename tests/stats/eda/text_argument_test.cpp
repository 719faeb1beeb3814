// The quoted text argument of a subcommand line: doubled quotes, the empty text, two texts, the
// capacity, and lines without a terminator, outside interactive use (faults are errors).
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "stats/eda/text_argument.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class TextArgumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_OutputState;
        g_OutputState.bInteractive = 0;
        mClearMessages();
        mSetErrorCount(0);
    }
    void TearDown() override {
        g_OutputState = saved;
        mClearMessages();
        mSetErrorCount(0);
    }
    struct Result {
        std::string text;
        INT4 length = 0, error = 0, end = 0;
    };
    Result read(const std::string& line, INT4 capacity = 512) {
        FreeReadState& r = g_FreeReadState;
        std::memset(r.lineBuffer, ' ', sizeof r.lineBuffer);
        std::memcpy(r.lineBuffer, line.data(), line.size());
        r.lineLength = 160;
        Result out;
        out.text = "unchanged";
        mReadTextArgument(0, capacity, out.text, out.length, out.error, out.end);
        return out;
    }
    OutputState saved;
};

TEST_F(TextArgumentTest, TextsAndEndings) {
    Result r = read("  TITLE 'It''s';");
    EXPECT_EQ(r.text, "It's");
    EXPECT_EQ(r.length, 4);
    EXPECT_EQ(r.end, 0);
    r = read("  TITLE 'A chart # of breaks'.");
    EXPECT_EQ(r.text, "A chart # of breaks");
    EXPECT_EQ(r.end, 1);
    r = read("  TITLE ''.");
    EXPECT_EQ(r.text, "unchanged");
    EXPECT_EQ(r.length, 0);
    EXPECT_EQ(r.error, 0);
    r = read("  TITLE 'abc'.", 3);
    EXPECT_EQ(r.text, "abc");
}

TEST_F(TextArgumentTest, FaultsOutsideInteractiveUse) {
    const char* lines[] = {"  TITLE 'a' 'b'.", "  TITLE 'abcd'.", "  TITLE 'abc' # no end", "  TITLE 'abc."};
    for (const char* line : lines) {
        const Result r = read(line, 3);
        EXPECT_EQ(r.error, 1) << line;
        EXPECT_EQ(r.length, 0) << line;
        EXPECT_EQ(r.end, 1) << line;
        EXPECT_GT(mGetErrorCount(), 0) << line;
        mClearMessages();
        mSetErrorCount(0);
    }
}

} // namespace
