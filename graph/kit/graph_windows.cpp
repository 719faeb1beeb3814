#include "graph/kit/graph_windows.h"

#include "base/memory.h"
#include "graph/kit/kit_wrap.h"
#include "graphdoc/graph_attributes.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/graph_view.h"
#include "graphdoc/graph_window_frame.h"
#include "graphdoc/graph_window_list.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/library_frame.h"
#include "graphdoc/library_helpers.h"
#include "graphdoc/rename_graph_dialog.h"
#include "host/app/application.h"
#include "host/gfx/gfx.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"

#include <algorithm>
#include <cmath>

#include <cstdio>

namespace gfx = host::gfx;

namespace {
struct WindowsState {
    std::vector<GraphWindowRecord> windows;
    INT4 running = 0;
    INT4 underConstruction = -1; // index into windows, -1 none
    bool creating = false;
    bool started = false;
    INT4 sincePause = 0;
};

bool g_framesWanted = false;

// Never destroyed: the graph documents the records own live until the process ends, and the
// library's list of documents may be gone before this file's objects at exit.
WindowsState& W() {
    static WindowsState* w = new WindowsState;
    return *w;
}

// The initial size of a graph window in pixels (its frame's client area).
constexpr INT4 kSizeX = 682, kSizeY = 468;
} // namespace

GraphWindowTitle g_GraphWindowTitle;
GraphWindowSceneSteps g_GraphWindowSceneSteps;

// Drops the windows whose document the library closed (the limit, closing all graphs).
void forgetClosedWindows() {
    WindowsState& w = W();
    const GraphWindowRecord* building =
        w.underConstruction >= 0 ? &w.windows[static_cast<size_t>(w.underConstruction)] : nullptr;
    const CmGraphDoc* buildingDoc = building ? building->doc : nullptr;
    const size_t before = w.windows.size();
    std::erase_if(w.windows, [](const GraphWindowRecord& r) { return !CmGraphDoc::mIsOpen(r.doc); });
    // A graph closed elsewhere (its window's close box, the limit) leaves the aliases to the
    // newest graph left.
    if (w.windows.size() != before && !w.windows.empty() && gfx::segmentKey(w.windows.back().path) != 0) {
        gfx::defineAlias("?Picture", w.windows.back().path);
        gfx::defineAlias("?Current", w.windows.back().path);
    }
    w.underConstruction = -1;
    for (size_t i = 0; i < w.windows.size(); ++i)
        if (buildingDoc && w.windows[i].doc == buildingDoc)
            w.underConstruction = static_cast<INT4>(i);
}

const std::vector<GraphWindowRecord>& mGraphWindows() {
    forgetClosedWindows();
    return W().windows;
}

void mKeepGraphScene(std::shared_ptr<ThreeDScene> scene) {
    WindowsState& w = W();
    if (scene != nullptr && w.creating && w.underConstruction >= 0 &&
        w.underConstruction < static_cast<INT4>(w.windows.size()))
        w.windows[static_cast<std::size_t>(w.underConstruction)].scenes.push_back(std::move(scene));
}

namespace {
GraphWindowRecord* doneRecordOf(const CmGraphDoc* doc) {
    forgetClosedWindows();
    for (GraphWindowRecord& record : W().windows)
        if (record.doc == doc && record.done)
            return &record;
    return nullptr;
}
} // namespace

ThreeDScene* mGraphSceneOf(const CmGraphDoc* doc) {
    const GraphWindowRecord* record = doneRecordOf(doc);
    if (record == nullptr || record->scenes.empty())
        return nullptr;
    return record->scenes[std::min(record->activeScene, record->scenes.size() - 1)].get();
}

void mTakeUpSavedScenes() {
    WindowsState& w = W();
    if (w.creating && w.underConstruction >= 0 && w.underConstruction < static_cast<INT4>(w.windows.size())) {
        GraphWindowRecord& made = w.windows[static_cast<std::size_t>(w.underConstruction)];
        made.scenes.clear();
        if (g_GraphWindowSceneSteps.savedScenes != nullptr)
            made.scenes = g_GraphWindowSceneSteps.savedScenes(made.path);
        made.activeScene = 0;
    }
}

