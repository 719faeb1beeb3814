#include "graphdoc/graph_window_list.h"

#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/graph_view.h"
#include "graphdoc/graph_window_commands.h"
#include "graphdoc/graph_window_frame.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/library_frame.h"
#include "graphdoc/library_helpers.h"
#include "host/gfx/gfx.h"
#include "host/resource/strings.h"
#include "host/vm/vm.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"

#include <algorithm>
#include <cstdio>

namespace ged {

namespace {

constexpr const char* kCaption = "KESTRIX";
constexpr uint32_t kCloseOldestCommand = 8085;
constexpr uint32_t kCloseAllCommand = 8086;
constexpr uint32_t kTooManyHelp = 9;
constexpr UINT4 kTooManyHelpContext = 55428;
constexpr UINT4 kCloseAllQuestion = 49361;

struct ListState {
    CmGraphDoc* underConstruction = nullptr;
    bool paused = false;
    // The "too many graphs" dialog while it is open.
    host::WindowId tooManyDialog = 0;
};

ListState& L() {
    static ListState l;
    return l;
}

std::string text(UINT4 id, const char* fallback) {
    std::string s;
    return host::loadString(id, s) ? s : std::string(fallback);
}

INT4 finishedGraphCount() {
    INT4 n = CmGraphDoc::nGraphs();
    if (L().underConstruction != nullptr && CmGraphDoc::mIsOpen(L().underConstruction))
        --n;
    return n;
}

// Whether closing the graph asks about saving it under "PromptBeforeClose".
bool wouldPrompt(const CmGraphDoc* doc) {
    switch (mGraphPrefs().promptBeforeClose) {
    case 0:
        return doc->mIsNotSaved() || doc->mIsGraphEdited();
    case 1:
        return doc->mIsGraphEdited();
    default:
        return false;
    }
}

// The "too many graphs" dialog: the user closes graphs and chooses OK. False when it ended
// without the user (no input can come).
bool runTooManyGraphsDialog() {
    using namespace host;
    bool answered = false;
    const WindowId dialog =
        createDialog(mainWindow(), "TooManyGraphs", "Too Many Graphs", [&](const Message& m) -> LRESULT {
            if (m.message != WM_COMMAND)
                return 0;
            switch (m.wParam & 0xFFFF) {
            case IDOK:
                answered = true;
                endDialog(m.window, IDOK);
                break;
            case kCloseOldestCommand:
                if (CmGraphDoc* oldest = CmGraphDoc::mGetGraphDocByPosition(0))
                    mOnCloseDocument(oldest, true);
                break;
            case kCloseAllCommand:
                mDiscardAllGraphWindows(true, true, true);
                break;
            case kTooManyHelp:
                mWinHelp(kTooManyHelpContext, 1);
                break;
            default:
                break;
            }
            return 0;
        });
    addControl(dialog, ControlKind::Static, 100,
               "Too many graphs are open. Please close one or more of them. Then choose OK.");
    addControl(dialog, ControlKind::Button, IDOK, "OK");
    addControl(dialog, ControlKind::Button, kTooManyHelp, "Help");
    addControl(dialog, ControlKind::Button, kCloseOldestCommand, "&Close Oldest Graph");
    addControl(dialog, ControlKind::Button, kCloseAllCommand, "Close &All Graphs");
    L().paused = true;
    L().tooManyDialog = dialog;
    mRunGraphDialog(dialog);
    L().tooManyDialog = 0;
    L().paused = false;
    if (answered)
        mMarkGraphsAutoClose();
    return answered;
}

} // namespace

INT4 mGetMaximumGraphCt() {
    return mGraphPrefs().maxGraphs;
}

void mSetGraphUnderConstruction(CmGraphDoc* doc) {
    L().underConstruction = doc;
}

CmGraphDoc* mGraphUnderConstruction() {
    return L().underConstruction;
}

bool mAnyGraphsToClose() {
    return finishedGraphCount() >= 1;
}

void mCloseGraphDocument(CmGraphDoc* doc, bool countClose) {
    if (!CmGraphDoc::mIsOpen(doc))
        return;
    if (L().underConstruction == doc)
        L().underConstruction = nullptr;
    const CmString path = doc->mGetHoopsSegmentName();
    if (!path.IsEmpty() && host::gfx::segmentKey(path.str()) != 0)
        host::gfx::deleteSegment(path.str());
    // The graph's window goes with it.
    if (const host::WindowId frame = doc->mGetFrameWindow(); frame != 0 && host::isWindow(frame)) {
        if (CmGraphFrame* object = mGraphFrameFromWindow(frame))
            object->mSetDocument(nullptr);
        if (CmGraphView* view = mGraphViewFromWindow(frame))
            view->mSetDocument(nullptr);
        doc->mSetFrameWindow(0);
        host::destroyWindow(frame);
    }
    delete doc;
    if (CmGraphDoc::mGetCurrentGraph() == nullptr && CmGraphDoc::nGraphs() > 0)
        CmGraphDoc::mSetCurrentGraph(CmGraphDoc::nGraphs() - 1);
    if (countClose)
        mNoteGraphWindowClosed();
}

bool mOKToDiscardGraph(CmGraphDoc* doc, bool removing) {
    if (!CmGraphDoc::mIsOpen(doc))
        return false;
    const INT4 p = mGraphPrefs().promptBeforeClose;
    const bool notSaved = doc->mIsNotSaved(), edited = doc->mIsGraphEdited();
    if (p == 2 || !((notSaved && (edited || p != 1)) || (!notSaved && edited)))
        return true;
    // Nobody at a console can answer: a box there takes its first button (Yes), and the save
    // dialog that follows is cancelled, so the question would come back for ever.
    if (!mAreWorkQuestionsAnswered())
        return true;
    const host::WindowId main = host::mainWindow();
    if (main != 0 && host::showState(main) == host::ShowState::Minimized)
        host::setShowState(main, host::ShowState::Normal);
    const GraphWindowServices& services = mGraphWindowServices();
    const std::string title = services.graphTitle ? services.graphTitle(doc) : std::string();
    const std::string question =
        removing
            ? "The graph \" " + title +
                  " \" will be removed from the project. This action cannot be undone. Would you like to "
                  "save it in a separate file?"
            : "Save changes to \" " + title + " \"?";
    for (;;) {
        if (const host::WindowId frame = doc->mGetFrameWindow())
            mActivateGraphFrame(frame);
        const int answer = host::showMessageBox(main, question, kCaption, host::MB_YESNOCANCEL);
        if (answer == host::IDCANCEL) {
            doc->mSetMayAskOnClose(true);
            return false;
        }
        if (answer != host::IDYES) {
            doc->mSetMayAskOnClose(false);
            return true;
        }
        SetDialogHelp("Save Window As");
        // Only a graph file counts as saved: a picture chosen in the dialog asks again.
        if (services.saveGraphAs && services.saveGraphAs(doc)) {
            ClearDialogHelp();
            doc->mSetNotSaved(false);
            doc->mSetGraphEdited(false);
            doc->mSetMayAskOnClose(false);
            return true;
        }
        // Without a way to save, Yes cannot be carried out: the graph is kept.
        if (!services.saveGraphAs) {
            ClearDialogHelp();
            return false;
        }
    }
}

bool mMayCloseGraph(CmGraphDoc* doc) {
    if (!CmGraphDoc::mIsOpen(doc))
        return false;
    if (doc->mIsShown() && !CmGraphDoc::mIsExiting() && doc->mMayAskOnClose())
        return mOKToDiscardGraph(doc, true);
    return true;
}

bool mOnCloseDocument(CmGraphDoc* doc, bool countClose) {
    if (!mMayCloseGraph(doc))
        return false;
    mCloseGraphDocument(doc, countClose);
    return true;
}

bool mOKToCloseAllGraphs(bool ask) {
    if (ask && mGraphPrefs().confirmCloseAll && finishedGraphCount() >= 1) {
        if (host::showMessageBox(host::mainWindow(), text(kCloseAllQuestion, "Close all graphs?"), kCaption,
                                 host::MB_OKCANCEL | host::MB_ICONQUESTION) == host::IDCANCEL)
            return false;
    }
    const auto n = std::count_if(CmGraphDoc::vcmGraphs.begin(), CmGraphDoc::vcmGraphs.end(), wouldPrompt);
    if (n == 0)
        return true;
    if (n >= 3) {
        const int answer = host::showMessageBox(host::mainWindow(), "Save graphs before closing?", kCaption,
                                                host::MB_YESNOCANCEL | host::MB_ICONQUESTION);
        if (answer == host::IDCANCEL)
            return false;
        if (answer == host::IDNO) {
            // The user agreed to lose them: their own closes do not ask again.
            for (CmGraphDoc* doc : CmGraphDoc::vcmGraphs)
                if (wouldPrompt(doc))
                    doc->mSetMayAskOnClose(false);
            return true;
        }
    }
    bool all = true;
    for (CmGraphDoc* doc : std::vector<CmGraphDoc*>(CmGraphDoc::vcmGraphs))
        all = mOKToDiscardGraph(doc, ask) && all;
    return all;
}

bool mDiscardAllGraphWindows(bool countCloses, bool askFirst, bool askEach) {
    if (askFirst && !mOKToCloseAllGraphs(askEach))
        return false;
    // Newest first; a graph whose own close the user cancels stays open.
    const std::vector<CmGraphDoc*> graphs(CmGraphDoc::vcmGraphs.rbegin(), CmGraphDoc::vcmGraphs.rend());
    for (CmGraphDoc* doc : graphs)
        mOnCloseDocument(doc, countCloses);
    return true;
}

bool mEnforceGraphLimit() {
    bool refused = false;
    while (CmGraphDoc::nGraphs() >= mGetMaximumGraphCt()) {
        const INT4 before = CmGraphDoc::nGraphs();
        const INT4 when = mGraphPrefs().whenTooManyGraphs;
        if (when == 1 && !refused && CmGraphDoc::vcmGraphs.front()->mGetAutoClose()) {
            CmGraphDoc* oldest = CmGraphDoc::vcmGraphs.front();
            if (oldest == L().underConstruction || mOKToDiscardGraph(oldest, true))
                mCloseGraphDocument(oldest, true);
            else
                refused = true;
        } else if (when == 2 && !refused && CmGraphDoc::vcmGraphs.back()->mGetAutoClose()) {
            // Refused, or a graph the user kept: the following rounds ask through the dialog.
            if (!mDiscardAllGraphWindows(true, true, true) || CmGraphDoc::nGraphs() >= before)
                refused = true;
        } else if (!host::hasDialogResponder()) {
            // Nobody can be asked (a session without windows): the new graph opens above the
            // limit rather than closing a graph without the user.
            return false;
        } else if (!runTooManyGraphsDialog() && CmGraphDoc::nGraphs() >= before) {
            // Nobody can answer (no input will come) and nothing was closed: asking again
            // would never end.
            return false;
        }
    }
    return true;
}

bool mInGraphicsPauseMode() {
    return L().paused;
}

void mMarkGraphsAutoClose() {
    for (CmGraphDoc* doc : CmGraphDoc::vcmGraphs)
        doc->mSetAutoClose(true);
}

bool mSetGraphDirtyPos(INT4 position, bool flag) {
    if (position == -1) {
        for (CmGraphDoc* doc : CmGraphDoc::vcmGraphs)
            doc->mSetNotSaved(flag);
        return CmGraphDoc::nGraphs() > 0;
    }
    CmGraphDoc* doc = CmGraphDoc::mGetGraphDocByPosition(position);
    if (doc == nullptr)
        return false;
    doc->mSetNotSaved(flag);
    return true;
}

void mResetGraphWindowList() {
    L() = ListState{};
}

bool mNonmodalMsgMessage(const host::Message& message) {
    const host::WindowId dialog = L().tooManyDialog;
    if (dialog == 0 || !host::isWindow(dialog) || message.window == 0)
        return false;
    if (message.window != dialog && host::parentWindow(message.window) != dialog)
        return false;
    host::dispatchMessage(message);
    return true;
}

INT4 mDoQueryNewPalette(host::WindowId) {
    return 0;
}

void mGraphicsShowMemory(bool) {
    const host::vm::MemoryStatus memory = host::vm::memoryStatus();
    const long kit = host::gfx::memoryHeld();
    const long required =
        static_cast<long>(std::clamp(mGraphPrefs().memoryRequired, 0.0, 4095.0)) * 1024L * 1024L;
    char text[512];
    std::snprintf(text, sizeof text,
                  "Physical = %ld / %ld\n\nPage file = %ld / %ld\n\nmGetFreeSpace = %ld\n\nHoops allocated = "
                  "%ld\n\nHoops in use = %ld\n\nRequired = %ld",
                  static_cast<long>(memory.physicalAvailable), static_cast<long>(memory.physicalTotal),
                  static_cast<long>(memory.swapFree), static_cast<long>(memory.swapTotal),
                  static_cast<long>(mGetFreeSpace()), kit, kit, required);
    host::showMessageBox(host::mainWindow(), text, kCaption, host::MB_OK);
}

} // namespace ged
