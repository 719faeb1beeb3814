// The optimization plot's saved-settings list and new-optimum prompt: the list shows every line
// with its cells lined up and closes with Done; the prompt's OK keeps the boxes as left, Esc
// leaves the options as they were.
#include "doe/optimizer/mropt_plot_dialogs.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class PlotDialogsTest : public ::testing::Test {
protected:
    void TearDown() override { host::setDialogResponder({}); }
    void respond(std::function<void(host::WindowId)> act) { host::setDialogResponder(std::move(act)); }
};

TEST_F(PlotDialogsTest, TheListShowsEveryLineInColumns) {
    EXPECT_EQ(mExpandListTabs("Setting \tD-Value\t      Temp\r", 11), "Setting    D-Value          Temp");
    std::vector<std::string> shown;
    std::string caption;
    respond([&](host::WindowId d) {
        shown = host::listItems(d, kSavedListText);
        caption = host::windowTitle(d);
        host::clickButton(d, host::IDOK);
    });
    CmMROptSavedListDlg list;
    list.title = "Response Optimization - Saved Settings List";
    list.body = "Setting \tD-Value\t         A\r\n\r\nInitial\t0.5    \t    1.0000\t\r\n1      \t0.25   \t   "
                "-1.0000\t";
    list.mSetCounts(2, 1);
    EXPECT_EQ(list.mDoModal(), host::IDOK);
    EXPECT_EQ(caption, list.title);
    EXPECT_EQ(shown, (std::vector<std::string>{"Setting    D-Value             A", "",
                                               "Initial    0.5            1.0000 ",
                                               "1          0.25          -1.0000 "}));
}

TEST_F(PlotDialogsTest, ThePromptKeepsItsBoxesOnOKOnly) {
    struct Case {
        bool ok;
        bool promptAfter, saveAfter;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, true, false}}) {
        std::string label;
        respond([&label, c](host::WindowId d) {
            label = host::windowTitle(host::childById(d, kNewOptimumLabel));
            host::clickButton(d, kNewOptimumPrompt);       // off
            host::clickButton(d, kNewOptimumSavePrevious); // on
            host::clickButton(d, c.ok ? host::IDOK : host::IDCANCEL);
        });
        CmMROptNewOptimumDlg prompt;
        prompt.label = "When New Optimum Setting Found and a label too long";
        prompt.promptAgain = true;
        prompt.savePrevious = false;
        prompt.mDoModal();
        EXPECT_EQ(label, "When New Optimum Setting Found a");
        EXPECT_EQ(prompt.promptAgain, c.promptAfter);
        EXPECT_EQ(prompt.savePrevious, c.saveAfter);
    }
}

} // namespace
