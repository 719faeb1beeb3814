#include "app/startup/graph_library_startup.h"

#include "app/preferences/preference_pages.h"
#include "app/startup/app_object.h"
#include "app/windows/main_frame.h"
#include "app/windows/menus.h"
#include "base/cursor.h"
#include "graph/kit/kit_wrap.h"
#include "graphdoc/library_frame.h"
#include "host/exports/exports.h"

namespace {

ZHANDLE s_cursorStack = nullptr;

host::app::DocTemplate* graphTemplate() {
    CmApplication* app = mGetApplication();
    return app != nullptr ? app->m_pGraphTemplate : nullptr;
}

// The library's entry as the graph engine calls it. The context's 32-bit words carry the window
// and accelerator handles; the pointers (cursor stack, preference store, document template) do
// not fit a 32-bit word here, so the words only say whether each is there and the pointers are
// taken from their owners.
void handContext(GeThunkData* words) {
    if (words == nullptr)
        return;
    ged::_geTHUNKDATA context;
    context.pCursorStack = words->cursorStack != 0 ? s_cursorStack : nullptr;
    context.hWndMain = words->mainWindow;
    context.hInstance = nullptr;
    context.lReserved = words->reserved;
    context.pPrefStore = words->preferenceStore != 0 ? mGetPrefStore() : nullptr;
    context.hAccelTable = reinterpret_cast<void*>(static_cast<uintptr_t>(words->accelTable));
    context.pGraphDocTemplate = words->graphDocTemplate != 0 ? graphTemplate() : nullptr;
    ged::mGEThunkInit(&context);
}

} // namespace

void mHandGraphLibraryContext() {
    if (s_cursorStack == nullptr)
        s_cursorStack = mCursorInit();
    host::registerExport("mGEThunkInit", reinterpret_cast<host::ExportedFunction>(&handContext));
    GraphHostParts parts;
    parts.cursorStack = s_cursorStack != nullptr ? 1 : 0;
    if (CMainFrame* frame = mGetMainFrame())
        parts.mainWindow = frame->window();
    // The program has no instance handle of its own; the word says the program is there.
    parts.instance = 1;
    parts.preferenceStore = mGetPrefStore() != nullptr ? 1 : 0;
    parts.accelTable = mGetMainAcctable();
    parts.graphDocTemplate = graphTemplate() != nullptr ? 1 : 0;
    mGethWndFrame(parts);
}

void mReleaseGraphLibraryContext() {
    ged::mGEThunkRelease();
    if (s_cursorStack != nullptr) {
        mCursorTerminate(s_cursorStack);
        s_cursorStack = nullptr;
    }
}