bool mChooseGraphScene(const CmGraphDoc* doc, const float& fx, const float& fy) {
    GraphWindowRecord* record = doneRecordOf(doc);
    if (record == nullptr)
        return false;
    // the graph whose drawing comes nearest: on it, then ever farther round the point (a click
    // inside a box may fall between its points and edges)
    for (const float proximity : {0.02f, 0.08f, 0.2f})
        for (std::size_t k = 0; k < record->scenes.size(); ++k)
            if (g_GraphWindowSceneSteps.sceneUnder != nullptr &&
                g_GraphWindowSceneSteps.sceneUnder(*record->scenes[k], fx, fy, proximity)) {
                record->activeScene = k;
                return true;
            }
    return false;
}

bool mTurnGraphWindow(CmGraphDoc* doc, const INT4& turn) {
    ThreeDScene* scene = mGraphSceneOf(doc);
    // not while a graph is being drawn, nor in edit mode (whose selection and handles name the
    // objects that turning draws anew)
    if (scene == nullptr || !CmGraphDoc::mIsOpen(doc) || hmIsCreatingGraph() || doc->mIsEditMode())
        return false;
    CmGraphDoc::mSetCurrentGraph(doc);
    if (g_GraphWindowSceneSteps.turnScene == nullptr || !g_GraphWindowSceneSteps.turnScene(*scene, turn))
        return false;
    // in brush mode the points drawn anew show their rows' brushed state and can be picked
    if (g_GraphWindowSceneSteps.takeUpRedrawnPoints != nullptr)
        g_GraphWindowSceneSteps.takeUpRedrawnPoints();
    // the graph changed: closing it asks whether to save it, and a saved graph keeps the view; an
    // edit made before cannot be undone any more (its objects may be drawn anew)
    doc->mSetGraphEdited(true);
    doc->mDiscardUndo();
    host::gfx::updateDisplay();
    return true;
}

bool mSetGraphWindowTitle(size_t window, const std::string& title) {
    forgetClosedWindows();
    WindowsState& w = W();
    if (window >= w.windows.size())
        return false;
    w.windows[window].title = title;
    if (const host::WindowId frame = w.windows[window].frame; frame != 0 && host::isWindow(frame))
        host::setWindowText(frame, title);
    return true;
}

bool mRenameGraphWindow(size_t window, host::WindowId owner) {
    forgetClosedWindows();
    if (window >= W().windows.size())
        return false;
    std::string title = W().windows[window].title;
    if (!ged::mRunRenameGraphDialog(owner, title))
        return false;
    mSetGraphWindowTitle(window, title);
    ged::mProjManUpdateGraphInfo();
    if (const host::WindowId main = host::mainWindow())
        host::sendMessage(main, WM_PROJECTCHANGED, 0, 0);
    return true;
}

void mSetGraphFramesWanted(bool wanted) {
    g_framesWanted = wanted;
}

bool mGraphFramesWanted() {
    return g_framesWanted;
}

host::WindowId mGraphFrameOf(INT4 number) {
    forgetClosedWindows();
    for (const GraphWindowRecord& r : W().windows)
        if (r.number == number)
            return r.frame != 0 && host::isWindow(r.frame) ? r.frame : 0;
    return 0;
}

bool mActivateGraphWindow(INT4 number) {
    const host::WindowId frame = mGraphFrameOf(number);
    if (frame == 0 || !host::isWindowShown(frame))
        return false;
    host::activateMdiChild(frame);
    return true;
}

namespace {

// The client area of the main frame graph frames are made in; 0 when there is no main frame.
host::WindowId graphFrameClient() {
    const host::app::Application* app = host::app::theApp();
    const host::WindowId client =
        app != nullptr && app->mainFrame() != nullptr ? app->mainFrame()->mdiClient() : 0;
    return client != 0 && host::isWindow(client) ? client : 0;
}

// Makes the frame and view of a new graph (hidden until the graph is shown); the frame window,
// 0 when it could not be made.
host::WindowId makeGraphFrame(CmGraphDoc* doc, host::WindowId client, const std::string& title) {
    auto* frame = host::app::makeWnd<CmGraphFrame>();
    frame->mSetDocument(doc);
    if (!frame->mCreate(client, title)) {
        // The object was never bound to a window: it is freed with the next collection.
        frame->mSetDocument(nullptr);
        return 0;
    }
    auto* view = host::app::makeWnd<CmGraphView>();
    if (!view->mCreate(frame, doc)) {
        frame->mSetDocument(nullptr);
        host::destroyWindow(frame->window());
        return 0;
    }
    doc->mSetFrameWindow(frame->window());
    return frame->window();
}

} // namespace

