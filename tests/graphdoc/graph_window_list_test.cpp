// The library's graph windows: the limit on open graphs with its auto-close marks and dialog,
// closing all graphs with its questions, the graph under construction, the never-saved flags,
// closing everything at termination and restart; and the document's own links to its host (the
// project-changed message, the built-in option, the session link dropped on close), the pump
// and the dialog runner.
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_window_list.h"
#include "graphdoc/graphdoc_fixture.h"
#include "graphdoc/library_helpers.h"
#include "graphdoc/user_options.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"

using namespace ksxtest;
namespace gfx = host::gfx;

namespace {

// Frees the documents a test left open (each leaves the library's list as it goes).
void closeAllDocuments() {
    while (!CmGraphDoc::vcmGraphs.empty())
        delete CmGraphDoc::vcmGraphs.back();
    CmGraphDoc::mResetGraphDocuments();
}

class GraphWindowList : public GraphLibraryTest {
protected:
    void SetUp() override {
        GraphLibraryTest::SetUp();
        host::resetWindowModel();
    }
    void TearDown() override {
        closeAllDocuments();
        host::resetWindowModel();
        GraphLibraryTest::TearDown();
    }
    // A new graph with its picture segment; the library frees it when it closes it.
    CmGraphDoc* open(INT4 number, bool autoClose = false) {
        auto* doc = new CmGraphDoc();
        doc->mSetSegmentNumber(number);
        gfx::createSegment(doc->mGetHoopsSegmentName().str());
        doc->mSetAutoClose(autoClose);
        return doc;
    }
    std::vector<INT4> openNumbers() const {
        std::vector<INT4> out;
        for (CmGraphDoc* doc : CmGraphDoc::vcmGraphs)
            out.push_back(doc->mGetSegmentNumber());
        return out;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes->boxes)
            out.push_back(b.text);
        return out;
    }
};

TEST_F(GraphWindowList, LimitClosesTheOldestOnlyWhenItMayBeClosedWithoutTheUser) {
    startLibrary("[Graphics]\nMaxGraphCt=3\nWhenTooManyGraphs=1\n");
    open(0, true);
    open(1);
    open(2);
    EXPECT_TRUE(ged::mEnforceGraphLimit());
    EXPECT_EQ(openNumbers(), (std::vector<INT4>{1, 2}));
    EXPECT_EQ(gfx::segmentKey("/driver/msw/kestrix0"), 0); // its picture went with it
    EXPECT_EQ(ged::mClosesSinceKitReset(), 1);
    EXPECT_TRUE(ged::mEnforceGraphLimit()); // below the limit: nothing to do
    EXPECT_EQ(CmGraphDoc::nGraphs(), 2);

    // The oldest without the mark: the dialog asks; nobody answers, so the new graph goes above
    // the limit instead of waiting for ever.
    open(3);
    EXPECT_FALSE(ged::mEnforceGraphLimit());
    EXPECT_EQ(openNumbers(), (std::vector<INT4>{1, 2, 3}));
    bool asked = false;
    host::setDialogResponder([&](host::WindowId dlg) {
        asked = true;
        host::endDialog(dlg, host::IDCANCEL); // closed without choosing OK and nothing closed
    });
    EXPECT_FALSE(ged::mEnforceGraphLimit());
    EXPECT_TRUE(asked);
    EXPECT_EQ(openNumbers(), (std::vector<INT4>{1, 2, 3}));
    EXPECT_FALSE(ged::mInGraphicsPauseMode());
}

TEST_F(GraphWindowList, TooManyGraphsDialogClosesTheOldestAndMarksTheRest) {
    startLibrary("[Graphics]\nMaxGraphCt=2\n");
    open(0);
    open(1);
    bool pausedInDialog = false;
    host::setDialogResponder([&](host::WindowId dlg) {
        EXPECT_EQ(host::dialogTemplate(dlg), "TooManyGraphs");
        pausedInDialog = ged::mInGraphicsPauseMode();
        host::clickButton(dlg, 8085); // Close Oldest Graph
        host::clickButton(dlg, host::IDOK);
    });
    EXPECT_TRUE(ged::mEnforceGraphLimit());
    EXPECT_TRUE(pausedInDialog);
    EXPECT_FALSE(ged::mInGraphicsPauseMode());
    EXPECT_EQ(openNumbers(), (std::vector<INT4>{1}));
    EXPECT_TRUE(CmGraphDoc::vcmGraphs[0]->mGetAutoClose());
}

