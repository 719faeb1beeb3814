// Project parts of windows: placements captured from a frame and kept inside the main window
// when restored, a graph written and read through the graph library's functions (here a small
// stand-in registered by name) with its linked worksheet, the graph order, and the graph
// dialogs' settings files.
#include "base/compress.h"
#include "command/dialog/dialog_memory.h"
#include "files/file_manager.h"
#include "files/workspace/graph_bindings.h"
#include "files/workspace/window_parts.h"
#include "files/workspace/workspace.h"
#include "host/exports/exports.h"
#include "host/storage/storage.h"
#include "host/win/msgbox.h"
#include "host/win/window_place.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using host::WindowId;

// A stand-in of the graph library: a graph is its caption, stored in a stream "Graph".
struct FakeGraphs {
    std::map<WindowId, OwnerId> associate;
    std::map<WindowId, bool> dirty;
    std::map<WindowId, std::string> titles;
    std::vector<INT4> vector;
    bool failWrite = false;
};
FakeGraphs& fake() {
    static FakeGraphs f;
    return f;
}

WindowId makeGraphWindow(const std::string& caption) {
    host::WindowSpec frame;
    frame.kind = host::WindowKind::TopLevel;
    frame.text = caption;
    frame.rect = {10, 20, 310, 220};
    const WindowId f = host::createWindow(frame);
    host::WindowSpec view;
    view.kind = host::WindowKind::View;
    view.parent = f;
    view.rect = {14, 44, 306, 216};
    return host::createWindow(view);
}

bool writeGraph(host::Storage* storage, WindowId view, INT4) {
    host::Stream* s = nullptr;
    if (fake().failWrite ||
        storage->createStream("Graph", host::STGM_READWRITE | host::STGM_CREATE, &s) != host::S_OK)
        return false;
    const std::string caption = host::windowTitle(host::parentWindow(view));
    s->write(caption.data(), static_cast<uint32_t>(caption.size()), nullptr);
    s->release();
    return true;
}
void* readGraph(host::Storage* storage) {
    host::Stream* s = nullptr;
    if (storage->openStream("Graph", host::STGM_READ, &s) != host::S_OK)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(s->size() + 1));
    uint32_t done = 0;
    s->read(block, static_cast<uint32_t>(s->size()), &done);
    block[done] = '\0';
    s->release();
    return block;
}
WindowId createGraph(void* block, INT4) {
    return makeGraphWindow(static_cast<const char*>(block));
}
void setDirty(WindowId view, bool changed) {
    fake().dirty[view] = changed;
}
OwnerId getAssociate(WindowId view) {
    return fake().associate.count(view) ? fake().associate[view] : 0;
}
void setAssociate(WindowId view, OwnerId w) {
    fake().associate[view] = w;
}
bool setTitle(WindowId view, const char* title) {
    fake().titles[view] = title;
    return true;
}
INT4 graphOrder(WindowId view) {
    return static_cast<INT4>(view);
}
WindowId viewFromFrame(WindowId frame) {
    const auto children = host::childWindows(frame);
    return children.empty() ? 0 : children.front();
}
bool setVector(const std::vector<INT4>& order) {
    fake().vector = order;
    return true;
}

template <class F> void reg(const char* name, F f) {
    host::registerExport(name, reinterpret_cast<host::ExportedFunction>(f));
}