void mResetGraphWindows() {
    for (GraphWindowRecord& r : W().windows) {
        if (r.frame != 0 && host::isWindow(r.frame)) {
            if (CmGraphFrame* frame = mGraphFrameFromWindow(r.frame))
                frame->mSetDocument(nullptr);
            host::destroyWindow(r.frame);
        }
        if (r.doc == nullptr)
            continue;
        // The session the sections belonged to is being reset too: the links are just dropped.
        while (r.doc->mGetSessionSection() != nullptr)
            r.doc->mSetSessionSection(r.doc->mGetSessionSection(), false);
        delete r.doc;
    }
    W() = WindowsState{};
    ged::mSetGraphUnderConstruction(nullptr);
    gfx::resetKit();
}

bool mCloseGraphWindow(INT4 number) {
    WindowsState& w = W();
    for (std::size_t i = 0; i < w.windows.size(); ++i) {
        if (w.windows[i].number != number)
            continue;
        if (w.creating && w.underConstruction == static_cast<INT4>(i))
            return false;
        const std::string path = w.windows[i].path;
        CmGraphDoc* doc = w.windows[i].doc;
        // A changed graph asks whether to save it first; Cancel keeps it.
        if (CmGraphDoc::mIsOpen(doc) && !ged::mMayCloseGraph(doc))
            return false;
        w.windows.erase(w.windows.begin() + static_cast<std::ptrdiff_t>(i));
        if (w.underConstruction > static_cast<INT4>(i))
            --w.underConstruction;
        // The document goes through the library, which counts the close; the picture goes with it.
        if (CmGraphDoc::mIsOpen(doc))
            ged::mCloseGraphDocument(doc, true);
        if (gfx::segmentKey(path) != 0)
            gfx::deleteSegment(path);
        if (!w.windows.empty()) {
            gfx::defineAlias("?Picture", w.windows.back().path);
            gfx::defineAlias("?Current", w.windows.back().path);
        }
        return true;
    }
    return false;
}

INT4 hmInitializeHoops() {
    if (!W().started) {
        gfx::takeSettingsFromRegistry();
        // Kit reports reach the session as counted errors.
        gfx::setErrorHandler([](int, int, int, const std::vector<std::string>&) {
            INT4 id = 0, severity = 4;
            mKsxError(&id, &severity);
        });
        W().started = true;
    }
    return 1;
}

bool mGraphDisplayHasPalette() {
    return false;
}

bool mCheckGraphWindowResources() {
    // Cancel is the default answer: a box nobody can answer must not ask again forever.
    constexpr unsigned kBox = host::MB_RETRYCANCEL | host::MB_ICONEXCLAMATION | host::MB_DEFBUTTON2;
    const ged::GraphPrefs& prefs = ged::mGraphPrefs();
    while (ged::mGetFreeResources(2) < static_cast<UINT4>(std::max<INT4>(prefs.gdiRequired, 0))) {
        if (host::showMessageBox(host::mainWindow(),
                                 "Not enough GDI resources available. Try closing some graphs and/or closing "
                                 "some other applications.",
                                 "KESTRIX", kBox) != host::IDRETRY)
            return false;
    }
    for (;;) {
        const double megabytes = std::floor(std::clamp(prefs.memoryRequired, 0.0, 4095.0));
        const UINT4 bytes = static_cast<UINT4>(megabytes) * 1024u * 1024u;
        ZHANDLE block = bytes > 0 ? mAllocOrReturnNull(MPOOL_DEFAULT, bytes, 0) : nullptr;
        if (bytes == 0 || block != nullptr) {
            if (block != nullptr)
                mFree(block);
            return true;
        }
        ged::mSetClosesSinceKitReset(prefs.closesBetweenResets);
        if (host::showMessageBox(host::mainWindow(),
                                 "Not enough memory available. Try closing some graphs and/or closing some "
                                 "other applications.",
                                 "KESTRIX", kBox) != host::IDRETRY)
            return false;
    }
}