// The host's message loop hands the open "too many graphs" dialog its messages; others are not
// taken, and none once the dialog has gone.
TEST_F(GraphWindowList, MessagesOfTheOpenTooManyGraphsDialogAreHandledByIt) {
    startLibrary("[Graphics]\nMaxGraphCt=2\n");
    open(0);
    open(1);
    bool taken = false, othersTaken = true;
    host::setDialogResponder([&](host::WindowId dlg) {
        othersTaken = ged::mNonmodalMsgMessage(host::Message{host::mainWindow(), host::WM_COMMAND, 8085, 0});
        taken = ged::mNonmodalMsgMessage(host::Message{dlg, host::WM_COMMAND, 8085, 0}); // Close Oldest Graph
        host::clickButton(dlg, host::IDOK);
    });
    EXPECT_TRUE(ged::mEnforceGraphLimit());
    EXPECT_TRUE(taken);
    EXPECT_FALSE(othersTaken);
    EXPECT_EQ(openNumbers(), (std::vector<INT4>{1}));
    EXPECT_FALSE(ged::mNonmodalMsgMessage(host::Message{host::mainWindow(), host::WM_COMMAND, 8085, 0}));
}

TEST_F(GraphWindowList, MemoryFiguresInAMessageBox) {
    startLibrary("[Graphics]\nMinRealMemoryRequired=3\n");
    std::string shown;
    host::setMessageBoxResponder([&](const host::MessageBoxRequest& r) {
        shown = r.text;
        return host::IDOK;
    });
    ged::mGraphicsShowMemory(false);
    host::setMessageBoxResponder({});
    EXPECT_EQ(shown.rfind("Physical = ", 0), 0u) << shown;
    EXPECT_NE(shown.find("\n\nPage file = "), std::string::npos);
    EXPECT_NE(shown.find("\n\nRequired = 3145728"), std::string::npos) << shown;
}

TEST_F(GraphWindowList, LimitWithCloseAllAsksFirstWhenTheNewestMayGo) {
    startLibrary("[Graphics]\nMaxGraphCt=2\nWhenTooManyGraphs=2\nPromptBeforeClose=2\n");
    open(0);
    open(1, true);
    boxes->answers = {host::IDOK};
    EXPECT_TRUE(ged::mEnforceGraphLimit());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Close all graphs?"}));
    EXPECT_EQ(CmGraphDoc::nGraphs(), 0);
}

TEST_F(GraphWindowList, ClosingAllAsksAsThePreferencesSay) {
    struct Case {
        const char* ini;
        int edited;
        std::vector<int> answers;
        bool ok;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"ConfirmCloseAll=True\n", 0, {host::IDCANCEL}, false, {"Close all graphs?"}},
        {"ConfirmCloseAll=False\nPromptBeforeClose=1\n", 2, {}, true, {}},
        {"ConfirmCloseAll=False\nPromptBeforeClose=1\n",
         3,
         {host::IDCANCEL},
         false,
         {"Save graphs before closing?"}},
        {"ConfirmCloseAll=False\nPromptBeforeClose=1\n",
         3,
         {host::IDNO},
         true,
         {"Save graphs before closing?"}},
        {"ConfirmCloseAll=False\nPromptBeforeClose=2\n", 3, {}, true, {}},
        // Never saved counts under 0 even when not edited.
        {"ConfirmCloseAll=False\nPromptBeforeClose=0\n",
         0,
         {host::IDYES},
         true,
         {"Save graphs before closing?"}},
    };
    for (const Case& c : cases) {
        ged::mResetGraphLibrary();
        startLibrary(std::string("[Graphics]\n") + c.ini);
        for (int i = 0; i < 3; ++i)
            open(i)->mSetGraphEdited(i < c.edited);
        boxes->boxes.clear();
        boxes->answers = {c.answers.begin(), c.answers.end()};
        EXPECT_EQ(ged::mDiscardAllGraphWindows(false, true, true), c.ok) << c.ini << c.edited;
        EXPECT_EQ(boxTexts(), c.asked) << c.ini << c.edited;
        EXPECT_EQ(CmGraphDoc::nGraphs(), c.ok ? 0 : 3) << c.ini << c.edited;
        closeAllDocuments();
        mPREF_Terminate(store);
        store = nullptr;
    }
}

TEST_F(GraphWindowList, GraphUnderConstructionIsNotOneToClose) {
    startLibrary();
    CmGraphDoc* a = open(0);
    ged::mSetGraphUnderConstruction(a);
    EXPECT_FALSE(ged::mAnyGraphsToClose());
    boxes->answers = {host::IDOK};
    EXPECT_TRUE(ged::mDiscardAllGraphWindows(false, true, false));
    EXPECT_TRUE(boxes->boxes.empty()); // no finished graph: "Close all graphs?" is not asked
    EXPECT_EQ(ged::mGraphUnderConstruction(), nullptr);
    open(1);
    EXPECT_TRUE(ged::mAnyGraphsToClose());
}

TEST_F(GraphWindowList, NeverSavedFlagsByPosition) {
    startLibrary();
    EXPECT_FALSE(ged::mSetGraphDirtyPos(-1, false));
    CmGraphDoc* a = open(0);
    CmGraphDoc* b = open(1);
    EXPECT_TRUE(ged::mSetGraphDirtyPos(-1, false));
    EXPECT_FALSE(a->mIsNotSaved());
    EXPECT_FALSE(b->mIsNotSaved());
    EXPECT_TRUE(ged::mSetGraphDirtyPos(1, true));
    EXPECT_TRUE(b->mIsNotSaved());
    EXPECT_FALSE(ged::mSetGraphDirtyPos(2, true));
    EXPECT_FALSE(ged::mSetGraphDirtyPos(-2, true));
}