class WindowPartsTest : public FileSessionFixture {
protected:
    void SetUp() override {
        FileSessionFixture::SetUp();
        fake() = FakeGraphs{};
        host::WindowSpec main;
        main.text = "KESTRIX";
        main.rect = {0, 0, 800, 600};
        host::setMainWindow(host::createWindow(main));
        reg("mGraphWriteToStorage", &writeGraph);
        reg("mGraphReadFromStorage", &readGraph);
        reg("mGraphCreateFromClipFmt", &createGraph);
        reg("mSetGraphDirtyHandle", &setDirty);
        reg("mGetAssociate", &getAssociate);
        reg("mSetAssociate", &setAssociate);
        reg("mSetGraphDocTitle", &setTitle);
        reg("mGetGraphOrder", &graphOrder);
        reg("mGraphGetViewHandleFromFrame", &viewFromFrame);
        reg("mSetGraphVector", &setVector);
        ASSERT_EQ(host::createStorageFile(path("p.KPJ"), host::STGM_CREATE | host::STGM_READWRITE, &root),
                  host::S_OK);
    }
    void TearDown() override {
        if (root != nullptr)
            root->release();
        for (const char* name :
             {"mGraphWriteToStorage", "mGraphReadFromStorage", "mGraphCreateFromClipFmt",
              "mSetGraphDirtyHandle", "mGetAssociate", "mSetAssociate", "mSetGraphDocTitle", "mGetGraphOrder",
              "mGraphGetViewHandleFromFrame", "mSetGraphVector"})
            host::registerExport(name, nullptr);
        for (uint16_t& n : g_GraphDialogTable)
            n = 0;
        mSetPartWindowHooks({});
        FileSessionFixture::TearDown();
    }
    // Writes the part and reads it back through a reading part made from its entry.
    std::unique_ptr<CmWorkSpacePart> roundTrip(CmWorkSpacePart& part, int expectRead = 0) {
        EXPECT_EQ(part.mWrite(root, 4), 0);
        auto reader = mMakeGraphPartFromEntry(mGetWorkSpace(), part.mGetEntry());
        EXPECT_NE(reader, nullptr);
        if (reader) {
            EXPECT_EQ(reader->mRead(root), expectRead);
        }
        return reader;
    }

    host::Storage* root = nullptr;
    ksxtest::BoxRecorder boxes;
};

TEST_F(WindowPartsTest, PlacementsAreKeptInsideTheMainWindow) {
    const CmPlacementBounds b{800, 600, 24};
    struct Case {
        std::array<INT4, 6> in; // minimised x, y, normal left, top, right, bottom
        bool graph;
        std::array<INT4, 6> out;
    } cases[] = {
        {{10, 20, 30, 40, 300, 200}, false, {10, 20, 30, 40, 300, 200}},
        {{777, 577, 777, 577, 900, 700}, false, {-1, -1, 0, 0, 800, 600}},
        {{-5, -1, -10, -3, 500, 400}, false, {0, -1, 0, 0, 500, 400}},
        {{776, 576, 776, 576, 800, 600}, false, {776, 576, 776, 576, 800, 600}},
        {{777, -7, 777, 577, 900, 700}, true, {-1, 0, -1, -1, 900, 700}},
        {{10, 20, -10, -3, 500, 400}, true, {10, 20, -10, -3, 500, 400}},
    };
    for (const Case& c : cases) {
        CmWorkSpaceEntry e;
        std::tie(e.minimizedX, e.minimizedY, e.normalLeft, e.normalTop, e.normalRight, e.normalBottom) =
            std::tuple_cat(c.in);
        mClampPlacement(e, b, c.graph);
        EXPECT_EQ((std::array<INT4, 6>{e.minimizedX, e.minimizedY, e.normalLeft, e.normalTop, e.normalRight,
                                       e.normalBottom}),
                  c.out)
            << c.in[0] << " " << c.graph;
    }
}

TEST_F(WindowPartsTest, AGraphKeepsItsCaptionPlacementAndLinkedWorksheet) {
    const WindowId view = makeGraphWindow("Histogram of C1");
    const WindowId frame = host::parentWindow(view);
    host::WindowPlacement p = host::getWindowPlacement(frame);
    p.normal = {900, 30, 1200, 330}; // starts beyond the main window's right edge
    host::setWindowPlacement(frame, p);
    mGetCurrentWorksheet()->mSetTitle("Sales", false);
    fake().associate[view] = mGetCurrentWorksheet()->mGetOwner();
    auto part = mMakeGraphPart(mGetWorkSpace(), view, 0);
    EXPECT_EQ(part->mGetEntry().title, "Histogram of C1");
    EXPECT_EQ(part->mGetEntry().normalLeft, 900);

    mGetCurrentWorksheet()->mSetTitle("SALES", false);
    auto reader = roundTrip(*part);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->mGetEntry().storageName, "Histogram_of_C1_1");
    auto* w = static_cast<CmWorkSpaceWindowPart*>(reader.get());
    const WindowId readView = w->mGetView();
    ASSERT_NE(readView, 0u);
    EXPECT_NE(readView, view);
    EXPECT_TRUE(fake().dirty[readView]);
    EXPECT_EQ(reader->mPrepare(), 1);
    EXPECT_FALSE(host::isWindowShown(w->mGetFrame()));
    reader->mActivate();
    EXPECT_EQ(host::getWindowPlacement(w->mGetFrame()).normal.left, -1);
    EXPECT_EQ(host::windowTitle(w->mGetFrame()), "Histogram of C1");
    EXPECT_EQ(fake().titles[readView], "Histogram of C1");
    // The worksheet title is compared without regard to case.
    EXPECT_EQ(fake().associate[readView], mGetCurrentWorksheet()->mGetOwner());
}