void hmCreateGraphWindow(const double& width, const double& height, INT4& ok, bool insertTitle,
                         bool builtIn) {
    WindowsState& w = W();
    ok = 0;
    if (!(width > 0) || !(height > 0))
        return;
    if (!mCheckGraphWindowResources())
        return;
    // The new graph's window must fit the limit on open graphs; the library closes or asks.
    ged::mEnforceGraphLimit();
    forgetClosedWindows();
    GraphWindowRecord r;
    void* const worksheet = ged::mCGetCurrentWorksheetHandle();
    r.doc = new CmGraphDoc(CmString(ged::mCGetSpecWorksheetTitle(worksheet)));
    // The new graph goes with the current worksheet.
    r.doc->mSetAssociate(worksheet);
    r.number = w.running++;
    r.aspect = height / width;
    // The window's title: the text of the command's WTITLE, else the text of the command that
    // made the graph.
    if (g_GraphWindowTitle.given != 0) {
        const std::string& given = g_GraphWindowTitle.text;
        r.title = given.substr(0, given.find_last_not_of(' ') + 1);
    } else {
        char title[81] = {};
        INT4 last = mGetLstCmd(title, 80);
        r.title.assign(title, static_cast<size_t>(last));
        // The ";" that announces subcommands and the "." that ends them belong to the command
        // line, not to the name of what it drew.
        while (!r.title.empty() && (r.title.back() == ';' || r.title.back() == '.' || r.title.back() == ' '))
            r.title.pop_back();
    }
    char path[64];
    std::snprintf(path, sizeof path, "/driver/msw/kestrix%d", r.number);
    r.path = path;
    r.doc->mSetSegmentNumber(r.number);
    r.doc->mSetLucidoraID(mGetLucidoraGraphID());
    r.doc->mSetAspectRatio(static_cast<float>(r.aspect));
    r.doc->mSetAutoClose(ged::mGetIndicatorSwitch(5));
    if (g_framesWanted) {
        if (const host::WindowId client = graphFrameClient()) {
            r.frame = makeGraphFrame(r.doc, client, r.title);
            if (r.frame == 0) {
                ged::mCloseGraphDocument(r.doc, false);
                return;
            }
        }
    }
    gfx::createSegment(r.path);
    gfx::setDriverWindowSize(r.path, {kSizeX, static_cast<int>(kSizeX * r.aspect + 0.5)});
    gfx::defineAlias("?Picture", r.path);
    gfx::defineAlias("?Current", r.path);
    gfx::openSegment("?Picture");
    gfx::setDriverOptions("disable input, no update interrupts");
    gfx::setColorByIndex("geometry", 1);
    gfx::setColorByIndex("faces", 0);
    gfx::setColorByIndex("face contrast", 1);
    gfx::setWindow(-1, 1, -1, 1);
    char aspect[64];
    std::snprintf(aspect, sizeof aspect, "KSX aspect ratio = %.6g", r.aspect);
    gfx::setUserOptions(aspect);
    gfx::setUserOptions("GraphicsVersion = 6");
    gfx::setUserOptions(std::string("OptiPlot = 0, BuiltIn = ") + (builtIn ? "1" : "0") +
                        ", LucidoraID = " + std::to_string(r.doc->mLucidoraID()) + ", TopLayer = 0");
    gfx::openSegment("annotation");
    gfx::setUserOptions("TopLayer = 1");
    gfx::closeSegment();
    gfx::closeSegment();
    r.doc->mSetGraphicsVersion(6);
    CmGraphDoc::mSetCurrentGraph(r.doc);
    ged::mSetGraphUnderConstruction(r.doc);
    r.doc->mBeginEditingGraphWindow();
    // Graphs of this version can be edited with the mouse.
    r.doc->mSetEditable(r.doc->mGetGraphicsVersion() >= 4);
    w.windows.push_back(r);
    w.underConstruction = static_cast<INT4>(w.windows.size()) - 1;
    w.creating = true;
    ++w.sincePause;
    ok = 1;
    // The session gets the graph's title line, whose section brings the graph to the front and
    // lists it in the project manager.
    if (insertTitle) {
        ged::mSessionInsertGraphTitle(r.doc, r.doc->mLucidoraID(), r.title);
        ged::mProjManUpdateGraphInfo();
    }
}