TEST_F(GraphWindowList, TerminationAndRestartCloseEveryGraph) {
    startLibrary("[Graphics]\nCtBetweenResets=100\n");
    INT4 started = 0;
    ged::hmInitializeHoops(started);
    open(0);
    open(1);
    ged::mRestartGraphics();
    EXPECT_EQ(CmGraphDoc::nGraphs(), 0);
    EXPECT_EQ(ged::mClosesSinceKitReset(), 2); // restart counts its closes
    open(2);
    ged::mTerminateGraphics();
    EXPECT_EQ(CmGraphDoc::nGraphs(), 0);
}

TEST_F(GraphWindowList, DocumentTellsItsHostOfEditsAndOfItsClosedSessionLink) {
    startLibrary();
    const host::WindowId main = host::createWindow({});
    host::setMainWindow(main);
    CmGraphDoc* doc = open(0);
    doc->mSetGraphEdited(false);
    doc->mSetGraphEdited(true);
    std::vector<uint32_t> posted;
    host::Message m;
    while (host::peekMessage(m, true))
        if (m.window == main)
            posted.push_back(m.message);
    EXPECT_EQ(posted, (std::vector<uint32_t>{WM_PROJECTCHANGED}));

    static std::vector<std::pair<CmGraphDoc*, CmSessionSection*>> removed;
    removed.clear();
    useExport(
        "mSessionRemoveLinkToGraph", +[](CmGraphDoc* d, CmSessionSection* s) { removed.emplace_back(d, s); });
    auto* section = reinterpret_cast<CmSessionSection*>(0x1000);
    doc->mSetSessionSection(section, true);
    ged::mCloseGraphDocument(doc, false);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].first, doc);
    EXPECT_EQ(removed[0].second, section);
    CmGraphDoc* unlinked = open(1);
    ged::mCloseGraphDocument(unlinked, false);
    EXPECT_EQ(removed.size(), 1u); // no section: nothing to tell
}

TEST_F(GraphWindowList, BuiltInGraphsAreKnownByTheirUserOption) {
    startLibrary();
    CmGraphDoc* plain = open(0);
    CmGraphDoc* builtIn = open(1);
    gfx::openSegment(builtIn->mGetHoopsSegmentName().str());
    ged::mSetUserInteger("BuiltIn", 1);
    gfx::closeSegment();
    CmGraphDoc* gone = new CmGraphDoc();
    gone->mSetSegmentNumber(7); // no segment
    CmGraphDoc::mSetCurrentGraph(plain);
    EXPECT_TRUE(builtIn->mIsBuiltInGraph());
    EXPECT_FALSE(plain->mIsBuiltInGraph());
    EXPECT_FALSE(gone->mIsBuiltInGraph());
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), plain); // the current graph is given back
    EXPECT_EQ(gfx::showAlias("?Current"), plain->mGetHoopsSegmentName().str());
}

TEST_F(GraphWindowList, PumpDrainsAtMostEveryTenthOfASecondAndCallsItsCallbacks) {
    startLibrary();
    static std::vector<INT4> calls;
    calls.clear();
    int delivered = 0;
    host::WindowSpec spec;
    spec.proc = [&](const host::Message& m) -> host::LRESULT {
        if (m.message == host::WM_USER)
            ++delivered;
        return 0;
    };
    const host::WindowId w = host::createWindow(spec);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(ged::mRegisterYieldCallback(+[](INT4 v) { calls.push_back(v); }));
    EXPECT_FALSE(ged::mRegisterYieldCallback(+[](INT4) {})); // ten at most
    host::postMessage(w, host::WM_USER, 0, 0);
    ged::mGraphYield();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(calls, std::vector<INT4>(10, 1));
    host::postMessage(w, host::WM_USER, 0, 0);
    host::advanceClock(99);
    ged::mGraphYield();
    EXPECT_EQ(delivered, 1); // too soon
    host::advanceClock(1);
    ged::mGraphYield();
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(calls.size(), 20u);
}

TEST_F(GraphWindowList, DialogRunnerDisablesTheMainWindowMeanwhile) {
    startLibrary();
    const host::WindowId main = host::createWindow({});
    host::setMainWindow(main);
    bool enabledInside = true;
    const host::WindowId dlg = host::createDialog(main, "RenameGraph", "Rename Graph", nullptr);
    host::addControl(dlg, host::ControlKind::Button, host::IDOK, "OK");
    host::setDialogResponder([&](host::WindowId d) {
        enabledInside = host::isWindowEnabled(main);
        host::endDialog(d, 7);
    });
    EXPECT_EQ(ged::mRunGraphDialog(dlg), 7);
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(host::isWindowEnabled(main));
}

} // namespace
