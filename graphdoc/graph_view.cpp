#include "graphdoc/graph_view.h"

#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_window_frame.h"
#include "graphdoc/host_calls.h"

#include <vector>

using namespace host;

CmGraphView::CmGraphView() {
    setKindTag(ged::kGraphViewKind);
}

bool CmGraphView::PreTranslateMessage(const Message& message) {
    if (!CmGraphDoc::mIsOpen(m_pDoc) || m_pDoc->mGetOptiPlot() == 0)
        return false;
    // Save, delete, display, next and previous setting, the optimum's dialog and the rest of the
    // plot's toolbar.
    static const std::vector<Accel> optiKeys = {
        {FCONTROL | FSHIFT, 'B', 49354}, {FCONTROL | FSHIFT, 'D', 49333}, {FCONTROL | FSHIFT, 'E', 49351},
        {FCONTROL | FSHIFT, 'I', 49334}, {FCONTROL | FSHIFT, 'L', 49338}, {FCONTROL | FSHIFT, 'N', 49335},
        {FCONTROL | FSHIFT, 'O', 45002}, {FCONTROL | FSHIFT, 'P', 49336}, {FCONTROL | FSHIFT, 'S', 49332},
        {FCONTROL | FSHIFT, 'T', 49353}};
    const AccelHandle table = createAcceleratorTable(optiKeys);
    const bool translated = translateAccelerator(window(), table, message);
    destroyAcceleratorTable(table);
    return translated;
}

bool CmGraphView::mCreate(CmGraphFrame* frame, CmGraphDoc* doc) {
    if (frame == nullptr || !isWindow(frame->window()))
        return false;
    m_pDoc = doc;
    if (!createView(frame, &m_appDocument))
        return false;
    if (CmGraphDoc::mIsOpen(doc))
        doc->mSetViewWindow(window());
    return true;
}

bool CmGraphView::onCmdMsg(uint32_t id, app::CmdCode code, app::CommandUI* ui) {
    // Commands go to the graph first; their menu states are the main frame's graph rules.
    if (code == app::CmdCode::Command && CmGraphDoc::mIsOpen(m_pDoc) && m_pDoc->mDoMenuCommand(id))
        return true;
    return View::onCmdMsg(id, code, ui);
}

void CmGraphView::mOnActivateView(bool activate) {
    if (!CmGraphDoc::mIsOpen(m_pDoc))
        return;
    if (activate) {
        m_pDoc->mShowPalettesOnActivation(true);
        if (m_pDoc->mGEGetMode() != GRAPH_MODE_BRUSH)
            ged::mHideBrushPalette();
        ged::mResetHostMenuBar();
        ged::mUpdateHostToolbar(ged::kGraphViewKind);
    } else {
        m_pDoc->mShowPalettesOnActivation(false);
        ged::mHideBrushPalette();
    }
}

LRESULT CmGraphView::windowProc(const Message& m) {
    // The commands of menus the view owns (the attribute palette's colours, sizes and fonts) go
    // to the graph as the frame's do.
    if (m.message == WM_COMMAND && m.window == window() && CmGraphDoc::mIsOpen(m_pDoc) &&
        m_pDoc->mDoMenuCommand(static_cast<uint32_t>(m.wParam & 0xFFFF)))
        return 0;
    if (m.message == WM_DESTROY && m.window == window() && CmGraphDoc::mIsOpen(m_pDoc) &&
        m_pDoc->mGetViewWindow() == window())
        m_pDoc->mSetViewWindow(0);
    return View::windowProc(m);
}

CmGraphView* mGraphViewFromWindow(WindowId window) {
    if (auto* view = dynamic_cast<CmGraphView*>(app::fromWindow(window)))
        return view;
    if (auto* frame = dynamic_cast<app::FrameWnd*>(app::fromWindow(window)))
        return dynamic_cast<CmGraphView*>(frame->activeView());
    return nullptr;
}

bool ged::mIsGraphWindow(const host::app::View* view) {
    return dynamic_cast<const CmGraphView*>(view) != nullptr;
}

host::WindowId ged::mGetCurrentGraphHandle() {
    const CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
    return doc != nullptr ? doc->mGetViewWindow() : 0;
}