void hmShowGraphWindow() {
    WindowsState& w = W();
    if (w.windows.empty())
        return;
    GraphWindowRecord& r =
        w.underConstruction >= 0 ? w.windows[static_cast<size_t>(w.underConstruction)] : w.windows.back();
    w.underConstruction = -1;
    ged::mSetGraphUnderConstruction(nullptr);
    if (!r.shown) {
        r.shown = true;
        if (CmGraphDoc::mIsOpen(r.doc))
            r.doc->mSetShown(true);
        gfx::setAttributeAt(r.path, "visibility", "on");
        // The graph's frame appears now, as the active graph window.
        if (CmGraphFrame* frame = r.frame != 0 ? mGraphFrameFromWindow(r.frame) : nullptr)
            frame->ActivateFrame(true);
    }
}

namespace {
// The newest graph is finished: it becomes current and takes its drawing conventions from its
// picture's "GraphicsVersion" (1 when it has none); from version 4 on its objects can be edited.
// A finished optimizer plot of an older version keeps what it could do.
void finishNewestGraph(bool optimizerPlot) {
    WindowsState& w = W();
    w.creating = false;
    forgetClosedWindows();
    if (w.windows.empty())
        return;
    GraphWindowRecord& r = w.windows.back();
    r.done = true;
    CmGraphDoc::mSetCurrentGraph(r.doc);
    if (!CmGraphDoc::mIsOpen(r.doc))
        return;
    float version = 1.0f;
    if (auto v = gfx::showNetAt(r.path, "user options", "GraphicsVersion"))
        if (std::sscanf(v->c_str(), "%g", &version) != 1)
            version = 1.0f;
    r.doc->mSetGraphicsVersion(version);
    if (version >= 4)
        r.doc->mSetEditable(true);
    else if (!optimizerPlot)
        r.doc->mSetEditable(false);
}
} // namespace

void hmDoneCreatingGraph() {
    finishNewestGraph(false);
}

bool hmIsCreatingGraph() {
    return W().creating;
}

void hmCancelGraph() {
    WindowsState& w = W();
    w.creating = false;
    while (gfx::openSegmentCount() > 0)
        gfx::closeSegment();
    forgetClosedWindows();
    if (w.underConstruction >= 0) {
        const GraphWindowRecord record = w.windows[static_cast<size_t>(w.underConstruction)];
        w.windows.erase(w.windows.begin() + w.underConstruction);
        w.underConstruction = -1;
        // Closing the document deletes its picture segment.
        if (CmGraphDoc::mIsOpen(record.doc))
            ged::mCloseGraphDocument(record.doc, false);
        else if (gfx::segmentKey(record.path) != 0)
            gfx::deleteSegment(record.path);
        ged::mSetGraphUnderConstruction(nullptr);
        if (!w.windows.empty()) {
            CmGraphDoc::mSetCurrentGraph(w.windows.back().doc);
            gfx::defineAlias("?Picture", w.windows.back().path);
            gfx::defineAlias("?Current", w.windows.back().path);
        }
    }
}

void hmFindOpenSegment(INT4& found, INT4& number) {
    found = 0;
    gfx::defineSystemOptions("C string length = 256");
    gfx::beginOpenSegmentSearch();
    std::string path;
    while (gfx::findOpenSegment(path)) {
        std::string last = path.substr(path.rfind('/') + 1);
        if (last.size() >= 3 && (last[0] == 's' || last[0] == 'S') && (last[1] == 'e' || last[1] == 'E') &&
            (last[2] == 'g' || last[2] == 'G')) {
            int n = 0;
            if (std::sscanf(last.c_str() + 3, "%d", &n) == 1)
                number = n;
            found = 1;
            break;
        }
    }
    gfx::endOpenSegmentSearch();
}

void hmNextNumberedSegment(std::string_view path, std::string_view prefix) {
    std::string p(path), n(prefix);
    while (!p.empty() && p.back() == ' ')
        p.pop_back();
    while (!n.empty() && n.back() == ' ')
        n.pop_back();
    // The next number is one more than the subsegments named with the prefix (counted by the kit
    // as they come, so that a segment of many numbered subsegments gets each in constant time).
    gfx::openSegment(p);
    int k = gfx::countSubsegments(".", n + "*") + 1;
    gfx::closeSegment();
    std::string child = n + std::to_string(k);
    gfx::openSegment(p + "/" + child);
    gfx::openSegment("..");
    gfx::bringToFront(child);
    gfx::closeSegment();
}

