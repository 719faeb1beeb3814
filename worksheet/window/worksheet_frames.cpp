#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/frame_requests.h"

#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

struct Frame {
    std::string caption;
    FrameShow show = FrameShow::Normal;
    bool placed = false;
    host::Rect rect;
    std::unique_ptr<CmWorksheetView> view;
    CmFrameRequests requests;
};

// Window ids start far above the small ids that tests give their worksheets.
constexpr OwnerId kFirstWindowId = 0x10000;

std::map<OwnerId, Frame> s_frames;
OwnerId s_nextId = kFirstWindowId;
CmWorksheetView* s_viewBeingCreated = nullptr;
bool s_refuseCreation = false;
std::string s_statusText;
OwnerId s_activeFrame = 0;
UINT4 s_lastRequest = 0;
host::Rect (*s_areaHook)() = nullptr;
void (*s_dataWindowActivated)() = nullptr;

Frame* frameOf(OwnerId owner) {
    const auto it = s_frames.find(owner);
    return it != s_frames.end() ? &it->second : nullptr;
}

// A new request of the frame: one number for all frames, so that the windows also know the
// order in which the frames were asked.
UINT4 newRequest(Frame& frame) {
    frame.requests.serial = ++s_lastRequest;
    return frame.requests.serial;
}

void setShow(OwnerId owner, Frame& frame, FrameShow show) {
    if (show == FrameShow::Maximized) {
        // One maximised child at a time: the others go back to their normal size.
        for (auto& [id, other] : s_frames) {
            if (id != owner && other.show == FrameShow::Maximized) {
                other.show = FrameShow::Normal;
                other.requests.show = FrameShow::Normal;
                newRequest(other);
            }
        }
    }
    frame.show = show;
    frame.requests.show = show;
    newRequest(frame);
}

} // namespace

CmWorksheetView* mGetCurrentWorksheetWnd() {
    const CmWorksheet* current = mGetCurrentWorksheet();
    if (current == nullptr)
        return nullptr;
    Frame* frame = frameOf(current->mGetOwner());
    return frame != nullptr ? frame->view.get() : nullptr;
}

OwnerId mCreateDeditWindow() {
    if (s_refuseCreation)
        return 0;
    const OwnerId id = s_nextId++;
    Frame& frame = s_frames[id];
    frame.view = std::make_unique<CmWorksheetView>();
    s_viewBeingCreated = frame.view.get();
    const bool added = mAddWorksheet(id);
    s_viewBeingCreated = nullptr;
    if (!added) {
        mGetWorkBook().mRemoveWorksheet(id);
        s_frames.erase(id);
        return 0;
    }
    return id;
}

void mSetWindowCreationRefused(bool refused) {
    s_refuseCreation = refused;
}

CmWorksheetView* mGetViewBeingCreated() {
    return s_viewBeingCreated;
}

void mCloseWorksheetWindowNoPrompt(CmWorksheet& worksheet) {
    const OwnerId owner = worksheet.mGetOwner();
    mGetWorkBook().mRemoveWorksheet(owner);
    s_frames.erase(owner);
    if (s_activeFrame == owner)
        s_activeFrame = 0;
}

std::string mGetFrameCaption(OwnerId owner) {
    const auto it = s_frames.find(owner);
    return it != s_frames.end() ? it->second.caption : std::string();
}

void mSetFrameCaption(OwnerId owner, const std::string& caption) {
    if (owner != 0)
        s_frames[owner].caption = caption;
}

void mSetFrameIconic(OwnerId owner, bool iconic) {
    if (Frame* frame = frameOf(owner); frame != nullptr && iconic != (frame->show == FrameShow::Minimized))
        frame->show = iconic ? FrameShow::Minimized : FrameShow::Normal;
}

FrameShow mGetFrameShow(OwnerId owner) {
    const Frame* frame = frameOf(owner);
    return frame != nullptr ? frame->show : FrameShow::Normal;
}

void mSetFrameShow(OwnerId owner, FrameShow show) {
    if (Frame* frame = frameOf(owner)) {
        frame->show = show;
        frame->requests.show = show;
    }
}

void mRequestFrameShow(OwnerId owner, FrameShow show) {
    if (Frame* frame = frameOf(owner))
        setShow(owner, *frame, show);
}

void mActivateWorksheetFrame(OwnerId owner) {
    Frame* frame = frameOf(owner);
    if (frame == nullptr)
        return;
    s_activeFrame = owner;
    frame->requests.activated = newRequest(*frame);
}

void mBringNewWorksheetWindowToTop(OwnerId owner) {
    if (frameOf(owner) == nullptr)
        return;
    mActivateWorksheetFrame(owner);
    if (s_dataWindowActivated != nullptr)
        s_dataWindowActivated();
}

void mSetDataWindowActivatedHook(void (*hook)()) {
    s_dataWindowActivated = hook;
}

