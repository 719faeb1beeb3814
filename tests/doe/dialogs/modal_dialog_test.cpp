#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/modal_dialog.h"
#include "host/help/help_service.h"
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

// A dialog with the variable list: two variable fields, an alpha field checked when it loses the
// focus, a radio button, OK and Cancel.
class VariableListDialog : public CmModalDialog {
public:
    VariableListDialog() {
        templateName = "VariableList";
        caption = "Variable list";
    }
    std::vector<uint32_t> fills;

protected:
    bool mOnInitDialog() override {
        mAttachVarList(true);
        host::addControl(hwnd, host::ControlKind::Edit, 7190, "");
        host::addControl(hwnd, host::ControlKind::Edit, 7191, "");
        host::addControl(hwnd, host::ControlKind::Edit, 7201, "0.1");
        host::addControl(hwnd, host::ControlKind::RadioButton, 7300, "Option");
        host::addControl(hwnd, host::ControlKind::Button, host::IDOK, "OK");
        host::addControl(hwnd, host::ControlKind::Button, host::IDCANCEL, "Cancel");
        mCheckOnFocusLoss(7201, [this] {
            CmDlgEdit alpha(hwnd, 7201);
            alpha.rangeKind = 6;
            alpha.high = 1;
            alpha.mValidateNumberOnExit();
        });
        return true;
    }
    void mFillVarList(uint32_t field) override {
        fills.push_back(field);
        varList()->mFill(
            {{1, false, "A"}, {2, false, "B"}, {3, false, "C"}, {5, false, ""}, {6, false, "E x"}});
    }
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override { return true; }
    void mResetDefaults() override {
        host::setFocus(host::childById(hwnd, 7190));
        host::setWindowText(host::childById(hwnd, 7201), "0.1");
    }
};

void deliverPosted(host::WindowId d) {
    host::dispatchPostedMessages(d);
}

