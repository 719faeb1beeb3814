// The frame of a graph window: the cascade of new frames with its wrap and its restart, the
// window kept hidden until the graph is drawn, the file menu of the system-menu icon, closing
// (an embedded graph's close runs the program's Exit), and the response-optimizer toolbar.
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_view.h"
#include "graphdoc/graph_window_frame.h"
#include "graphdoc_fixture.h"
#include "host/app/wnd.h"
#include "host/win/bars.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"

#include <string>
#include <vector>

namespace {

using ksxtest::GraphLibraryTest;

class GraphFrames : public GraphLibraryTest {
protected:
    void SetUp() override {
        GraphLibraryTest::SetUp();
        host::resetWindowModel();
        startLibrary();
        main = host::createWindow({host::WindowKind::TopLevel,
                                   0,
                                   "Main",
                                   "Kestrix",
                                   0,
                                   0,
                                   {0, 0, 1000, 700},
                                   true,
                                   [this](const host::Message& m) -> host::LRESULT {
                                       if (m.message == host::WM_COMMAND)
                                           mainCommands.push_back(static_cast<uint32_t>(m.wParam & 0xFFFF));
                                       return 0;
                                   }});
        host::setMainWindow(main);
        client = host::createWindow(
            {host::WindowKind::MdiClient, main, "MDIClient", "", 0, 0, {0, 0, 800, 520}, true, {}});
        commands.clear();
        CmGraphDoc::mSetMenuCommandHandler(+[](CmGraphDoc*, UINT4 id) {
            commands.push_back(id);
            return true;
        });
    }
    void TearDown() override {
        host::setPopupMenuResponder({});
        while (!CmGraphDoc::vcmGraphs.empty())
            delete CmGraphDoc::vcmGraphs.back();
        CmGraphDoc::mResetGraphDocuments();
        host::resetWindowModel();
        host::app::collectWnds();
        GraphLibraryTest::TearDown();
    }
    // A frame made for a new graph document.
    CmGraphFrame* newFrame(CmGraphDoc** docOut = nullptr) {
        auto* frame = host::app::makeWnd<CmGraphFrame>();
        auto* doc = new CmGraphDoc();
        frame->mSetDocument(doc);
        EXPECT_TRUE(frame->mCreate(client, "Graph"));
        doc->mSetFrameWindow(frame->window());
        if (docOut)
            *docOut = doc;
        return frame;
    }
    static std::vector<INT4> mGetInitialPlacement() {
        return {CmGraphFrame::m_InitialPosX, CmGraphFrame::m_InitialPosY, CmGraphFrame::m_InitialSizeX,
                CmGraphFrame::m_InitialSizeY};
    }
    static std::vector<UINT4> commands;
    host::WindowId main = 0, client = 0;
    std::vector<uint32_t> mainCommands;
};
std::vector<UINT4> GraphFrames::commands;

TEST_F(GraphFrames, NewFramesCascadeWrapAtTheClientEdgesAndStartAgain) {
    const INT4 step = CmGraphFrame::mCascadeStep();
    EXPECT_EQ(step, 23);
    // The client area is 800 by 520: the fourth window would pass the bottom and starts at y 0
    // while x keeps its cascade value; the fifth... passes on as usual.
    const std::vector<host::Rect> want = {
        {0, 0, 682, 468},   {23, 23, 705, 491},  {46, 46, 728, 514}, {69, 0, 751, 468},
        {92, 23, 774, 491}, {115, 46, 797, 514}, {0, 0, 682, 468}, // x would pass the right edge: starts at
                                                                   // 0, y wraps too
    };
    std::vector<CmGraphFrame*> frames;
    for (const host::Rect& r : want) {
        frames.push_back(newFrame());
        EXPECT_EQ(host::windowRect(frames.back()->window()), r) << frames.size();
        EXPECT_FALSE(host::isWindowShown(frames.back()->window())); // hidden until drawn
    }
    EXPECT_EQ(CmGraphFrame::m_nFrames, 7);
    // Placing a frame again changes nothing.
    const INT4 x = CmGraphFrame::m_PosX;
    frames[0]->mPlaceWindow(host::windowRect(client));
    EXPECT_EQ(CmGraphFrame::m_PosX, x);

    // Every frame closed: the next starts at the initial place again.
    for (CmGraphFrame* f : frames)
        host::sendMessage(f->window(), host::WM_CLOSE, 0, 0);
    EXPECT_EQ(CmGraphFrame::m_nFrames, 0);
    EXPECT_EQ(CmGraphDoc::nGraphs(), 0);
    host::app::collectWnds();
    EXPECT_EQ(host::windowRect(newFrame()->window()), (host::Rect{0, 0, 682, 468}));
}

// The windows that show the frames say what they draw around a frame's client area: a new frame
// is that much larger than its client area and the cascade steps by the caption; a frame's
// placement noted for the next window takes its client area's size. A caption of 0 gives the
// frames without borders and the system metrics' step back.
TEST_F(GraphFrames, FramesTakeTheCaptionAndBordersTheWindowsDraw) {
    CmGraphFrame::mSetFrameMargins(4, 24, 4, 4);
    EXPECT_EQ(CmGraphFrame::mCascadeStep(), 24);
    EXPECT_EQ(host::windowRect(newFrame()->window()), (host::Rect{0, 0, 690, 496}));
    CmGraphDoc* doc = nullptr;
    CmGraphFrame* second = newFrame(&doc);
    EXPECT_EQ(host::windowRect(second->window()), (host::Rect{24, 24, 714, 520}));
    host::moveWindow(second->window(), {50, 60, 450, 360});
    doc->mNoteGraphWindowPlacement();
    EXPECT_EQ(mGetInitialPlacement(), (std::vector<INT4>{50, 60, 392, 272}));
    CmGraphFrame::mSetFrameMargins(4, 0, 4, 4);
    EXPECT_EQ(CmGraphFrame::mCascadeStep(), 23);
    EXPECT_EQ(CmGraphFrame::mFrameMargins(), (host::Rect{}));
}

TEST_F(GraphFrames, PlacementCanBeSetWithOrWithoutACascadeStep) {
    CmGraphFrame::mSetGraphWindowPlacement(10, 20, 300, 200, true);
    EXPECT_EQ(CmGraphFrame::m_InitialPosX, 10);
    EXPECT_EQ(CmGraphFrame::m_PosX, 33);
    EXPECT_EQ(CmGraphFrame::m_PosY, 43);
    EXPECT_EQ(CmGraphFrame::m_SizeX, 300);
    CmGraphFrame::mSetGraphWindowPlacement(10, 20, 300, 200, false);
    EXPECT_EQ(CmGraphFrame::m_PosX, 10);
    // A first frame after that starts from the initial placement.
    EXPECT_EQ(host::windowRect(newFrame()->window()), (host::Rect{10, 20, 310, 220}));
}

// The hosts' placement query: the first call of the process makes the initial size two thirds of
// the main window fitted to the screen below the menu bar; a graph's own frame can become the
// next placement, one cascade step on.
TEST_F(GraphFrames, PlacementForTheHostsAndAGraphsOwnFrameAsTheNext) {
    host::setScreenSize(1024, 768);
    INT4 x = -1, y = -1, w = 0, h = 0;
    ged::mGetGraphWindowPlacement(x, y, w, h);
    // 1000 by 700 -> 666 by 466; (768 - 19) / 1024 makes the width 466 * 1024 / 749
    EXPECT_EQ((std::vector<INT4>{x, y, w, h}), (std::vector<INT4>{0, 0, 637, 466}));
    ged::mGetGraphWindowPlacement(x, y, w, h);
    EXPECT_EQ(w, 637);
    CmGraphDoc* doc = nullptr;
    CmGraphFrame* frame = newFrame(&doc);
    EXPECT_EQ(host::windowRect(frame->window()), (host::Rect{0, 0, 637, 466}));
    host::moveWindow(frame->window(), {50, 60, 450, 360});
    doc->mNoteGraphWindowPlacement();
    EXPECT_EQ(mGetInitialPlacement(), (std::vector<INT4>{50, 60, 400, 300}));
    ged::mGetGraphWindowPlacement(x, y, w, h);
    EXPECT_EQ((std::vector<INT4>{x, y, w, h}), (std::vector<INT4>{73, 83, 400, 300}));
    EXPECT_FALSE(ged::mIsGraphWindow(nullptr));
}

TEST_F(GraphFrames, AFrameAppearsOnlyOnceItsGraphIsShown) {
    CmGraphDoc* doc = nullptr;
    CmGraphFrame* frame = newFrame(&doc);
    frame->ActivateFrame();
    EXPECT_FALSE(host::isWindowShown(frame->window()));
    doc->mSetShown(true);
    frame->ActivateFrame();
    EXPECT_TRUE(host::isWindowShown(frame->window()));
    EXPECT_EQ(host::activeMdiChild(client), frame->window());
    // Over a maximised active child a new graph comes up maximised.
    host::setShowState(frame->window(), host::ShowState::Maximized);
    CmGraphDoc* second = nullptr;
    CmGraphFrame* next = newFrame(&second);
    second->mSetShown(true);
    next->ActivateFrame();
    EXPECT_TRUE(next->mMDIIsMaximized());
    EXPECT_EQ(host::activeMdiChild(client), next->window());
}

TEST_F(GraphFrames, TheSystemIconOffersTheGraphFileMenu) {
    static std::vector<INT4> popupStates;
    popupStates.clear();
    useExport(
        "mNowInPopupMenu", +[](INT4 v) -> INT4 {
            popupStates.push_back(v);
            return 1;
        });
    CmGraphFrame* frame = newFrame();
    host::setPopupMenuResponder([](const host::PopupMenuRequest&) { return ID_GRAPH_RENAME; });
    host::sendMessage(frame->window(), host::WM_NCRBUTTONUP, host::HTSYSMENU, (40 << 16) | 30);
    ASSERT_FALSE(host::shownPopupMenus().empty());
    const host::PopupMenuRequest& menu = host::shownPopupMenus().back();
    EXPECT_EQ(menu.x, 30);
    EXPECT_EQ(menu.y, 40);
    EXPECT_EQ(menu.owner, main);
    EXPECT_EQ(menu.flags, host::TPM_RIGHTBUTTON);
    std::vector<std::string> texts;
    for (const host::MenuItem& item : menu.items)
        texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Save Graph As...", "", "Print Graph...", "", "Close Graph",
                                               "Rename Graph..."}));
    EXPECT_EQ(popupStates, (std::vector<INT4>{1, 0}));
    EXPECT_EQ(mainCommands, std::vector<uint32_t>{ID_GRAPH_RENAME});

    // On the caption: the system menu at the point; its system commands come back as such.
    host::sendMessage(frame->window(), host::WM_NCRBUTTONUP, host::HTCAPTION, (7 << 16) | 5);
    EXPECT_EQ(frame->m_trackedX, 5);
    EXPECT_EQ(frame->m_trackedY, 7);
    host::sendMessage(frame->window(), host::WM_COMMAND, host::SC_MINIMIZE, 0);
    host::Message posted;
    bool sysCommand = false;
    while (host::peekMessage(posted, true))
        sysCommand |= posted.window == frame->window() && posted.message == host::WM_SYSCOMMAND &&
                      posted.wParam == host::SC_MINIMIZE;
    EXPECT_TRUE(sysCommand);
}

