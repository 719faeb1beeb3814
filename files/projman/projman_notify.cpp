#include "files/projman/projman_notify.h"

#include "files/projman/projman_browser.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_hint.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_tree.h"
#include "files/projman/related_docs.h"
#include "files/projman/report_doc.h"
#include "files/workspace/projman_hooks.h"
#include "worksheet/change_notices.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <vector>

namespace {
bool s_exists = false;
std::array<INT4, 20> s_hints{};
std::vector<CmProjManPane*> s_panes;
// The lists of panes a broadcast works through, one a level of broadcasts within broadcasts,
// kept between broadcasts so that a hint sent at every change allocates nothing.
std::deque<std::vector<CmProjManPane*>> s_paneLists;
std::size_t s_broadcastDepth = 0;

// The worksheet notices go out only while the project manager runs.
void sendSheetHint(INT4 hint, const CmWorksheet* sheet, const CmWorksheet* other = nullptr) {
    if (!s_exists)
        return;
    CmProjManHint h;
    h.m_i4Hint = hint;
    h.m_pcmSheet = sheet;
    h.m_pcmOtherSheet = other;
    mProjManBroadcast(h);
}

void sendHint(INT4 hint) {
    CmProjManHint h;
    h.m_i4Hint = hint;
    mProjManBroadcast(h);
}
} // namespace

void mProjManAddPane(CmProjManPane* pane) {
    if (std::find(s_panes.begin(), s_panes.end(), pane) == s_panes.end())
        s_panes.push_back(pane);
}

void mProjManRemovePane(CmProjManPane* pane) {
    s_panes.erase(std::remove(s_panes.begin(), s_panes.end(), pane), s_panes.end());
}

void mProjManBroadcast(const CmProjManHint& hint) {
    if (!s_exists && hint.m_i4Hint != 0)
        return;
    if (hint.m_i4Hint >= 0 && hint.m_i4Hint < static_cast<INT4>(s_hints.size()))
        ++s_hints[static_cast<std::size_t>(hint.m_i4Hint)];
    if (mProjManTreeExists())
        mProjManTree().mOnUpdate(hint);
    if (s_panes.empty())
        return;
    // A pane may leave the list while it handles the hint: the broadcast works through a copy.
    if (s_paneLists.size() <= s_broadcastDepth)
        s_paneLists.emplace_back();
    std::vector<CmProjManPane*>& panes = s_paneLists[s_broadcastDepth];
    panes.assign(s_panes.begin(), s_panes.end());
    ++s_broadcastDepth;
    for (CmProjManPane* pane : panes)
        pane->mOnUpdate(hint);
    --s_broadcastDepth;
}

void mProjManOnChangeNotice(const CmChangeNotice& notice, void*) {
    switch (notice.kind) {
    case CmChangeKind::Folders:
        mProjManRefreshFolders();
        break;
    case CmChangeKind::ConstantValue:
        mProjManRefreshFolderValues();
        break;
    case CmChangeKind::WorksheetAdded:
        mProjManNotifyWorksheetAdded(*notice.worksheet);
        break;
    case CmChangeKind::WorksheetRemoved:
        mProjManNotifyWorksheetRemoved(*notice.worksheet);
        break;
    case CmChangeKind::WorksheetRenamed:
        mProjManNotifyWorksheetRenamed(*notice.worksheet);
        break;
    case CmChangeKind::WorksheetEdited:
        mProjManNotifyWorksheetEdited(*notice.worksheet);
        break;
    case CmChangeKind::CurrentWorksheet:
        mProjManNotifyCurrentWorksheet(notice.previous, notice.worksheet);
        break;
    case CmChangeKind::ColumnData:
    case CmChangeKind::GraphsRetitled:
    case CmChangeKind::VariablesReset:
        break;
    }
}

void mProjManRefreshFolders() {
    sendHint(15);
}

