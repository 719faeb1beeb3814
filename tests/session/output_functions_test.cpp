#include "app/startup/engine_reset.h"
#include "host/exports/exports.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "session/output_functions.h"
#include "tests/support/box_recorder.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class OutputFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    static std::string endedLine() {
        mPutLine();
        return mGetPendingOutput().empty() ? std::string("<none>") : mGetPendingOutput().back().text;
    }
};

TEST_F(OutputFunctionsTest, CountsBeyondTheTextPutOnlyTheText) {
    ksxtest::BoxRecorder boxes;
    const char text[] = "ABC";
    mPutNString(text, 2);
    mPutNString(text, 1000); // reported; only "ABC" is put
    mPutTrimString("x  ", 3);
    mPutTrimString("   ", 3);
    mPutNString(nullptr, 5);
    mPutTextString(nullptr);
    EXPECT_EQ(endedLine(), "ABABCx ");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("fiCount <= fiLength"), std::string::npos);
}

TEST_F(OutputFunctionsTest, FormatIntoABuffer) {
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    mFOutData(kMissingValue, 6, 2, buffer);
    EXPECT_STREQ(buffer, "     *");
    mFOutData(3.14159, 6, 2, buffer);
    EXPECT_STREQ(buffer, "  3.14");
    // too wide for 4 decimals: fewer, rather than 1E-01, which would read as 0.1
    mFOutData(0.1234, 5, 4, buffer);
    EXPECT_STREQ(buffer, "0.123");
    std::string out = "old";
    mFormatFixedToCString(-2.5, 5, 1, out);
    EXPECT_EQ(out, " -2.5");
}

TEST_F(OutputFunctionsTest, AssertionReportNamesTheSourceFile) {
    struct Case {
        const char* file;
        INT4 line;
        const char* text;
    };
    const Case cases[] = {
        {"", 12, "* ASSERTION FAILED IN MODULE UNKNOWN  AT LINE 12    "},
        {nullptr, 12, "* ASSERTION FAILED IN MODULE UNKNOWN  AT LINE 12    "},
        {"C:\\src\\OutputTable.cpp", 0, "* ASSERTION FAILED IN MODULE OutputTa AT LINE ??????"},
        {"/src/session/a.cpp", 999999, "* ASSERTION FAILED IN MODULE a.cpp    AT LINE 999999"},
        {"b.cpp", 1000000, "* ASSERTION FAILED IN MODULE b.cpp    AT LINE ??????"},
    };
    for (const Case& c : cases) {
        mPutAssertion(c.file, c.line);
        ASSERT_FALSE(mGetPendingOutput().empty());
        EXPECT_EQ(mGetPendingOutput().back().text, c.text);
    }
    EXPECT_NE(g_MessageCollector.find(63), nullptr);
}

TEST_F(OutputFunctionsTest, TitlesIdsAndExports) {
    mSetOutputTitle(std::string(100, 'a').c_str());
    EXPECT_EQ(mCapturedSessionLink().titleText, std::string(80, 'a'));
    mPutIDString(63 + 0x10000); // the low 16 bits
    EXPECT_EQ(endedLine(), "Error in Kestrix system.  Please send complete input and output to Kestrix Inc.");
    mRegisterOutputExports();
    using PutText = void (*)(const char*);
    PutText put = host::findExportAs<PutText>("mPutTextString");
    ASSERT_NE(put, nullptr);
    put("via export");
    EXPECT_EQ(endedLine(), "via export");
}

TEST_F(OutputFunctionsTest, CommonFormatsAndDecimalsForARange) {
    ksxtest::BoxRecorder boxes;
    INT4 width = 0, decimals = 0;
    const double values[] = {1.5, -2.25, kMissingValue};
    mFormatArray(values, 3, 6, 4, 10, &width, &decimals);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(decimals, 2);
    const std::vector<double> column = {0.0123, 5.0, 250.0};
    EXPECT_EQ(mDecimalsForRange(column, 3, 3, 9, 0, 0), 0);
    EXPECT_EQ(mDecimalsForRange(column, 3, 3, 9, 0, 2), 2);
    EXPECT_EQ(mDecimalsForRange(column, 3, 3, 9, 1, 10), 0); // reported, runs to the end
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("i4StartIndex+i4NumToProcess <= rvdCol.size()"), std::string::npos);
}

} // namespace
