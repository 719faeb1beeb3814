#include "base/assert.h"

#include "host/exports/exports.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

class AssertTest : public ::testing::Test {
protected:
    void TearDown() override {
        host::setActiveWindow(0, "");
        host::registerExport("mDoesAboutBoxExist", nullptr);
    }
    ksxtest::BoxRecorder boxes;
};

TEST_F(AssertTest, FailureBoxNamesExpressionModuleAndLine) {
    host::setActiveWindow(7, "Session");
    EXPECT_FALSE(mAssert("pData != 0", "WORKSHT.CPP", 412));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const auto& box = boxes.boxes[0];
    EXPECT_EQ(box.text, "Assertion Failure on:\n\npData != 0\n\nModule: WORKSHT.CPP\t Line: 412");
    EXPECT_EQ(box.caption, "Session");
    EXPECT_EQ(box.type, 0x10u);
    EXPECT_EQ(box.owner, 7u);
    EXPECT_EQ(boxes.beeps, std::vector<uint32_t>{0x10});
}

TEST_F(AssertTest, NoActiveWindowGivesEmptyCaptionAndLongTitlesAreCut) {
    mAssert("x", "f.cpp", 1);
    EXPECT_EQ(boxes.boxes.back().caption, "");
    host::setActiveWindow(3, std::string(200, 'T'));
    mAssert("x", "f.cpp", 1);
    EXPECT_EQ(boxes.boxes.back().caption, std::string(127, 'T'));
}

TEST_F(AssertTest, EmptyExpressionOrFileShowsNothing) {
    EXPECT_FALSE(mAssert("", "f.cpp", 1));
    EXPECT_FALSE(mAssert("x", "", 1));
    EXPECT_FALSE(mAssert(nullptr, "f.cpp", 1));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(AssertTest, FatalEndsTheProgramAfterTheBox) {
    EXPECT_EXIT(mAssert("x", "f.cpp", 1, true), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(mAssert("", "", 1, true), ::testing::ExitedWithCode(255), "");
}

TEST_F(AssertTest, LibraryAssertionNamesBothPositions) {
    EXPECT_FALSE(mLIBAssert("pDst", "caller.cpp", 10, "memory.cpp", 99));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Assertion Failure:\n\npDst\n\nSource of error:\ncaller.cpp  Line: 10\n\n"
                                   "Detected in:\nmemory.cpp  Line: 99");
    EXPECT_EQ(std::string(mLIBAssertText()), boxes.boxes[0].text);
    EXPECT_EQ(boxes.beeps, std::vector<uint32_t>{1});
}

TEST_F(AssertTest, LibraryAssertionTextIsCutAt1024) {
    std::string longExpr(2000, 'e');
    mLIBAssert(longExpr.c_str(), "a", 1, "b", 2);
    EXPECT_EQ(boxes.boxes[0].text.size(), 1024u);
}

TEST_F(AssertTest, StringIdBoxLoadsTextAndMissingIdShowsNothing) {
    EXPECT_EQ(mMessageBox(20045, "Cap", 0), host::IDOK);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text.rfind("Assertion Failure on:", 0), 0u);
    EXPECT_EQ(mMessageBox(999999, "Cap", 0), 0);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(AssertTest, BoxReturnsTheAnswer) {
    boxes.answers = {host::IDNO};
    EXPECT_EQ(mMessageBox("Replace?", "Kestrix", host::MB_YESNO), host::IDNO);
    EXPECT_EQ(mMessageBox("Again?", "Kestrix", host::MB_YESNO), host::IDYES);
}

bool s_aboutShowing = false;
bool aboutBoxExists() {
    return s_aboutShowing;
}

TEST_F(AssertTest, PendingFlagOnlyWhileHostAboutBoxShows) {
    host::setMainWindow(1);
    host::setActiveWindow(5, "Other");
    bool pendingDuringBox = true;
    host::setMessageBoxResponder([&](const host::MessageBoxRequest& box) {
        pendingDuringBox = mIsMessageBoxPending();
        boxes.boxes.push_back(box);
        return host::IDOK;
    });
    // No export: never pending, owned by the active window.
    mMessageBox("a", "c", 0);
    EXPECT_FALSE(pendingDuringBox);
    EXPECT_EQ(boxes.boxes.back().owner, 5u);

    host::registerExport("mDoesAboutBoxExist", reinterpret_cast<host::ExportedFunction>(&aboutBoxExists));
    s_aboutShowing = true;
    mMessageBox("b", "c", 0);
    EXPECT_TRUE(pendingDuringBox);
    EXPECT_EQ(boxes.boxes.back().owner, 1u);
    EXPECT_FALSE(mIsMessageBoxPending());

    s_aboutShowing = false;
    mMessageBox("c", "c", 0);
    EXPECT_FALSE(pendingDuringBox);
}

} // namespace
