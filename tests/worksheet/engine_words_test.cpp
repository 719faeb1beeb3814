#include "app/startup/engine_reset.h"
#include "files/state_variables_part.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/random.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/test_defaults.h"
#include "worksheet/engine_constants.h"
#include "worksheet/engine_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

class EngineWordsTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(EngineWordsTest, ConstantsAreExact) {
    EXPECT_EQ(std::bit_cast<uint64_t>(mGetConstsXMiss()), 0x462F2A2831AE5ED5u);
    EXPECT_EQ(std::bit_cast<uint64_t>(mGetXMiss()), 0x462F2A2831AE5ED5u);
    EXPECT_EQ(std::bit_cast<uint64_t>(mGetConstsXNegBig()), 0xC62F2689C074B614u);
    EXPECT_EQ(mGetXBig(), 1.001E18);
    EXPECT_EQ(mGetConstsXBig(), 1.001E18);
    EXPECT_EQ(mGetConstsXEps(), 1E-12);
    EXPECT_EQ(mGetConstsXEpsC(), 1E-12);
    EXPECT_EQ(mGetPi(), 3.141592653589793);
    EXPECT_EQ(mGetE(), 2.718281828459045);
    EXPECT_EQ(mNearestInteger(2.5), 3.0);
    EXPECT_EQ(mNearestInteger(-2.5), -3.0);
    EXPECT_EQ(mNearestInteger(-2.4), -2.0);
    EXPECT_EQ(g_EngineConstants.constantCount * 2, 2000);
}

TEST_F(EngineWordsTest, BriefLevelIsClampedAndWrittenBack) {
    struct Case {
        INT4 given, stored;
    };
    for (const Case c : {Case{9, 6}, Case{-2, 0}, Case{3, 3}}) {
        INT4 level = c.given;
        mSetBriefLevel(level);
        EXPECT_EQ(level, c.stored);
        EXPECT_EQ(mGetBriefLevel(), c.stored);
    }
    g_iClassBriefLevel = 11;
    EXPECT_EQ(mSyncBriefLevel(0), 6);
    EXPECT_EQ(mGetBriefLevel(), 6);
    INT4 two = 2;
    mSetBriefLevel(two);
    EXPECT_EQ(mSyncBriefLevel(1), 2);
    EXPECT_EQ(g_iClassBriefLevel, 2);
}

TEST_F(EngineWordsTest, EngineAndPendingSwitches) {
    EXPECT_EQ(mSetEngineSwitch(1), 1);
    EXPECT_EQ(mSetEngineSwitch(3), 0);
    EXPECT_EQ(mSetEngineSwitch(3), 1);
    EXPECT_EQ(mSetEngineSwitch(7), 1);
    EXPECT_EQ(mSetEngineSwitch(0), 0);
    EXPECT_EQ(mGetPendingSwitch(), 1);
    mSetPendingSwitch(0);
    EXPECT_EQ(mGetPendingSwitch(), 0);
    mSetPendingSwitch(-5);
    EXPECT_EQ(mGetPendingSwitch(), 1);
}

