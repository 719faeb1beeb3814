#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/modal_dialog.h"
#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

// A dialog of two fields: a number in (0, 1) and an integer of at least 2.
class TwoFieldDialog : public CmModalDialog {
public:
    TwoFieldDialog() {
        templateName = "TwoFields";
        caption = "Two fields";
    }
    double alpha = 0.05;
    INT4 count = 2;
    int resets = 0;

protected:
    bool mOnInitDialog() override {
        host::addControl(hwnd, host::ControlKind::Edit, 7001, "0.05");
        host::addControl(hwnd, host::ControlKind::Edit, 7002, "2");
        host::addControl(hwnd, host::ControlKind::Button, host::IDOK, "OK");
        host::addControl(hwnd, host::ControlKind::Button, host::IDCANCEL, "Cancel");
        return true;
    }
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override {
        CmDlgEdit a(hwnd, 7001), n(hwnd, 7002);
        a.rangeKind = 6;
        a.low = 0;
        a.high = 1;
        n.rangeKind = 1;
        n.low = 2;
        return a.mGetNumber(alpha) && n.mGetInteger(count);
    }
    void mResetDefaults() override {
        ++resets;
        // No field complains while the defaults go back.
        EXPECT_TRUE(skipValidation);
        CmDlgEdit(hwnd, 7001).mSetText("0.05");
        CmDlgEdit(hwnd, 7002).mSetText("2");
    }
};

class ModalDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
    }
    ksxtest::BoxRecorder boxes;
};

TEST_F(ModalDialogTest, OkChecksTheFieldsWithTheRangeMessages) {
    TwoFieldDialog dialog;
    int step = 0;
    host::setDialogResponder([&step](host::WindowId d) {
        host::setWindowText(host::childById(d, 7001), "1.5");
        host::clickButton(d, host::IDOK); // refused: the dialog stays up
        host::setWindowText(host::childById(d, 7001), "0.1");
        host::setWindowText(host::childById(d, 7002), "1");
        host::clickButton(d, host::IDOK);
        host::setWindowText(host::childById(d, 7002), "x");
        host::clickButton(d, host::IDOK);
        host::setWindowText(host::childById(d, 7002), " 7 ");
        host::clickButton(d, host::IDOK);
        step = 1;
    });
    EXPECT_TRUE(dialog.mDoModal(0));
    EXPECT_EQ(step, 1);
    EXPECT_DOUBLE_EQ(dialog.alpha, 0.1);
    EXPECT_EQ(dialog.count, 7);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "Please enter a number greater than 0 and less than 1.");
    EXPECT_EQ(boxes.boxes[1].text, "Please enter an integer greater than or equal to 2.");
    EXPECT_EQ(boxes.boxes[2].text, "Please enter an integer.");
}

TEST_F(ModalDialogTest, CancelWithABadFieldClosesWithoutAMessage) {
    TwoFieldDialog dialog;
    host::setDialogResponder([](host::WindowId d) {
        host::setWindowText(host::childById(d, 7001), "abc");
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_FALSE(dialog.mDoModal(0));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_DOUBLE_EQ(dialog.alpha, 0.05);
}

TEST_F(ModalDialogTest, ResetDefaultsFromTheSystemMenuTheKeyAndTheButton) {
    TwoFieldDialog dialog;
    std::vector<std::string> menuTexts;
    host::setDialogResponder([&](host::WindowId d) {
        for (const host::MenuItem& item : host::menuItems(host::systemMenu(d)))
            menuTexts.push_back(item.isSeparator() ? "-" : item.text);
        host::setWindowText(host::childById(d, 7001), "junk");
        EXPECT_TRUE(host::chooseSystemMenuItem(d, kResetDefaultsId));
        EXPECT_EQ(host::windowTitle(host::childById(d, 7001)), "0.05");
        host::setWindowText(host::childById(d, 7002), "junk");
        dialog.mOnResetKey();
        EXPECT_EQ(host::windowTitle(host::childById(d, 7002)), "2");
        EXPECT_FALSE(dialog.skipValidation);
        host::sendMessage(d, host::WM_COMMAND, kResetDefaultsId, 0);
        host::clickButton(d, host::IDOK);
    });
    EXPECT_TRUE(dialog.mDoModal(0));
    EXPECT_EQ(dialog.resets, 3);
    EXPECT_EQ(menuTexts, (std::vector<std::string>{"-", "&Reset Defaults\tF3"}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ModalDialogTest, AFocusLossCheckIsShownAfterwards) {
    TwoFieldDialog dialog;
    std::size_t boxesDuringCheck = 99;
    host::setDialogResponder([&](host::WindowId d) {
        host::setWindowText(host::childById(d, 7002), "0");
        CmDlgEdit n(d, 7002);
        n.rangeKind = 3;
        n.low = 1;
        n.high = 10;
        INT4 v = 0;
        EXPECT_FALSE(n.mGetInteger(v, true));
        boxesDuringCheck = boxes.boxes.size();
        host::Message m;
        while (host::peekMessage(m, true))
            host::dispatchMessage(m);
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_FALSE(dialog.mDoModal(0));
    EXPECT_EQ(boxesDuringCheck, 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Please enter an integer greater than or equal to 1 and less than or equal to 10.");
    EXPECT_EQ(mDialogPendingMessage(), boxes.boxes[0].text);
}

TEST_F(ModalDialogTest, RangeMessagesOfEveryKind) {
    struct Case {
        INT4 kind;
        bool integer;
        double value;
        const char* message;
    };
    const Case cases[] = {
        {0, false, -1e9, ""},
        {1, false, 0.5, "Please enter a number greater than or equal to 1."},
        {2, false, 11, "Please enter a number less than or equal to 10."},
        {3, true, 0, "Please enter an integer greater than or equal to 1 and less than or equal to 10."},
        {4, true, 1, "Please enter an integer greater than 1."},
        {5, true, 10, "Please enter an integer less than than 10."},
        {6, false, 10, "Please enter a number greater than 1 and less than 10."},
        {6, false, 5, ""},
        {3, false, 1, ""},
    };
    for (const Case& c : cases) {
        CmDlgEdit e;
        e.rangeKind = c.kind;
        e.low = 1;
        e.high = 10;
        EXPECT_EQ(e.mRangeMessage(c.value, c.integer), c.message) << c.kind << " " << c.value;
    }
}

} // namespace