TEST_F(WindowPartsTest, AGraphOfAClosedWorksheetOpensUnlinkedAndWriteFailuresAreReported) {
    const WindowId view = makeGraphWindow("Plot");
    fake().associate[view] = 9999; // no open worksheet has this owner
    auto part = mMakeGraphPart(mGetWorkSpace(), view, 1);
    auto reader = roundTrip(*part);
    ASSERT_NE(reader, nullptr);
    const WindowId readView = static_cast<CmWorkSpaceWindowPart*>(reader.get())->mGetView();
    fake().associate[readView] = 42;
    reader->mActivate();
    EXPECT_EQ(fake().associate[readView], 0u);

    fake().failWrite = true;
    auto failing = mMakeGraphPart(mGetWorkSpace(), view, 2);
    EXPECT_NE(failing->mWrite(root, 0), 0);
    EXPECT_TRUE(mGetWorkSpace().mHasErrors());
}

TEST_F(WindowPartsTest, GraphOrderTravelsAndAnOversizedCountIsRefused) {
    auto part = mMakeGraphOrderPart(mGetWorkSpace(), {3, 1, 2});
    auto reader = roundTrip(*part);
    ASSERT_NE(reader, nullptr);
    reader->mActivate();
    EXPECT_EQ(fake().vector, (std::vector<INT4>{3, 1, 2}));

    host::Storage* ui = nullptr;
    host::Stream* s = nullptr;
    ASSERT_EQ(root->openStorage("UI", host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE, &ui), host::S_OK);
    ASSERT_EQ(ui->openStream("GraphOrder", host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE, &s),
              host::S_OK);
    const char huge[4] = {'\xFF', '\xFF', '\xFF', '\x0F'};
    s->write(huge, 4, nullptr);
    s->release();
    ui->release();
    auto damaged = mMakeGraphPartFromEntry(mGetWorkSpace(), part->mGetEntry());
    EXPECT_NE(damaged->mRead(root), 0);
}

TEST_F(WindowPartsTest, GraphDialogSettingsGoToANewFileAndAnIndexOutsideTheTableIsIgnored) {
    const INT4 number = mCreateGraphDialogFile();
    ASSERT_NE(number, 0);
    const std::string settings(3000, 's');
    std::ofstream(mGraphDialogFilePath(number), std::ios::binary) << settings;
    auto part = mMakeGraphDialogPart(mGetWorkSpace(), 7, number);
    EXPECT_EQ(part->mGetEntry().title,
              std::filesystem::path(mGraphDialogFilePath(number)).filename().string());
    roundTrip(*part);
    const uint16_t made = g_GraphDialogTable[7];
    ASSERT_NE(made, 0);
    EXPECT_NE(made, number);
    std::ifstream in(mGraphDialogFilePath(made), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), settings);

    CmWorkSpaceEntry outside = part->mGetEntry();
    outside.showCommand = 500;
    auto reader = mMakeGraphPartFromEntry(mGetWorkSpace(), outside);
    g_GraphDialogTable[7] = 0;
    EXPECT_EQ(reader->mRead(root), 0);
    for (uint16_t n : g_GraphDialogTable)
        EXPECT_EQ(n, 0);
    std::filesystem::remove(mGraphDialogFilePath(number));
    std::filesystem::remove(mGraphDialogFilePath(made));
}

TEST_F(WindowPartsTest, AMinimisedFrameWithoutAPositionTakesItFromItsView) {
    const WindowId view = makeGraphWindow("Chart");
    const WindowId frame = host::parentWindow(view);
    host::setShowState(frame, host::ShowState::Minimized);
    host::WindowPlacement p = host::getWindowPlacement(frame);
    p.minX = -1;
    p.minY = -1;
    p.showCmd = host::SW_SHOWMINIMIZED;
    host::setWindowPlacement(frame, p);
    auto part = mMakeGraphPart(mGetWorkSpace(), view, 0);
    EXPECT_EQ(part->mGetEntry().placementFlags, 1);
    EXPECT_EQ(part->mGetEntry().minimizedX, 3);
    EXPECT_EQ(part->mGetEntry().minimizedY, 23);
}