TEST_F(GraphFrames, ClosingAnEmbeddedGraphRunsTheProgramsExit) {
    CmGraphDoc* doc = nullptr;
    CmGraphFrame* frame = newFrame(&doc);
    const host::WindowId window = frame->window();
    frame->mSetEmbeddingData(0x1234);
    // The program's Exit closes the graph again, which then goes the plain way.
    host::setWindowProc(main, [&](const host::Message& m) -> host::LRESULT {
        if (m.message == host::WM_COMMAND) {
            mainCommands.push_back(static_cast<uint32_t>(m.wParam & 0xFFFF));
            host::sendMessage(window, host::WM_CLOSE, 0, 0);
        }
        return 0;
    });
    host::sendMessage(window, host::WM_CLOSE, 0, 0);
    EXPECT_EQ(mainCommands, std::vector<uint32_t>{IDM_EXIT});
    EXPECT_FALSE(host::isWindow(window));
    EXPECT_FALSE(CmGraphDoc::mIsOpen(doc));

    // A double click on the system icon closes a plain graph at once.
    CmGraphDoc* plain = nullptr;
    CmGraphFrame* other = newFrame(&plain);
    const host::WindowId otherWindow = other->window();
    host::sendMessage(otherWindow, host::WM_NCLBUTTONDBLCLK, host::HTSYSMENU, 0);
    EXPECT_FALSE(host::isWindow(otherWindow));
    EXPECT_FALSE(CmGraphDoc::mIsOpen(plain));
    EXPECT_EQ(mainCommands.size(), 1u);

    // Without a main window the embedded close is an internal error and nothing closes.
    CmGraphFrame* orphan = newFrame();
    orphan->mSetEmbeddingData(1);
    host::setMainWindow(0);
    host::sendMessage(orphan->window(), host::WM_CLOSE, 0, 0);
    EXPECT_TRUE(host::isWindow(orphan->window()));
    EXPECT_EQ(boxes->assertions(), std::vector<std::string>{"hParent"});
}

