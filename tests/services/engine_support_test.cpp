#include "app/startup/engine_reset.h"
#include "base/engine_text.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/session_link.h"
#include "tests/support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

class EngineSupportTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetNumberPunctuation();
    }
    void TearDown() override {
        mResetNumberPunctuation();
        mResetEngineState();
    }
};

TEST_F(EngineSupportTest, EndWordIsFollowedByABlank) {
    struct Case {
        const char* text;
        INT4 expected;
    };
    const Case cases[] = {{"  end  ", 1}, {"END ", 1}, {"eNd x", 1}, {"ENDO ", 0},
                          {"  ENDIF", 0}, {"END", 0},  {"", 0},      {"   ", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(mMatchWordIgnoreBlanks(c.text), c.expected) << '"' << c.text << '"';
}

TEST_F(EngineSupportTest, CharactersAndSeparators) {
    EXPECT_EQ(mIsCharAlphaByRef("a1"), 1);
    EXPECT_EQ(mIsCharDigitByRef("a1"), 0);
    EXPECT_EQ(mIsCharAlphaNumericByRef(""), 0);
    EXPECT_EQ(mIsCharColumnAbbrByRef("c"), 1);
    EXPECT_EQ(mIsCharMatrixAbbrByRef("M"), 1);
    EXPECT_EQ(mIsCharKonstantAbbrByRef("C"), 0);
    EXPECT_EQ(mUpperFirstCharByRef("xy"), 'X');
    mSetOutputDecimalByRef(",;");
    mSetOutputListSeparatorByRef("");
    char c = 0;
    mGetOutputDecimalByRef(c);
    EXPECT_EQ(c, ',');
    mGetOutputListSeparatorByRef(c);
    EXPECT_EQ(c, ',');
}

TEST_F(EngineSupportTest, MonthNamesOnlyForOneToTwelve) {
    char text[12];
    std::fill(std::begin(text), std::end(text), '#');
    mGetMonthNameByRef(13, text, 12);
    EXPECT_EQ(std::string(text, 12), std::string(12, '#'));
    mGetMonthNameByRef(1, text, 12);
    EXPECT_NE(text[0], '#');
    EXPECT_EQ(text[11], ' ');
}

TEST_F(EngineSupportTest, FlagsAndResetOfMessages) {
    g_bUserBreak = 1;
    EXPECT_EQ(mGetUserBreak(), 1);
    mClearUserBreak();
    EXPECT_EQ(mGetUserBreak(), 0);
    mSetFloatingPointError(3);
    EXPECT_EQ(mGetFloatingPointError(), 3);
    EXPECT_EQ(mTakeFloatingPointError(), 3);
    EXPECT_EQ(mGetFloatingPointError(), 0);
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    mResetIERROR();
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(mHasQueuedMessages(), 0);
}

TEST_F(EngineSupportTest, Questions) {
    ksxtest::BoxRecorder boxes;
    boxes.answers = {host::IDYES, host::IDNO, host::IDYES};
    EXPECT_EQ(mCheckExecExtension(3, "RUN.MAC"), 0); // Yes: go on
    EXPECT_EQ(mCheckExecExtension(3, "run.mac"), 1); // No: refuse
    EXPECT_EQ(mCheckExecExtension(3, "run.ksx"), 0);
    EXPECT_EQ(mCheckExecExtension(2, "run.mac"), 0);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The EXECUTE command is expecting a file name with the extension: .KSX and you "
              "have specified RUN.MAC.  Do you wish to continue anyway?  ");
    EXPECT_EQ(mConfirmReplaceFile("out.txt"), 1);
    EXPECT_EQ(boxes.boxes[2].text, "Replace out.txt ?");
    EXPECT_EQ(mCheckKeyboardInput(), 1);
    mCapturedSessionLink().commandsOn = false;
    EXPECT_EQ(mCheckKeyboardInput(), 0);
    EXPECT_EQ(boxes.boxes.back().caption, "KESTRIX");
}

TEST_F(EngineSupportTest, TextReaderReadsPaddedLines) {
    const std::string path = ::testing::TempDir() + "/reader_test_" + std::to_string(::getpid()) + ".txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("\xEF\xBB\xBF"
               "first\r\nsecond\r\nZo\xC3\xAB",
               file);
    std::fclose(file);
    TextReader* reader = nullptr;
    INT4 failed = 0;
    mOpenTextReaderByRef(path, reader, failed);
    ASSERT_EQ(failed, 0);
    char line[8];
    INT4 atEnd = 0;
    mReadTextLineByRef(reader, line, 8, atEnd);
    EXPECT_EQ(std::string(line, 8), "first   ");
    mReadTextLineByRef(reader, line, 8, atEnd);
    EXPECT_EQ(std::string(line, 8), "second  ");
    // UTF-8 (as this file is), decoded to the system's text
    mReadTextLineByRef(reader, line, 8, atEnd);
    EXPECT_EQ(std::string(line, 8), "Zo\xEB     ");
    mReadTextLineByRef(reader, line, 8, atEnd);
    EXPECT_EQ(atEnd, 1);
    mRewindTextReaderByRef(reader);
    mReadTextLineByRef(reader, line, 8, atEnd);
    EXPECT_EQ(atEnd, 0);
    EXPECT_EQ(std::string(line, 8), "first   "); // the mark skipped again
    mCloseTextReaderByRef(reader);
    EXPECT_EQ(reader, nullptr);
    mOpenTextReaderByRef("/no/such/file", reader, failed);
    EXPECT_EQ(failed, 1);
    std::remove(path.c_str());
}

} // namespace