TEST_F(ModalDialogTest, TheVariableListServesTheFieldThatHadTheFocus) {
    VariableListDialog dialog;
    host::setDialogResponder([&](host::WindowId d) {
        const auto focus = [d](uint32_t id) { host::setFocus(host::childById(d, id)); };
        const auto enabled = [d](uint32_t id) { return host::isWindowEnabled(host::childById(d, id)); };
        focus(7190);
        EXPECT_EQ(host::listItems(d, kVarListId),
                  (std::vector<std::string>{"C1     A", "C2     B", "C3     C", "C5     ", "C6     E x"}));
        EXPECT_TRUE(enabled(kVarListId));
        focus(kVarListId);
        EXPECT_TRUE(enabled(kVarSelectId));
        host::listSelectItemRange(d, kVarListId, 0, 4, true);
        host::clickButton(d, kVarSelectId);
        EXPECT_EQ(host::windowTitle(host::childById(d, 7190)), "A-C C5-'E x'");
        // The selection is cleared and the field has the focus again (which refilled the list).
        EXPECT_TRUE(host::listSelectedItems(d, kVarListId).empty());
        EXPECT_EQ(host::focusWindow(), host::childById(d, 7190));
        // A double click adds to the second field once it is the target.
        focus(7191);
        host::listSetSelection(d, kVarListId, 1);
        host::listSelectItemRange(d, kVarListId, 1, 1, true);
        host::sendMessage(d, host::WM_COMMAND, kVarListId | (host::LBN_DBLCLK << 16), 0);
        EXPECT_EQ(host::windowTitle(host::childById(d, 7191)), "B");
        EXPECT_EQ(host::windowTitle(host::childById(d, 7190)), "A-C C5-'E x'");
        // The focus on another control turns the list and Select off.
        focus(7300);
        EXPECT_FALSE(enabled(kVarListId));
        EXPECT_FALSE(enabled(kVarSelectId));
        host::clickButton(d, host::IDOK);
    });
    EXPECT_TRUE(dialog.mDoModal(0));
    EXPECT_EQ(dialog.fills, (std::vector<uint32_t>{7190, 7190, 7191}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ModalDialogTest, AFieldLosingTheFocusIsCheckedExceptOnTheWayToCancel) {
    VariableListDialog dialog;
    std::size_t boxesInFocusChange = 99;
    host::setDialogResponder([&](host::WindowId d) {
        const auto focus = [d](uint32_t id) { host::setFocus(host::childById(d, id)); };
        focus(7201);
        host::setWindowText(host::childById(d, 7201), "2");
        focus(7190);
        boxesInFocusChange = boxes.boxes.size();
        deliverPosted(d);
        // The field's whole text is selected for retyping.
        int start = -1, length = -1;
        EXPECT_TRUE(host::editSelection(d, 7201, start, length));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(length, 1);
        // Nor does Reset Defaults moving the focus away from a bad field.
        focus(7201);
        host::setWindowText(host::childById(d, 7201), "7");
        dialog.mOnResetKey();
        deliverPosted(d);
        EXPECT_EQ(host::windowTitle(host::childById(d, 7201)), "0.1");
        // Going from the field to Cancel checks nothing.
        focus(7201);
        host::setWindowText(host::childById(d, 7201), "abc");
        focus(host::IDCANCEL);
        deliverPosted(d);
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_FALSE(dialog.mDoModal(0));
    EXPECT_EQ(boxesInFocusChange, 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Please enter a number greater than 0 and less than 1.");
}

// A dialog that runs its variable list itself: the framework still turns the list off when the
// focus leaves the variable fields and on again when one of them takes it.
class OwnListDialog : public CmModalDialog {
public:
    OwnListDialog() { templateName = "OwnList"; }

protected:
    bool mOnInitDialog() override {
        host::addControl(hwnd, host::ControlKind::ListBox, kVarListId, "");
        host::listAddString(hwnd, kVarListId, "C1 Temp");
        host::addControl(hwnd, host::ControlKind::Button, kVarSelectId, "Select");
        host::addControl(hwnd, host::ControlKind::Edit, 7190, "");
        host::addControl(hwnd, host::ControlKind::Edit, 7300, "");
        return true;
    }
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override { return true; }
    void mResetDefaults() override {}
};

TEST_F(ModalDialogTest, AListTheDialogRunsItselfFollowsTheFocusToo) {
    OwnListDialog dialog;
    host::setDialogResponder([&](host::WindowId d) {
        const auto enabled = [d](uint32_t id) { return host::isWindowEnabled(host::childById(d, id)); };
        host::setFocus(host::childById(d, 7300));
        EXPECT_FALSE(enabled(kVarListId));
        EXPECT_FALSE(enabled(kVarSelectId));
        host::setFocus(host::childById(d, 7190));
        EXPECT_TRUE(enabled(kVarListId));
        host::setFocus(host::childById(d, kVarListId));
        EXPECT_TRUE(enabled(kVarSelectId));
        EXPECT_EQ(host::listItems(d, kVarListId), (std::vector<std::string>{"C1 Temp"}));
        host::clickButton(d, host::IDOK);
    });
    EXPECT_TRUE(dialog.mDoModal(0));
}

// The same with a single-selection list: the focus moves on past the field.
class SingleListDialog : public VariableListDialog {
protected:
    bool mOnInitDialog() override {
        mAttachVarList(false);
        host::addControl(hwnd, host::ControlKind::Edit, 7190, "Temp");
        host::addControl(hwnd, host::ControlKind::Static, 0xFFFF, "Label");
        host::addControl(hwnd, host::ControlKind::Edit, 7191, "");
        host::addControl(hwnd, host::ControlKind::Button, host::IDOK, "OK");
        return true;
    }
};

TEST_F(ModalDialogTest, ASingleSelectionListSendsTheFocusOnToTheNextControl) {
    SingleListDialog dialog;
    host::setDialogResponder([&](host::WindowId d) {
        host::setFocus(host::childById(d, 7190));
        host::setFocus(host::childById(d, kVarListId));
        host::listSetSelection(d, kVarListId, 4);
        host::clickButton(d, kVarSelectId);
        EXPECT_EQ(host::windowTitle(host::childById(d, 7190)), "Temp 'E x'");
        EXPECT_EQ(host::listSelection(d, kVarListId), -1);
        EXPECT_EQ(host::focusWindow(), host::childById(d, 7191));
        host::clickButton(d, host::IDOK);
    });
    EXPECT_TRUE(dialog.mDoModal(0));
}

TEST_F(ModalDialogTest, TheSelectionAsTypedText) {
    const std::vector<CmVarListItem> items = {{1, false, "Temp"}, {2, false, "Time"}, {3, false, ""},
                                              {7, false, "2nd"},  {8, false, "A-B"},  {1, true, "Rate"},
                                              {2, true, ""},      {9, false, "Yield"}};
    struct Case {
        std::vector<int> selected;
        const char* text;
    };
    const Case cases[] = {
        {{0}, " Temp "},           {{2}, " C3 "},
        {{0, 1, 2}, " Temp-C3 "},  {{0, 2}, " Temp C3 "}, // not adjacent in the list
        {{2, 3}, " C3 '2nd' "},                           // adjacent, numbers not consecutive
        {{3, 4}, " '2nd'-'A-B' "},                        // names that need quotes
        {{4, 5}, " 'A-B' Rate "},                         // a column then a constant
        {{5, 6}, " Rate-K2 "},                            // constants
        {{7, 99, -1}, " Yield "},                         // indexes outside the list are left out
    };
    for (const Case& c : cases)
        EXPECT_EQ(mVarListSelectionText(items, c.selected), c.text);
}

TEST_F(ModalDialogTest, TheSelectionTakesThePlaceOfTheFieldsSelection) {
    struct Case {
        const char* text;
        int start, length;
        const char* result;
        int caret;
    };
    const Case cases[] = {
        {"", 0, 0, "A B", 3},         {"X", 1, 0, "X A B", 5}, // after a name: the blank stays in front
        {"X ", 2, 0, "X A B", 5},                              // after a blank: no second blank
        {"X Y", 0, 1, "A B Y", 3},                             // before a blank: no second blank
        {"XY", 0, 1, "A B Y", 4},                              // before a name: a blank after
        {"X Y", 0, 3, "A B", 3},                               // the whole text replaced
        {"X  Y", 2, 0, "X A B Y", 5},                          // between blanks
    };
    for (const Case& c : cases) {
        int caret = -1;
        EXPECT_EQ(mInsertVarListText(c.text, c.start, c.length, " A B ", caret), c.result) << c.text;
        EXPECT_EQ(caret, c.caret) << c.text;
    }
}

} // namespace

// Every design dialog gets a Help button; it and F1 open the topic of the dialog's help context.
TEST_F(ModalDialogTest, HelpButtonAndF1OpenTheDialogsTopic) {
    std::vector<host::HelpRequest> asked;
    host::setHelpViewer([&asked](const host::HelpRequest& r) {
        asked.push_back(r);
        return true;
    });
    TwoFieldDialog dialog;
    dialog.helpContext = 1610;
    host::setDialogResponder([](host::WindowId d) {
        ASSERT_NE(host::childById(d, kDialogHelpId), 0u);
        EXPECT_EQ(host::windowTitle(host::childById(d, kDialogHelpId)), "Help");
        host::clickButton(d, kDialogHelpId);
        host::sendMessage(d, host::WM_HELP, 0, 0);
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_FALSE(dialog.mDoModal(0));
    host::setHelpViewer({});
    ASSERT_EQ(asked.size(), 2u);
    for (const host::HelpRequest& r : asked) {
        EXPECT_EQ(r.command, host::HELP_CONTEXT);
        EXPECT_EQ(r.context, 1610u);
        EXPECT_EQ(r.title, "Two fields");
    }
    // The topic's page: the Create Factorial Design dialog's own.
    EXPECT_EQ(host::helpLines(asked[0]).front(),
              "Create Factorial Design: The Create Factorial Design dialog");
    // A dialog without a help context opens the contents.
    TwoFieldDialog none;
    host::HelpRequest seen;
    host::setHelpViewer([&seen](const host::HelpRequest& r) {
        seen = r;
        return true;
    });
    host::setDialogResponder([](host::WindowId d) {
        host::clickButton(d, kDialogHelpId);
        host::clickButton(d, host::IDCANCEL);
    });
    none.mDoModal(0);
    host::setHelpViewer({});
    EXPECT_EQ(seen.command, host::HELP_CONTENTS);
}

// A dialog that places its controls itself: the Help button is placed beside the row of buttons
// that holds Cancel, or on a row of its own below when that row has no room.
class PlacedDialog : public CmModalDialog {
public:
    PlacedDialog(int32_t width, int32_t okLeft) : m_width(width), m_okLeft(okLeft) {
        templateName = "Placed";
    }
    bool ownHelp = false;

protected:
    bool mOnInitDialog() override {
        const auto at = [this](uint32_t id, host::ControlKind kind, int32_t left, int32_t top,
                               int32_t width) {
            host::moveWindow(host::addControl(hwnd, kind, id, "x"), {left, top, left + width, top + 22});
        };
        at(7001, host::ControlKind::Edit, 8, 8, 200);
        at(host::IDOK, host::ControlKind::Button, m_okLeft, 40, 90);
        at(host::IDCANCEL, host::ControlKind::Button, m_okLeft + 96, 40, 90);
        if (ownHelp)
            at(kDialogHelpId, host::ControlKind::Button, 8, 70, 90);
        host::moveWindow(hwnd, {0, 0, m_width, 70});
        return true;
    }
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override { return true; }
    void mResetDefaults() override {}

private:
    int32_t m_width, m_okLeft;
};

TEST_F(ModalDialogTest, APlacedDialogsHelpButtonIsPlacedBesideItsButtons) {
    struct Case {
        int32_t width, okLeft;
        bool ownHelp;
        host::Rect help;
        int32_t height;
    };
    const Case cases[] = {
        {420, 120, false, {312, 40, 402, 62}, 70}, // after Cancel
        {320, 120, false, {24, 40, 114, 62}, 70},  // before OK
        {240, 50, false, {146, 68, 236, 90}, 98},  // neither: a row below, the dialog grown
        {320, 120, true, {8, 70, 98, 92}, 70},     // the dialog's own button stays
    };
    for (const Case& c : cases) {
        PlacedDialog dialog(c.width, c.okLeft);
        dialog.ownHelp = c.ownHelp;
        host::Rect help, box;
        int helpButtons = 0;
        host::setDialogResponder([&](host::WindowId d) {
            help = host::windowRect(host::childById(d, kDialogHelpId));
            box = host::windowRect(d);
            for (host::WindowId child : host::childWindows(d))
                helpButtons += host::controlId(child) == kDialogHelpId ? 1 : 0;
            host::clickButton(d, host::IDCANCEL);
        });
        dialog.mDoModal(0);
        EXPECT_EQ(help, c.help) << c.width;
        EXPECT_EQ(box.height(), c.height) << c.width;
        EXPECT_EQ(helpButtons, 1) << c.width;
    }
}

// The focus going from a bad field to a button: to Help or OK the field is checked (and gets the
// focus back after its message), to Reset Defaults (the windows' stand-in for the system-menu
// item) it is not.
TEST_F(ModalDialogTest, AFieldIsCheckedOnTheWayToAButtonButNotToResetDefaults) {
    VariableListDialog dialog;
    host::setDialogResponder([&](host::WindowId d) {
        host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
        const auto focus = [d](uint32_t id) { host::setFocus(host::childById(d, id)); };
        // After the message the focus is back in the refused field (to a radio button it stays).
        const std::pair<uint32_t, uint32_t> cases[] = {{kDialogHelpId, 7201},
                                                       {static_cast<uint32_t>(host::IDOK), 7201},
                                                       {kResetDefaultsId, kResetDefaultsId},
                                                       {7300, 7300}};
        for (const auto& c : cases) {
            focus(7201);
            host::setWindowText(host::childById(d, 7201), "2");
            focus(c.first);
            deliverPosted(d);
            EXPECT_EQ(host::controlId(host::focusWindow()), c.second) << c.first;
        }
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_FALSE(dialog.mDoModal(0));
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[1].text, "Please enter a number greater than 0 and less than 1.");
}
