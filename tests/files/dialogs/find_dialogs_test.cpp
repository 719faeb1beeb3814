// The Find and Replace dialog procedures: the object bound at initialisation gets the commands,
// the dialog a message reached becomes the active one, and closing forgets it.
#include "files/dialogs/find_dialogs.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Recorder : CmFindReplaceObject {
    std::vector<std::pair<uint32_t, uint32_t>> commands;
    void mOnCommand(host::WindowId, uint32_t id, uint32_t code) override { commands.push_back({id, code}); }
};

host::WindowId open(host::WindowProc proc, CmFindReplaceObject* object) {
    const host::WindowId dialog = host::createDialog(0, "FIND", "Find", std::move(proc));
    host::sendMessage(dialog, host::WM_INITDIALOG, 0, reinterpret_cast<host::LPARAM>(object));
    return dialog;
}

TEST(FindDialogs, CommandsReachTheBoundObjectAndTheLastUsedDialogIsActive) {
    Recorder find, replace;
    const host::WindowId f = open(mFindDialogProc, &find);
    const host::WindowId r = open(mReplaceDialogProc, &replace);
    EXPECT_EQ(mActiveFindDialog(), r);
    host::sendMessage(f, host::WM_COMMAND, 1 | (0u << 16), 0);
    EXPECT_EQ(mActiveFindDialog(), f);
    EXPECT_EQ(mActiveFindObject(), &find);
    host::sendMessage(r, host::WM_COMMAND, 1001 | (0x300u << 16), 0);
    EXPECT_EQ(find.commands, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}}));
    EXPECT_EQ(replace.commands, (std::vector<std::pair<uint32_t, uint32_t>>{{1001, 0x300}}));
    host::destroyWindow(r);
    EXPECT_EQ(mActiveFindDialog(), 0u);
    host::sendMessage(f, host::WM_ACTIVATE, 1, 0);
    EXPECT_EQ(mActiveFindDialog(), f);
    mCloseFindDialog();
    EXPECT_FALSE(host::isWindow(f));
    EXPECT_EQ(mActiveFindObject(), nullptr);
}

TEST(FindDialogs, ADialogWithoutObjectEndsAtOnce) {
    const host::WindowId d = open(mFindDialogProc, nullptr);
    EXPECT_FALSE(host::isWindow(d));
    EXPECT_EQ(mActiveFindDialog(), 0u);
}

} // namespace
