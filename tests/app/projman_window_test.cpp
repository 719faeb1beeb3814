// The project manager's child frame holds the splitter with the tree control and the list pane
// from start-up, and the report pad's view is the one that moves into it.
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_side_panes.h"
#include "files/projman/projman_tree.h"
#include "host/win/splitter.h"
#include "host/win/tree_control.h"
#include "shell_fixture.h"

TEST_F(ShellTest, ProjectManagerFrameHoldsTheTreeAndTheRightPane) {
    CmProjManFrame* pm = mProjManFrame();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->mGetWindow(), app->m_pProjManView->frame()->window());
    EXPECT_EQ(host::splitterPane(pm->mGetSplitter(), 0, 0), mProjManTree().mGetControl());
    EXPECT_TRUE(host::isTreeControl(mProjManTree().mGetControl()));
    // The root and its six items are nodes of the control.
    const std::vector<host::TreeNode> top = host::treeChildren(mProjManTree().mGetControl(), 0);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(host::treeChildren(mProjManTree().mGetControl(), top[0]).size(), 6u);
    ASSERT_NE(pm->mGetListPane(), nullptr);
    EXPECT_EQ(pm->mGetListPane()->mGetShownItem(), mProjManTree().mGetRoot()->mGetSession());
    mProjManTree().mGetRoot()->mGetBriefolio()->mSelect();
    ASSERT_NE(pm->mGetReportPane(), nullptr);
    EXPECT_EQ(host::parentWindow(app->m_pReportView->window()), pm->mGetReportPane()->mGetWindow());
}