OwnerId mGetMaximizedFrame() {
    for (const auto& [id, frame] : s_frames)
        if (frame.show == FrameShow::Maximized)
            return id;
    return 0;
}

OwnerId mGetActiveWorksheetFrame() {
    return frameOf(s_activeFrame) != nullptr ? s_activeFrame : 0;
}

void mSetActiveWorksheetFrame(OwnerId owner) {
    if (frameOf(owner) != nullptr)
        s_activeFrame = owner;
}

void mRequestFrameRect(OwnerId owner, const host::Rect& rect) {
    Frame* frame = frameOf(owner);
    if (frame == nullptr || rect.width() <= 0 || rect.height() <= 0)
        return;
    if (frame->show != FrameShow::Normal)
        setShow(owner, *frame, FrameShow::Normal);
    frame->rect = rect;
    frame->placed = true;
    frame->requests.placed = newRequest(*frame);
}

CmFrameRequests mGetFrameRequests(OwnerId owner) {
    const Frame* frame = frameOf(owner);
    return frame != nullptr ? frame->requests : CmFrameRequests{};
}

void mSetFrameAreaHook(host::Rect (*hook)()) {
    s_areaHook = hook;
}

host::Rect mGetFrameArea() {
    if (s_areaHook != nullptr) {
        const host::Rect area = s_areaHook();
        if (area.width() > 0 && area.height() > 0)
            return area;
    }
    return host::Rect{0, 0, 1024, 768};
}

void mTileWindows(const std::vector<OwnerId>& frames, bool keepActive, const host::Rect* area) {
    std::vector<OwnerId> open;
    for (OwnerId owner : frames)
        if (frameOf(owner) != nullptr && std::find(open.begin(), open.end(), owner) == open.end())
            open.push_back(owner);
    if (open.empty())
        return;
    const host::Rect whole = area != nullptr ? *area : mGetFrameArea();
    const int n = static_cast<int>(open.size());
    int columns = 1;
    while (columns * columns < n)
        ++columns;
    const int rows = (n + columns - 1) / columns;
    const int width = std::max(1, whole.width() / columns);
    const int height = std::max(1, whole.height() / rows);
    for (int i = 0; i < n; ++i) {
        const int left = whole.left + (i % columns) * width;
        const int top = whole.top + (i / columns) * height;
        mRequestFrameRect(open[static_cast<std::size_t>(i)],
                          host::Rect{left, top, left + width, top + height});
    }
    if (!keepActive)
        mActivateWorksheetFrame(open.front());
}

void mSetFrameRect(OwnerId owner, const host::Rect& rect) {
    if (const auto it = s_frames.find(owner); it != s_frames.end() && rect.width() > 0 && rect.height() > 0) {
        it->second.rect = rect;
        it->second.placed = true;
    }
}

bool mGetFrameRect(OwnerId owner, host::Rect& rect) {
    const auto it = s_frames.find(owner);
    if (it == s_frames.end() || !it->second.placed)
        return false;
    rect = it->second.rect;
    return true;
}

bool mIsFrameIconic(OwnerId owner) {
    const Frame* frame = frameOf(owner);
    return frame != nullptr && frame->show == FrameShow::Minimized;
}

// ---- the frame services of the data window ----

namespace {
OwnerId ownerOfView(const CmWorksheetView* view) {
    for (const auto& [id, frame] : s_frames)
        if (frame.view.get() == view)
            return id;
    return 0;
}
} // namespace

void CmWorksheetView::mActivateFrame() {
    mActivateWorksheetFrame(ownerOfView(this));
}

void CmWorksheetView::mRestoreFrame() {
    mRequestFrameShow(ownerOfView(this), FrameShow::Normal);
}

void CmWorksheetView::mMaximizeFrame() {
    mRequestFrameShow(ownerOfView(this), FrameShow::Maximized);
}

void CmWorksheetView::mMinimizeFrame() {
    mRequestFrameShow(ownerOfView(this), FrameShow::Minimized);
}

bool CmWorksheetView::mIsFrameIconic() const {
    return ::mIsFrameIconic(ownerOfView(this));
}

void mRenameWorksheet(const std::string&, const std::string& title, INT4, INT4) {
    if (const CmWorksheet* current = mGetCurrentWorksheet())
        mSetFrameCaption(current->mGetOwner(), title + " ***");
}

void mShowCurrentWorksheetInStatusBar() {
    s_statusText = "Current Worksheet: ";
    if (const CmWorksheet* current = mGetCurrentWorksheet())
        s_statusText += current->mGetTitle().str();
}

const std::string& mGetStatusBarText() {
    return s_statusText;
}

void mResetWorksheetFrames() {
    s_frames.clear();
    s_nextId = kFirstWindowId;
    s_viewBeingCreated = nullptr;
    s_refuseCreation = false;
    s_statusText.clear();
    s_activeFrame = 0;
    s_lastRequest = 0;
}
