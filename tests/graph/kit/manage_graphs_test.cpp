// The Manage Graphs dialog as a user works it: the list holds the finished graphs by title, the
// buttons follow the selection, and Close, Rename, Copy and Open act on the selected graphs.
#include "graph/files/manage_graphs_dialog.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/rename_graph_dialog.h"
#include "host/clipboard/clipboard.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/session_fixture.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstring>
#include <functional>

namespace {

class ManageGraphsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        host::clipboard::reset();
        for (const char* title : {"First", "Second", "Third"}) {
            std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
            mSetupGraphLayout();
            mCreateGraphSegments();
            mSetGraphWindowTitle(mGraphWindows().size() - 1, title);
        }
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::clipboard::reset();
        SessionFixture::TearDown();
    }
    // Acts on the Manage Graphs dialog (the first dialog shown) and on the dialogs it opens.
    void user(std::function<void(host::WindowId)> manage, std::function<void(host::WindowId)> inner = {}) {
        host::setDialogResponder([manage, inner](host::WindowId dlg) {
            if (host::dialogTemplate(dlg) == "ManageGraphs")
                manage(dlg);
            else if (inner)
                inner(dlg);
        });
    }
    static bool enabled(host::WindowId dlg, uint32_t id) {
        return host::isWindowEnabled(host::childById(dlg, id));
    }
    static std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const GraphWindowRecord& r : mGraphWindows())
            out.push_back(r.title);
        return out;
    }
};

TEST_F(ManageGraphsTest, ButtonsFollowTheSelection) {
    struct State {
        std::vector<int> selected;
        bool one, some;
    };
    std::vector<std::string> listed;
    std::vector<State> seen;
    user([&](host::WindowId dlg) {
        listed = host::listItems(dlg, kManageList);
        for (const std::vector<int>& pick : {std::vector<int>{}, {1}, {0, 2}}) {
            host::listSelectItemRange(dlg, kManageList, 0, 2, false);
            for (int i : pick)
                host::listSelectItemRange(dlg, kManageList, i, i, true);
            host::clickButton(dlg, kManageList);
            seen.push_back(
                {pick,
                 enabled(dlg, kManageCopy) && enabled(dlg, kManageFront) && enabled(dlg, kManageMaximize),
                 enabled(dlg, kManageClose) && enabled(dlg, kManageRename) && enabled(dlg, kManageTile) &&
                     enabled(dlg, kManageSaveAs)});
            EXPECT_EQ(host::isWindowShown(host::childById(dlg, kManageWorksheet)), pick.size() == 1);
        }
        EXPECT_TRUE(enabled(dlg, kManageOpen));
        host::clickButton(dlg, host::IDOK);
    });
    mManageGraphs();
    EXPECT_EQ(listed, (std::vector<std::string>{"First", "Second", "Third"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].one);
    EXPECT_FALSE(seen[0].some);
    EXPECT_TRUE(seen[1].one);
    EXPECT_TRUE(seen[1].some);
    EXPECT_FALSE(seen[2].one);
    EXPECT_TRUE(seen[2].some);
}

TEST_F(ManageGraphsTest, CloseRenameAndCopyActOnTheSelectedGraphs) {
    std::vector<std::string> afterClose, afterRename;
    user(
        [&](host::WindowId dlg) {
            host::listSelectItemRange(dlg, kManageList, 0, 0, true);
            host::listSelectItemRange(dlg, kManageList, 2, 2, true);
            host::clickButton(dlg, kManageClose);
            afterClose = host::listItems(dlg, kManageList);
            host::listSelectItemRange(dlg, kManageList, 0, 0, true);
            host::clickButton(dlg, kManageRename);
            afterRename = host::listItems(dlg, kManageList);
            EXPECT_EQ(host::listSelectedItems(dlg, kManageList), (std::vector<int>{0}));
            host::clickButton(dlg, kManageCopy);
            host::clickButton(dlg, host::IDOK);
        },
        [](host::WindowId rename) {
            host::setWindowText(host::childById(rename, ged::kRenameGraphEdit), "Renamed");
            host::clickButton(rename, host::IDOK);
        });
    mManageGraphs();
    EXPECT_EQ(afterClose, (std::vector<std::string>{"Second"}));
    EXPECT_EQ(afterRename, (std::vector<std::string>{"Renamed"}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Renamed"}));
    EXPECT_TRUE(host::clipboard::hasData(host::clipboard::registerFormat("Kestrix Graph Object")));
}

// A selected graph names the worksheet it was drawn from while that worksheet is open; once the
// worksheet is closed (the graph still carries its title), or with no worksheet, it says so.
TEST_F(ManageGraphsTest, WorksheetOfTheSelectedGraph) {
    const auto shown = [this] {
        std::string text;
        user([&text](host::WindowId dlg) {
            host::listSelectItemRange(dlg, kManageList, 1, 1, true);
            host::clickButton(dlg, kManageList);
            text = host::windowTitle(host::childById(dlg, kManageWorksheet));
            host::clickButton(dlg, host::IDOK);
        });
        mManageGraphs();
        return text;
    };
    ASSERT_TRUE(mAddWorksheet(1));
    const CmString title = mFindWorksheet(1)->mGetTitle();
    ASSERT_FALSE(title.IsEmpty());
    CmGraphDoc::mSynchBrushedGraphs(title, mGraphWindows()[1].doc->mGetWorksheetTitle());
    EXPECT_EQ(shown(), "Worksheet: " + title.str());
    ASSERT_TRUE(mRemoveWorksheet(1));
    EXPECT_EQ(mGraphWindows()[1].doc->mGetWorksheetTitle(), title);
    EXPECT_EQ(shown(), "Worksheet: The worksheet has been closed.");
    CmGraphDoc::mSynchBrushedGraphs(CmString(""), title);
    EXPECT_EQ(shown(), "Worksheet: The worksheet has been closed.");
}

} // namespace
