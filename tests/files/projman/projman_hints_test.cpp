// The project manager's hints and its tree: each notification reaches every pane as its hint
// number with the pointers it carries, the gated ones only while the project manager runs; the
// tree follows worksheets and the project's name; selecting a node tells the panes and picks the
// right-hand pane; Collapse All and Expand All.
#include "app/session/session_exports.h"
#include "app/startup/engine_reset.h"
#include "files/projman/projman_hint.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_tree.h"
#include "files/workspace/workspace.h"
#include "host/exports/exports.h"
#include "host/resource/strings.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

struct RecordingPane : CmProjManPane {
    std::vector<CmProjManHint> hints;
    void mOnUpdate(const CmProjManHint& hint) override { hints.push_back(hint); }
    std::vector<INT4> numbers() const {
        std::vector<INT4> out;
        for (const CmProjManHint& h : hints)
            out.push_back(h.m_i4Hint);
        return out;
    }
};

class ProjManHintsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        mResetEngineState();
        ASSERT_NE(mCreateDeditWindow(), 0u);
        first = mGetCurrentWorksheet();
        first->mSetTitle("First", false);
        mProjManAddPane(&pane);
    }
    void TearDown() override {
        mProjManRemovePane(&pane);
        mResetEngineState();
    }

    static CmProjManRoot& root() { return *mProjManTree().mGetRoot(); }

    RecordingPane pane;
    CmWorksheet* first = nullptr;
};

TEST_F(ProjManHintsTest, EachNotificationIsItsHint) {
    mProjManSetExists(true);
    CmWorksheet* second = mFindWorksheet(mCreateDeditWindow());
    ASSERT_NE(second, nullptr);
    CmWorkSpace& ws = mGetWorkSpace();
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<INT4> hints;
        const CmWorksheet* sheet;
        const CmWorksheet* other;
        bool project;
    };
    const Case cases[] = {
        {"added", [&] { mProjManNotifyWorksheetAdded(*second); }, {4}, second, nullptr, false},
        {"closed", [&] { mProjManNotifyWorksheetRemoved(*second); }, {5}, second, nullptr, false},
        {"renamed", [&] { mProjManNotifyWorksheetRenamed(*first); }, {6, 7}, first, nullptr, false},
        {"described", [&] { mProjManNotifyWorksheetEdited(*first); }, {7}, first, nullptr, false},
        {"current", [&] { mProjManNotifyCurrentWorksheet(first, second); }, {8}, second, first, false},
        {"project name", [&] { ws.mSetFileName("study.KPJ"); }, {9}, nullptr, nullptr, true},
        {"project folder", [&] { ws.mSetDirectory("/data/projects"); }, {10}, nullptr, nullptr, true},
        {"project creator", [&] { ws.mSetCreator("A. Smith"); }, {10}, nullptr, nullptr, true},
        {"commit edits", [] { mProjManCommitEdits(); }, {11}, nullptr, nullptr, false},
        {"graphs", [] { mProjManNotifyGraphsChanged(); }, {12}, nullptr, nullptr, false},
        {"history", [] { mProjManNotifyHistoryChanged(); }, {13}, nullptr, nullptr, false},
        {"session", [] { mProjManNotifySessionChanged(); }, {14}, nullptr, nullptr, false},
        {"folders", [] { mProjManRefreshFolders(); }, {15}, nullptr, nullptr, false},
        {"related documents", [] { mProjManNotifyRelatedDocsChanged(); }, {18}, nullptr, nullptr, false},
        {"graph library's export",
         [] {
             mRegisterSessionExports();
             if (auto fn = host::findExportAs<void (*)()>("mProjManUpdateGraphInfo"))
                 fn();
         },
         {12},
         nullptr,
         nullptr,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pane.hints.clear();
        c.send();
        EXPECT_EQ(pane.numbers(), c.hints);
        if (pane.hints.empty())
            continue;
        EXPECT_EQ(pane.hints.back().m_pcmSheet, c.sheet);
        EXPECT_EQ(pane.hints.back().m_pcmOtherSheet, c.other);
        EXPECT_EQ(pane.hints.back().m_pcmProject != nullptr, c.project);
    }
    // While the project manager does not run, none of them reaches a pane; hint 0 still does.
    mProjManSetExists(false);
    pane.hints.clear();
    for (const Case& c : cases)
        c.send();
    EXPECT_TRUE(pane.hints.empty());
    mResetProjManTree();
    mProjManTree();
    ASSERT_EQ(pane.numbers(), std::vector<INT4>{0});
    EXPECT_EQ(pane.hints[0].m_pcmItem, root().mGetSession());
}