TEST_F(EngineWordsTest, CommandNameCopiesUpToTheFirstBlank) {
    struct Case {
        const char* word;
        INT4 copied;
        const char* text;
    };
    for (const Case c : {Case{"LET ", 4, "LET "}, Case{"PLOT", 4, "PLOT"}, Case{"IF  ", 3, "IF "}}) {
        std::memcpy(g_StatementState.szCommandWord, c.word, 4);
        char out[4] = {'#', '#', '#', '#'};
        EXPECT_EQ(mGetCommandNameC(out), c.copied) << c.word;
        EXPECT_EQ(std::string(out, c.copied), c.text);
    }
    std::memcpy(g_FreeReadState.lastCommandWord, "ZE  ", 4);
    char out[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(mGetCommandWord2C(out), 4);
    EXPECT_EQ(std::string(out, 4), "ZE##");
}

TEST_F(EngineWordsTest, ReaderWords) {
    const std::string line = "PRINT C1;";
    mSetScanTextC(line.data(), static_cast<INT4>(line.size()));
    char text[2050];
    EXPECT_EQ(mGetInputLineText(text), 9);
    g_FreeReadState.scanPosition = 8; // the character after it is ";"
    EXPECT_EQ(mIsSemicolonNext(), 1);
    EXPECT_EQ(mIsCommandEnd(), 0);
    g_FreeReadState.scanPosition = 9;
    EXPECT_EQ(mIsSemicolonNext(), 0);
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    EXPECT_EQ(mIsCommandEnd(), 1);
    g_FreeReadState.scanPosition = 5000; // outside the line: nothing follows
    EXPECT_EQ(mIsSemicolonNext(), 0);

    std::memcpy(g_FreeReadState.fileNameText, "data.ksx", 8);
    g_FreeReadState.fileNameLength = 8;
    char name[261];
    EXPECT_EQ(mGetCommandFileNameC(name), 8);
    EXPECT_STREQ(name, "data.ksx");
    g_FreeReadState.fileNameLength = 9999;
    EXPECT_EQ(mGetCommandFileNameC(name), 260);

    std::memcpy(g_StatementState.szRequestText, "ERASE C1", 8);
    char last[80];
    EXPECT_EQ(mGetLastCommandTextE(last), 8);

    mSetArgId(2, 17);
    EXPECT_EQ(mGetArgIdC(2), 17);
    EXPECT_EQ(mGetArgIdC(3), 0);
    EXPECT_EQ(mGetArgIdC(0), 0);

    g_OutputState.iInputUnit = 20;
    EXPECT_EQ(mIsInputFromFile(), 1);
    EXPECT_EQ(mIsOutputToFile(), 0);
}

TEST_F(EngineWordsTest, TrackedUnitsAndCounts) {
    mTrackFileUnit(21, 1);
    mTrackFileUnit(22, 1);
    EXPECT_EQ(mHasTrackedFileUnits(), 1);
    mTrackFileUnit(21, 0);
    EXPECT_EQ(g_EngineWords.trackedFileUnits, std::vector<INT4>{22});
    mTrackFileUnit(22, 0);
    EXPECT_EQ(mHasTrackedFileUnits(), 0);

    mSetLargestRowCount(0);
    EXPECT_EQ(g_EngineConstants.largestRowCount, 1);
    mSetCellStoreSize(3000);
    EXPECT_EQ(mGetFreeCellsC(), 990);
    EXPECT_EQ(mReturnTrue(0), 1);
}

TEST_F(EngineWordsTest, EngineCellsAreCutToEight) {
    double in[12];
    for (int i = 0; i < 12; ++i)
        in[i] = i + 0.5;
    INT4 count = 12;
    mRestoreEngineCells(in, count);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(g_DefaultTestParameters[7], 7.5);
    double out[8] = {};
    count = 3;
    mSaveEngineCells(out, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(out[2], 2.5);
    EXPECT_EQ(out[3], 0.0);
}

TEST_F(EngineWordsTest, SessionStartRecord) {
    const auto bytes = CmStateVariablesPart::mWrite();
    const INT4 expected[20] = {2, 1,  0,  60, 0,          79,         160, 1, 1, 0,
                               0, 57, 17, 1,  2147000000, 2147000000, 0,   1, 1, 1};
    for (int i = 0; i < 20; ++i) {
        const uint32_t v = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                           static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
        EXPECT_EQ(static_cast<INT4>(v), expected[i]) << "offset " << 4 * i;
    }
    EXPECT_EQ(bytes[80], 0x00); // 3.0 little-endian: 00 .. 00 08 40
    EXPECT_EQ(bytes[86], 0x08);
    EXPECT_EQ(bytes[87], 0x40);
}

TEST_F(EngineWordsTest, StateRecordRoundTripsBitExact) {
    // Every restored word and every double set to a distinctive value.
    INT4 brief = 5;
    mSetBriefLevel(brief);
    g_SessionControl.bShowTitles = 0;
    g_SessionControl.bEchoExecLines = 1;
    g_OutputState.iBatchHeight = 66;
    g_OutputState.iScreenHeight = 24;
    g_OutputState.iOutputWidth = 132;
    g_FreeReadState.lineLength = 512;
    g_SessionControl.bFitConstant = 0;
    g_OutputState.bInteractive = 0;
    g_SessionControl.iGraphWidth = 70;
    g_SessionControl.iGraphHeight = 30;
    g_SessionControl.bProfessionalGraphics = 0;
    mSetRandomBase(123456789.0);
    const double cells[8] = {-0.0,
                             std::numeric_limits<double>::quiet_NaN(),
                             1.23456E30,
                             -1.234E30,
                             std::numeric_limits<double>::denorm_min(),
                             1e308,
                             -7.25,
                             3.0};
    INT4 eight = 8;
    mRestoreEngineCells(cells, eight);
    const auto saved = CmStateVariablesPart::mWrite();

    INT4 words[20];
    mSaveEngineState(words);
    words[9] = 1; // the macro switches are restored too
    words[10] = 1;
    words[16] = 1;
    mRestoreEngineState(words);
    const auto withMacroSwitches = CmStateVariablesPart::mWrite();

    mResetEngineState();
    mSetRandomBase(123456789.0); // seeds are written but not read back
    ASSERT_TRUE(CmStateVariablesPart::mRead(withMacroSwitches));
    EXPECT_EQ(CmStateVariablesPart::mWrite(), withMacroSwitches);
    EXPECT_EQ(g_OutputState.iPageLength, 24);
    EXPECT_EQ(std::memcmp(saved.data() + 80, withMacroSwitches.data() + 80, 64), 0);
    EXPECT_EQ(std::bit_cast<uint64_t>(g_DefaultTestParameters[1]),
              std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(std::signbit(g_DefaultTestParameters[0]));
}

TEST_F(EngineWordsTest, DamagedRecordIsKeptUsable) {
    auto bytes = CmStateVariablesPart::mWrite();
    const auto put = [&](int offset, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, 99);          // BRIEF
    put(20, 0xFFFFFFFF); // output width -1
    put(24, 0x7FFFFFFF); // command-line length
    EXPECT_FALSE(CmStateVariablesPart::mRead(std::span(bytes).first(143)));
    EXPECT_EQ(mGetBriefLevel(), 2);
    ASSERT_TRUE(CmStateVariablesPart::mRead(bytes));
    EXPECT_EQ(mGetBriefLevel(), 6);
    // A width out of its command's range takes the session's default, with a note.
    EXPECT_EQ(mGetOutputWidthE(), 79);
    EXPECT_EQ(mGetCommandLineWidthE(), 160);
}

// Saved input widths at and past the ends of IW's range (9 to 512): those within are kept, the
// others (0, 1, -1 among them) give the default 160.
TEST_F(EngineWordsTest, SavedInputWidthOutOfRangeTakesTheDefault) {
    struct Case {
        INT4 saved, used;
    };
    for (const Case c : {Case{9, 9}, Case{512, 512}, Case{80, 80}, Case{0, 160}, Case{1, 160}, Case{-1, 160},
                         Case{8, 160}, Case{513, 160}}) {
        INT4 words[kEngineStateWords];
        mSaveEngineState(words);
        words[6] = c.saved;
        mRestoreEngineState(words);
        EXPECT_EQ(mGetCommandLineWidthE(), c.used) << c.saved;
    }
}

} // namespace