void hmOpenWindowedParent() {
    auto open = gfx::openSegments();
    if (open.empty())
        return;
    gfx::Key key = open.back();
    gfx::openSegmentByKey(key);
    while (!gfx::showLocal("window")) {
        gfx::Key owner = gfx::showOwnerByKey(key);
        if (owner == 0)
            break; // the root: no windowed ancestor; the root stays open
        gfx::closeSegment();
        gfx::openSegmentByKey(owner);
        key = owner;
    }
}

void hmGetAspectRatio(INT4& x, INT4& y) {
    x = kSizeX;
    y = kSizeY;
}

// The graph library's solid-fill adjustment of the open segment: a solid face the colour of its
// edges is hatched, so that neighbouring faces stay apart.
void hmSolidFillKludge() {
    ged::hmSolidFillKludge();
}

void mNoteGraphicsPause(const INT4& force) {
    if (force != 1 && mUnitsInTTY() != mUnitsInUnit())
        return;
    W().sincePause = 0;
    ged::mMarkGraphsAutoClose();
}

void hmCreateOptiplot(const double& width, const double& height, const OptiPlotCounts& counts, INT4& ok) {
    hmCreateGraphWindow(width, height, ok, false, false);
    if (ok != 1)
        return;
    gfx::openSegment("?Picture");
    gfx::setUserOptions("OptiPlot = 1, OptiNumFactors = " + std::to_string(counts.factors) +
                        ", OptiNumResps = " + std::to_string(counts.responses) +
                        ", OptiVisFactors = " + std::to_string(counts.visibleFactors) +
                        ", OptiVisResps = " + std::to_string(counts.visibleResponses));
    gfx::closeSegment();
    // The plot works in edit mode without the editor's palettes: it holds its optimizer object (1
    // until the optimizer names its own), so neither palette comes up now nor on activation.
    if (!W().windows.empty())
        if (CmGraphDoc* doc = W().windows.back().doc; CmGraphDoc::mIsOpen(doc)) {
            if (doc->mGetOptiPlot() == 0)
                doc->mSetOptiPlot(1);
            doc->mSetToolPaletteWanted(false);
            doc->mSetAttPaletteWanted(false);
            doc->mSwitchModes(GRAPH_MODE_EDIT);
        }
    // The plot's own toolbar (saving and stepping through its settings) rides on its frame.
    if (!W().windows.empty())
        if (CmGraphFrame* frame = mGraphFrameFromWindow(W().windows.back().frame)) {
            frame->mLoadOptiToolbar();
            frame->mShowToolbar(true);
        }
}

void hmDoneCreatingOptiplot() {
    finishNewestGraph(true);
}

void hmInfoFromMetafile() {
    WindowsState& w = W();
    if (w.windows.empty())
        return;
    GraphWindowRecord& r = w.windows.back();
    if (auto a = gfx::showNetAt(r.path, "user options", "KSX aspect ratio")) {
        double v = 0;
        if (std::sscanf(a->c_str(), "%lf", &v) == 1 && v > 0)
            r.aspect = v;
    }
    if (!CmGraphDoc::mIsOpen(r.doc))
        return;
    // A graph just read from its file is that file's content: closing it unchanged asks nothing.
    r.doc->mSetNotSaved(false);
    // An optimizer plot read back is a picture only: its drawing conventions are the oldest.
    int opti = 0;
    if (auto o = gfx::showNetAt(r.path, "user options", "OptiPlot");
        o && std::sscanf(o->c_str(), "%d", &opti) == 1 && opti == 1) {
        gfx::openSegment(r.path);
        gfx::setUserOptions("GraphicsVersion = 1");
        gfx::closeSegment();
        r.doc->mSetOptiPlot(0);
    }
    // The help topic of the output that drew the graph, when the file names one.
    int topic = 0;
    if (auto id = gfx::showNetAt(r.path, "user options", "LucidoraID");
        id && std::sscanf(id->c_str(), "%d", &topic) == 1 && topic != 0)
        r.doc->mSetLucidoraID(topic);
}