// The session's and project manager's frames and the worksheet windows' placements, as the
// application gives them to the parts.
struct ProgramWindows {
    WindowId session = makeGraphWindow("Session");
    WindowId projMan = host::parentWindow(makeGraphWindow("Project Manager"));
    std::map<OwnerId, host::WindowPlacement> worksheets;

    void install() {
        CmPartWindowHooks hooks;
        hooks.sessionView = [this] { return session; };
        hooks.projectManagerFrame = [this] { return projMan; };
        hooks.getWorksheetPlacement = [this](OwnerId owner, host::WindowPlacement& p) {
            const auto it = worksheets.find(owner);
            if (it == worksheets.end())
                return false;
            p = it->second;
            return true;
        };
        hooks.setWorksheetPlacement = [this](OwnerId owner, const host::WindowPlacement& p) {
            worksheets[owner] = p;
        };
        mSetPartWindowHooks(std::move(hooks));
    }
};

host::WindowPlacement placed(host::Rect normal, int32_t show = host::SW_SHOWNORMAL) {
    host::WindowPlacement p;
    p.showCmd = show;
    p.normal = normal;
    return p;
}

TEST_F(WindowPartsTest, TheProgramsWindowsComeBackWhereTheyWereInTheNextProcess) {
    const std::string project = path("places.KPJ");
    // One process places its windows and saves the project.
    const pid_t saver = ::fork();
    ASSERT_NE(saver, -1);
    if (saver == 0) {
        ProgramWindows windows;
        windows.install();
        host::setWindowPlacement(host::parentWindow(windows.session), placed({20, 30, 420, 330}));
        host::setWindowPlacement(windows.projMan, placed({40, 50, 5000, 450})); // wider than the main window
        const OwnerId sheet = mGetCurrentWorksheet()->mGetOwner();
        windows.worksheets[sheet] = placed({60, 70, 360, 270}, host::SW_SHOWMINIMIZED);
        ::_exit(mSaveProject(project, false) == 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving process failed";

    // This process, with windows of its own placed elsewhere, opens it.
    ProgramWindows windows;
    windows.install();
    ASSERT_EQ(mOpenProject(project, true), 0);
    const host::WindowPlacement session = host::getWindowPlacement(host::parentWindow(windows.session));
    EXPECT_EQ(session.normal, (host::Rect{20, 30, 420, 330}));
    EXPECT_EQ(session.showCmd, host::SW_SHOWNORMAL);
    EXPECT_EQ(host::getWindowPlacement(windows.projMan).normal, (host::Rect{40, 50, 800, 450}));
    EXPECT_EQ(host::windowTitle(windows.projMan), "Project Manager");
    const CmWorksheet* current = mGetCurrentWorksheet();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(windows.worksheets.count(current->mGetOwner()), 1u);
    EXPECT_EQ(windows.worksheets[current->mGetOwner()].normal, (host::Rect{60, 70, 360, 270}));
    EXPECT_TRUE(mIsFrameIconic(current->mGetOwner()));
}

TEST_F(WindowPartsTest, APlacementSavedWithoutWindowsLeavesTheWindowsAlone) {
    // Saved where the program had no session or project manager window (at a console).
    ASSERT_EQ(mSaveProject(path("bare.KPJ"), false), 0);
    ProgramWindows windows;
    windows.install();
    const WindowId sessionFrame = host::parentWindow(windows.session);
    const host::WindowPlacement before = host::getWindowPlacement(sessionFrame);
    ASSERT_EQ(mOpenProject(path("bare.KPJ"), true), 0);
    EXPECT_EQ(host::getWindowPlacement(sessionFrame), before);
    EXPECT_TRUE(host::isWindowShown(sessionFrame));
    EXPECT_TRUE(windows.worksheets.empty());
}

} // namespace

// Without hooks the worksheet windows' rectangles are the ones the windows told the worksheet
// frames: saved by one process, they are the frames' rectangles in the next.
TEST_F(WindowPartsTest, TheWorksheetFramesRectanglesComeBackInTheNextProcess) {
    const std::string project = path("frames.KPJ");
    const pid_t saver = ::fork();
    ASSERT_NE(saver, -1);
    if (saver == 0) {
        mSetPartWindowHooks({});
        const OwnerId sheet = mGetCurrentWorksheet()->mGetOwner();
        mSetFrameRect(sheet, {60, 70, 360, 270});
        ::_exit(mSaveProject(project, false) == 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving process failed";

    mSetPartWindowHooks({});
    ASSERT_EQ(mOpenProject(project, true), 0);
    const CmWorksheet* current = mGetCurrentWorksheet();
    ASSERT_NE(current, nullptr);
    host::Rect rect;
    ASSERT_TRUE(mGetFrameRect(current->mGetOwner(), rect));
    EXPECT_EQ(rect, (host::Rect{60, 70, 360, 270}));
    EXPECT_FALSE(mIsFrameIconic(current->mGetOwner()));
    // A frame the windows never placed has no rectangle to save.
    host::Rect none{1, 2, 3, 4};
    EXPECT_FALSE(mGetFrameRect(mCreateDeditWindow(), none));
    EXPECT_EQ(none, (host::Rect{1, 2, 3, 4}));
}

// The worksheet frames' show states travel too: a maximised and a minimised data window come back
// so in the next process, through requests the windows carry out (the empty worksheet the project
// is read into is already on the screen), and the worksheet saved on top ends active and current.
TEST_F(WindowPartsTest, TheWorksheetFramesShowStatesComeBackAsRequestsInTheNextProcess) {
    const std::string project = path("shown.KPJ");
    const pid_t saver = ::fork();
    ASSERT_NE(saver, -1);
    if (saver == 0) {
        mSetPartWindowHooks({});
        const OwnerId big = mGetCurrentWorksheet()->mGetOwner();
        mGetCurrentWorksheet()->mSetTitle("Big", false);
        const OwnerId small = mCreateDeditWindow();
        mFindWorksheet(small)->mSetTitle("Small", false);
        mSetFrameRect(small, {10, 20, 210, 220});
        mSetFrameShow(small, FrameShow::Minimized);
        mSetFrameRect(big, {60, 70, 360, 270});
        mSetFrameShow(big, FrameShow::Maximized);
        mSetCurrentWorksheet(big);
        ::_exit(mSaveProject(project, false) == 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving process failed";

    mSetPartWindowHooks({});
    const OwnerId shown = mGetCurrentWorksheet()->mGetOwner();
    const UINT4 before = mGetFrameRequests(shown).serial;
    ASSERT_EQ(mOpenProject(project, false), 0);
    const OwnerId big = mFindWorksheetByTitle("Big");
    const OwnerId small = mFindWorksheetByTitle("Small");
    ASSERT_NE(big, 0u);
    ASSERT_NE(small, 0u);
    struct Want {
        OwnerId owner;
        host::Rect rect;
        FrameShow show;
    };
    for (const Want& want : {Want{big, {60, 70, 360, 270}, FrameShow::Maximized},
                             Want{small, {10, 20, 210, 220}, FrameShow::Minimized}}) {
        host::Rect rect;
        ASSERT_TRUE(mGetFrameRect(want.owner, rect));
        EXPECT_EQ(rect, want.rect);
        EXPECT_EQ(mGetFrameShow(want.owner), want.show);
        const CmFrameRequests requests = mGetFrameRequests(want.owner);
        EXPECT_NE(requests.placed, 0u) << "the windows are asked to move the frame";
        EXPECT_EQ(requests.show, want.show);
    }
    // The saved current worksheet is read into the window that was already shown.
    EXPECT_EQ(big, shown);
    EXPECT_GT(mGetFrameRequests(shown).serial, before);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), big);
    EXPECT_EQ(mGetActiveWorksheetFrame(), big);
    EXPECT_EQ(mGetMaximizedFrame(), big);
}

// Placements are kept inside the client area the windows on the screen show when they give one,
// else inside the model's main window.
TEST_F(WindowPartsTest, TheBoundsAreTheClientAreaTheWindowsShow) {
    struct Case {
        bool told;
        host::Rect area;
        INT4 right, bottom;
    };
    for (const Case& c : {Case{true, {0, 0, 1000, 700}, 1000, 700}, Case{false, {0, 0, 1000, 700}, 800, 600},
                          Case{true, {0, 0, 0, 0}, 800, 600}}) {
        CmPartWindowHooks hooks;
        hooks.clientArea = [&c](host::Rect& area) {
            area = c.area;
            return c.told;
        };
        mSetPartWindowHooks(std::move(hooks));
        const CmPlacementBounds bounds = mMainWindowBounds();
        EXPECT_EQ(bounds.right, c.right);
        EXPECT_EQ(bounds.bottom, c.bottom);
    }
}
