// The view of a graph window: the one view inside a graph frame, tagged as a graph view so that
// the program's menus and bars know a graph window is active. Every command that reaches it goes
// first to its graph's window commands; what they do not know goes on along the usual route
// (the frame, the main frame, the application). Its activation makes its graph the current one
// and shows the palettes that graph wants; its deactivation hides them. A response-optimizer
// plot's view has keys of its own, which it looks at before the frames' accelerators.
#pragma once
#include "base/types.h"
#include "host/app/frame.h"
#include "host/win/accel.h"

class CmGraphDoc;
class CmGraphFrame;

namespace ged {
// The kind tag of a graph view (the program's own numbering of its views).
inline constexpr int kGraphViewKind = 5;
} // namespace ged

class CmGraphView : public host::app::View {
public:
    CmGraphView();
    // Makes the view's window in `frame` for `doc` (the frame's active view); false when the
    // window cannot be made.
    bool mCreate(CmGraphFrame* frame, CmGraphDoc* doc);
    CmGraphDoc* mGetDocument() const { return m_pDoc; }
    void mSetDocument(CmGraphDoc* doc) { m_pDoc = doc; }

    bool onCmdMsg(uint32_t id, host::app::CmdCode code, host::app::CommandUI* ui) override;
    // The frame became the active graph window (true) or stopped being it.
    void mOnActivateView(bool activate);
    host::LRESULT windowProc(const host::Message& message) override;
    // A key of a response-optimizer plot's window: Ctrl+Shift with B, D, E, I, L, N, O, P, S or
    // T becomes the plot's command (its toolbar's and menus'), sent to the view; true when it
    // did. Every key of any other graph goes on to the frames' accelerators.
    bool PreTranslateMessage(const host::Message& message) override;

private:
    CmGraphDoc* m_pDoc = nullptr;
    // The platform's document the view belongs to: the graph document itself is the library's.
    host::app::Document m_appDocument;
};

// The graph view of a graph frame window (or of the view window itself), or null.
CmGraphView* mGraphViewFromWindow(host::WindowId window);

namespace ged {
// Whether `view` is a graph view.
bool mIsGraphWindow(const host::app::View* view);
// The current graph's view window; 0 when no graph is current or it has no window.
host::WindowId mGetCurrentGraphHandle();
} // namespace ged