TEST_F(GraphFrames, TheOptimizerToolbarSendsItsButtonsToTheDocument) {
    CmGraphFrame* frame = newFrame();
    ASSERT_TRUE(frame->mLoadOptiToolbar());
    const host::WindowId bar = frame->mGetToolbar();
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(host::windowTitle(bar), "Response Optimization");
    std::vector<uint32_t> buttons;
    for (const host::ToolbarButton& b : host::toolbarButtons(bar))
        buttons.push_back(b.command);
    EXPECT_EQ(buttons, (std::vector<uint32_t>{49332, 49333, 49338, 0, 45002, 0, 49354, 49336, 49335, 49351}));

    for (uint32_t id : {49332u, 49333u, 49338u, 45002u, 49354u, 49334u, 49336u, 49335u, 49351u, 48201u})
        host::sendMessage(frame->window(), host::WM_COMMAND, id, 0);
    EXPECT_EQ(commands,
              (std::vector<UINT4>{49332, 49333, 49338, 45002, 49334, 49334, 49336, 49335, 49351, 48201}));

    // The toolbar command toggles the bar; its check mark follows the bar.
    host::app::CommandUI ui;
    frame->onCmdMsg(ID_OPTI_TOOLBAR, host::app::CmdCode::Update, &ui);
    EXPECT_EQ(ui.check, 1);
    host::sendMessage(frame->window(), host::WM_COMMAND, ID_OPTI_TOOLBAR, 0);
    EXPECT_FALSE(host::isWindowShown(bar));
    ui = {};
    frame->onCmdMsg(ID_OPTI_TOOLBAR, host::app::CmdCode::Update, &ui);
    EXPECT_EQ(ui.check, 0);
    host::sendMessage(frame->window(), host::WM_COMMAND, ID_OPTI_TOOLBAR, 0);
    EXPECT_TRUE(host::isWindowShown(bar));

    // Deleting the settings is offered only when the optimizer says so (never without it).
    ui = {};
    frame->onCmdMsg(ID_OPTI_DELETE, host::app::CmdCode::Update, &ui);
    EXPECT_FALSE(ui.enabled);
    useExport(
        "mIsOptiDeleteActive", +[]() -> INT4 { return 1; });
    ui = {};
    frame->onCmdMsg(ID_OPTI_DELETE, host::app::CmdCode::Update, &ui);
    EXPECT_TRUE(ui.enabled);
}

} // namespace