void mProjManRefreshFolderValues() {
    // Hint 15 as mProjManRefreshFolders sends it, to the tree alone: no pane takes that hint.
    if (!s_exists)
        return;
    ++s_hints[15];
    if (mProjManTreeExists()) {
        CmProjManHint h;
        h.m_i4Hint = 15;
        mProjManTree().mOnUpdate(h);
    }
}

void mProjManNotifyWorksheetAdded(const CmWorksheet& worksheet) {
    sendSheetHint(4, &worksheet);
}

void mProjManNotifyWorksheetRemoved(const CmWorksheet& worksheet) {
    sendSheetHint(5, &worksheet);
}

void mProjManNotifyWorksheetRenamed(const CmWorksheet& worksheet) {
    sendSheetHint(6, &worksheet);
    sendSheetHint(7, &worksheet);
}

void mProjManNotifyWorksheetEdited(const CmWorksheet& worksheet) {
    sendSheetHint(7, &worksheet);
}

void mProjManNotifyWorksheetChanged(const CmWorksheet& worksheet) {
    sendSheetHint(17, &worksheet);
}

void mProjManRecheckDesigns() {
    sendSheetHint(17, nullptr);
}

void mProjManNotifyCurrentWorksheet(const CmWorksheet* previous, const CmWorksheet* current) {
    sendSheetHint(8, current, previous);
}

void mProjManCommitEdits() {
    sendHint(11);
}

void mProjManNotifyGraphsChanged() {
    sendHint(12);
}

void mProjManNotifyHistoryChanged() {
    sendHint(13);
}

void mProjManNotifySessionChanged() {
    sendHint(14);
}

void mProjManNotifyProjectNameChanged(const CmWorkSpace& project) {
    CmProjManHint h;
    h.m_i4Hint = 9;
    h.m_pcmProject = &project;
    mProjManBroadcast(h);
}

void mProjManNotifyProjectDescriptionChanged(const CmWorkSpace& project) {
    CmProjManHint h;
    h.m_i4Hint = 10;
    h.m_pcmProject = &project;
    mProjManBroadcast(h);
}

void mProjManNotifyRelatedDocsChanged() {
    sendHint(18);
}

INT4 mProjManHintCount(INT4 hint) {
    return hint >= 0 && hint < static_cast<INT4>(s_hints.size()) ? s_hints[static_cast<std::size_t>(hint)]
                                                                 : 0;
}

void mProjManResetHintCounts() {
    s_hints.fill(0);
}

bool mProjManExists() {
    return s_exists;
}

void mProjManSetExists(bool exists) {
    s_exists = exists;
}

void mInstallProjManHooks() {
    CmProjManHooks& hooks = mProjManHooks();
    hooks.nameChanged = &mProjManNotifyProjectNameChanged;
    hooks.descriptionChanged = &mProjManNotifyProjectDescriptionChanged;
    hooks.commitEdits = &mProjManCommitEdits;
    hooks.findBrowsedWindow = &mProjManFindBrowsedWindow;
    hooks.frameWindow = []() -> host::WindowId {
        const CmProjManFrame* frame = mProjManFrame();
        return frame != nullptr ? frame->mGetWindow() : 0;
    };
    hooks.writeState = &mProjManWriteState;
    hooks.readState = &mProjManReadState;
    hooks.reportInOldForm = [] { return mGetReportDoc().mSaveReportInOldFormat(); };
    hooks.writeReport = [](CmIStream& stream, bool oldForm) {
        return oldForm ? mGetReportDoc().mWriteRtfStream(stream) : mGetReportDoc().mWriteRecord(stream);
    };
    hooks.readReport = [](CmIStream& stream, bool oldForm) {
        return oldForm ? mGetReportDoc().mReadRtfStream(stream) : mGetReportDoc().mReadRecord(stream);
    };
    hooks.relatedDocCount = [] { return mGetRelatedDocs().mGetCount(); };
    hooks.writeRelatedDocs = [](CmIStream& stream) { mGetRelatedDocs().mWrite(&stream); };
    hooks.readRelatedDocs = [](CmIStream& stream) { mGetRelatedDocs().mRead(&stream); };
}
