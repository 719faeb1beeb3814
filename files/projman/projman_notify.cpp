#include "files/projman/projman_notify.h"

#include "worksheet/change_notices.h"

#include <array>
#include <cstddef>

namespace {
bool s_exists = false;
std::array<INT4, 16> s_hints{};

void sendHint(INT4 hint) {
    if (s_exists)
        ++s_hints[static_cast<std::size_t>(hint)];
}
} // namespace

void mProjManOnChangeNotice(const CmChangeNotice& notice, void*) {
    switch (notice.kind) {
    case CmChangeKind::Folders:
        mProjManRefreshFolders();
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

void mProjManNotifyWorksheetAdded(const CmWorksheet&) {
    sendHint(4);
}

void mProjManNotifyWorksheetRemoved(const CmWorksheet&) {
    sendHint(5);
}

void mProjManNotifyWorksheetRenamed(const CmWorksheet&) {
    sendHint(6);
    sendHint(7);
}

void mProjManNotifyWorksheetEdited(const CmWorksheet&) {
    sendHint(7);
}

void mProjManNotifyCurrentWorksheet(const CmWorksheet*, const CmWorksheet*) {
    sendHint(8);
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
