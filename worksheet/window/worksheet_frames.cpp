#include "worksheet/window/worksheet_frames.h"

#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <map>
#include <memory>

namespace {

struct Frame {
    std::string caption;
    bool iconic = false;
    bool placed = false;
    host::Rect rect;
    std::unique_ptr<CmWorksheetView> view;
};

// Window ids start far above the small ids that tests give their worksheets.
constexpr OwnerId kFirstWindowId = 0x10000;

std::map<OwnerId, Frame> s_frames;
OwnerId s_nextId = kFirstWindowId;
CmWorksheetView* s_viewBeingCreated = nullptr;
bool s_refuseCreation = false;
std::string s_statusText;

} // namespace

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
    if (const auto it = s_frames.find(owner); it != s_frames.end())
        it->second.iconic = iconic;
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
    const auto it = s_frames.find(owner);
    return it != s_frames.end() && it->second.iconic;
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
}
