// Files handed over by name: the command chosen by extension (the path's letter case kept), and
// a macro file shown in the Submit a Macro dialog, where arguments can be added before it runs.
#include "command/command_feed.h"
#include "files/open_by_name.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenByName, CommandByExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"/d/Run.ksx", "EXEC '/d/Run.ksx'\n"},
        {"/d/Plot.KGF", "GVIEW '/d/Plot.KGF'\n"},
        {"/d/Mixed.Txt", "WOPEN '/d/Mixed.Txt'.\n"},
        {"/d/it's.txt", ""},
        {"/d/two\nlines.txt", ""},
    };
    for (const auto& [path, text] : cases)
        EXPECT_EQ(mCommandTextForFile(path), text) << path;
}

class SubmitMacroTest : public ::testing::Test {
protected:
    void SetUp() override { mPendingCommandSlot(2).reset(); }
    void TearDown() override {
        host::setDialogResponder({});
        mPendingCommandSlot(2).reset();
    }
    static void answer(std::function<void(host::WindowId)> act) {
        host::setDialogResponder([act](host::WindowId d) {
            EXPECT_EQ(host::dialogTemplate(d), "MSUBMITMACRODLG");
            act(d);
        });
    }
};

TEST_F(SubmitMacroTest, ExecuteSubmitsTheFieldWithItsArguments) {
    std::string shown;
    answer([&](host::WindowId d) {
        const host::WindowId field = host::childById(d, 1152);
        shown = host::windowTitle(field);
        host::setWindowText(field, shown + " C1 C2");
        host::sendMessage(d, host::WM_COMMAND, host::IDOK, 0);
    });
    EXPECT_TRUE(mSubmitMacroFile("/d/Go.MAC"));
    EXPECT_EQ(shown, "%'/d/Go.MAC'");
    EXPECT_EQ(mPendingCommandSlot(2).value_or(""), "%'/d/Go.MAC' C1 C2\n");
}

TEST_F(SubmitMacroTest, CancelSubmitsNothing) {
    answer([](host::WindowId d) { host::sendMessage(d, host::WM_COMMAND, host::IDCANCEL, 0); });
    EXPECT_FALSE(mSubmitMacroFile("/d/Go.MAC"));
    EXPECT_FALSE(mPendingCommandSlot(2).has_value());
}

} // namespace
