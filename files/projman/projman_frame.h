// The project manager frame: a splitter of one row and two columns inside the project manager's
// window, with the tree pane in column 0 and one right-hand pane in column 1 whose kind follows
// the item selected in the tree: a list pane (kinds 0, 1, 2), the description form (3), the text
// pane (7) or the report placeholder (8), into which the report pad's own view is moved while
// the report pad is selected. There is one frame in the program.
#pragma once
#include "base/types.h"
#include "host/app/cmd_target.h"

#include <functional>
#include <memory>

class CmProjManItem;
class CmProjManListView;
class CmProjManDescriptionView;
class CmProjManEditView;
class CmProjManReportView;

class CmProjManFrame {
public:
    // The frame over the window `window` (the project manager's MDI child frame window).
    explicit CmProjManFrame(UINT4 window);
    ~CmProjManFrame();
    CmProjManFrame(const CmProjManFrame&) = delete;
    CmProjManFrame& operator=(const CmProjManFrame&) = delete;

    // Makes the splitter filling the window, the tree pane (the program's tree, made when it does
    // not exist yet) in column 0 at 155 by 100 and a list pane in column 1 at 300 by 100; false
    // when a part cannot be made.
    bool mOnCreateClient();
    UINT4 mGetWindow() const { return m_window; }
    UINT4 mGetSplitter() const { return m_splitter; }

    // Switches the right-hand pane to the kind (0, 1, 2 list, 3 form, 7 text, 8 report); another
    // kind is reported and changes nothing.
    void mShowPane(INT4 kind);
    INT4 mGetPaneKind() const { return m_i4RightPaneKind; }
    void mActivateNextPane();
    void mSetActivePane(INT4 column);
    // The paint handler: a refresh marked by hint 15 runs (hint 16).
    void mOnPaint();
    // Lays the splitter out again over the window's area.
    void mOnSize();
    // A right click on the frame's system-menu icon: the tree's caret node's menu at the point.
    void mShowFrameContextMenu(INT4 x, INT4 y);
    // Commands of the project manager while its frame is active: the active pane's first, then
    // the tree pane's toolbar commands.
    bool mOnCmdMsg(UINT4 id, host::app::CmdCode code, host::app::CommandUI* ui);

    CmProjManListView* mGetListPane() const { return m_list.get(); }
    CmProjManDescriptionView* mGetDescriptionPane() const { return m_form.get(); }
    CmProjManEditView* mGetEditPane() const { return m_edit.get(); }
    CmProjManReportView* mGetReportPane() const { return m_report.get(); }
    // The item is going away: the right-hand pane forgets it.
    void mForgetItem(CmProjManItem* item);
    // The window of the right-hand pane.
    UINT4 mGetRightPaneWindow() const;

private:
    void mDeleteRightPane();
    bool mRouteToReport(UINT4 id, host::app::CmdCode code, host::app::CommandUI* ui);

    UINT4 m_window;
    UINT4 m_splitter = 0;
    INT4 m_i4RightPaneKind = 3;
    std::unique_ptr<CmProjManListView> m_list;
    std::unique_ptr<CmProjManDescriptionView> m_form;
    std::unique_ptr<CmProjManEditView> m_edit;
    std::unique_ptr<CmProjManReportView> m_report;
};

// The frame whose window is `window` or one of its ancestors; null when there is none.
CmProjManFrame* mFindProjManFrame(UINT4 window);
// The program's one frame, or null.
CmProjManFrame* mProjManFrame();
// Makes the frame over the window and its client; null when that fails. Replaces an earlier one.
CmProjManFrame* mCreateProjManFrame(UINT4 window);
void mDestroyProjManFrame();

// The item is going away: no pane of the frame keeps it.
void mProjManPanesForget(CmProjManItem* item);

// Where the report pad's view window is found (installed by the application; 0 without one).
void mSetProjManReportWindowSource(std::function<UINT4()> source);
UINT4 mProjManReportWindow();