TEST_F(ProjManHintsTest, TreeFollowsWorksheetsAndTheProjectName) {
    CmProjManTreeView& tree = mProjManTree();
    mProjManSetExists(true);
    CmProjManWorksheets& folder = *root().mGetWorksheets();
    ASSERT_EQ(folder.mItems().size(), 1u);
    EXPECT_EQ(tree.mGetNodeText(folder.mItems()[0]->mGetNode()), "First");
    // The root's children, in order; the root is expanded.
    std::vector<std::string> labels;
    for (const ProjManNode n : tree.mGetChildren(root().mGetNode()))
        labels.push_back(tree.mGetNodeText(n));
    EXPECT_EQ(labels, (std::vector<std::string>{"Session", "History", "Graphs", "Briefolio",
                                                "Related Documents", "Worksheets"}));
    EXPECT_TRUE(tree.mIsExpanded(root().mGetNode()));
    // A new worksheet gets an item with its three folders; a title change relabels it.
    CmWorksheet* second = mFindWorksheet(mCreateDeditWindow());
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(folder.mItems().size(), 2u);
    CmProjManWorksheet* item = folder.mItems()[1];
    labels.clear();
    for (const ProjManNode n : tree.mGetChildren(item->mGetNode()))
        labels.push_back(tree.mGetNodeText(n));
    EXPECT_EQ(labels, (std::vector<std::string>{"Columns", "Constants", "Matrices"}));
    second->mSetTitle("Renamed", false);
    EXPECT_EQ(tree.mGetNodeText(item->mGetNode()), "Renamed");
    // Closing the selected worksheet's item leaves the tree without a selected item.
    item->mGetColumns()->mSelect();
    ASSERT_EQ(tree.mGetSelectedItem(), item->mGetColumns());
    mCloseWorksheetWindowNoPrompt(*second);
    EXPECT_EQ(folder.mItems().size(), 1u);
    EXPECT_EQ(tree.mGetSelectedItem(), nullptr);
    // The root's label is the project's file name without its folder, or "Untitled".
    const struct {
        const char* name;
        const char* label;
    } names[] = {{"study.KPJ", "study.KPJ"}, {"/data/projects/trial.KPJ", "trial.KPJ"}, {"", "Untitled"}};
    for (const auto& n : names) {
        mGetWorkSpace().mSetFileName(n.name);
        EXPECT_EQ(tree.mGetNodeText(root().mGetNode()), n.label);
    }
}

// Only the first worksheet of the run expands the Worksheets node: once the user collapsed it, a
// worksheet opened later leaves it collapsed, as does the new one that takes the place of the
// last worksheet closed.
TEST_F(ProjManHintsTest, OnlyTheFirstWorksheetExpandsTheWorksheetsNode) {
    CmProjManTreeView& tree = mProjManTree();
    mProjManSetExists(true);
    const ProjManNode node = root().mGetWorksheets()->mGetNode();
    EXPECT_TRUE(tree.mIsExpanded(node));
    const struct {
        const char* what;
        void (*open)(CmWorksheet* first);
    } cases[] = {
        {"another worksheet", [](CmWorksheet*) { mCreateDeditWindow(); }},
        {"the last one closed", [](CmWorksheet* first) { mCloseWorksheetWindowNoPrompt(*first); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tree.mExpand(node, false);
        c.open(first);
        while (mGetWorksheetCt() > 1)
            mCloseWorksheetWindowNoPrompt(*mGetCurrentWorksheet());
        first = mGetCurrentWorksheet();
        ASSERT_EQ(root().mGetWorksheets()->mItems().size(), 1u);
        EXPECT_FALSE(tree.mIsExpanded(node));
    }
}

TEST_F(ProjManHintsTest, SelectingANodeTellsThePanesAndPicksTheRightPane) {
    CmProjManTreeView& tree = mProjManTree();
    mProjManSetExists(true);
    root().mGetSession()->mSelect();
    pane.hints.clear();
    const struct {
        CmProjManItem* item;
        INT4 rightPane;
    } cases[] = {{&root(), PROJMAN_PANE_DESCRIPTION},
                 {root().mGetBriefolio(), PROJMAN_PANE_REPORT},
                 {root().mGetGraphs(), PROJMAN_PANE_LIST},
                 {root().mGetWorksheets()->mItems()[0]->mGetColumns(), PROJMAN_PANE_LIST}};
    CmProjManItem* previous = root().mGetSession();
    for (const auto& c : cases) {
        pane.hints.clear();
        c.item->mSelect();
        ASSERT_EQ(pane.numbers(), (std::vector<INT4>{1, 2}));
        EXPECT_EQ(pane.hints[0].m_pcmPrevItem, previous);
        EXPECT_EQ(pane.hints[0].m_pcmItem, c.item);
        EXPECT_EQ(pane.hints[1].m_pcmItem, c.item);
        EXPECT_EQ(tree.mGetRightPane(), c.rightPane);
        // A selected item that refreshes sends hint 3; one that is not selected sends nothing.
        pane.hints.clear();
        c.item->mRefresh();
        root().mGetHistory()->mRefresh();
        EXPECT_EQ(pane.numbers(), std::vector<INT4>{3});
        previous = c.item;
    }
}

TEST_F(ProjManHintsTest, CollapseAllLeavesTheItemExpandAllTakesIt) {
    CmProjManTreeView& tree = mProjManTree();
    CmProjManWorksheets& folder = *root().mGetWorksheets();
    CmProjManWorksheet* sheet = folder.mItems()[0];
    tree.mExpand(folder.mGetNode(), true);
    tree.mExpand(sheet->mGetNode(), true);
    tree.mExpand(sheet->mGetColumns()->mGetNode(), true);
    folder.mDoCollapseAll();
    EXPECT_TRUE(tree.mIsExpanded(folder.mGetNode()));
    EXPECT_FALSE(tree.mIsExpanded(sheet->mGetNode()));
    EXPECT_FALSE(tree.mIsExpanded(sheet->mGetColumns()->mGetNode()));
    tree.mExpand(folder.mGetNode(), false);
    folder.mDoExpandAll();
    EXPECT_TRUE(tree.mIsExpanded(folder.mGetNode()));
    EXPECT_TRUE(tree.mIsExpanded(sheet->mGetNode()));
    EXPECT_TRUE(tree.mIsExpanded(sheet->mGetColumns()->mGetNode()));
}

} // namespace
