#include "files/dialogs/project_worksheets.h"

#include "host/sys/disk_names.h"
#include "host/sys/paths.h"

#include "base/assert.h"
#include "base/istream.h"
#include "base/printf_format.h"
#include "command/dialog/dialog_commands.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/converted_columns.h"
#include "files/conversion/foreign_read.h"
#include "files/file_manager.h"
#include "files/worksheet_file/worksheet_storage.h"
#include "files/worksheet_open_save.h"
#include "files/workspace/workspace.h"
#include "files/workspace/workspace_entry.h"
#include "host/storage/storage.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_windows.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <filesystem>
#include <new>

namespace {

constexpr uint32_t kWorksheetsReadMode = host::STGM_READ | host::STGM_SHARE_EXCLUSIVE;

// The text after the last folder separator of either kind (names kept in project indexes may
// come from either).
std::string filePart(const std::string& name) {
    const std::size_t at = name.find_last_of("\\/");
    return at == std::string::npos ? name : name.substr(at + 1);
}

struct WorksheetStorages {
    host::Storage *root = nullptr, *sheets = nullptr, *sheet = nullptr;
    ~WorksheetStorages() {
        for (host::Storage* s : {sheet, sheets, root})
            if (s != nullptr)
                s->release();
    }
};

// The worksheet's file name: the working folder and the file part, or the file part alone.
std::string fileNameInWorkingFolder(const std::string& part) {
    const std::string folder = host::currentFolder();
    return folder.empty() ? part : (std::filesystem::path(folder) / part).string();
}

} // namespace

bool mOpenProjectWorksheet(const std::string& path) {
    CmWorkSpace& space = mGetWorkSpace();
    const std::string item = space.mGetChosenItem();
    if (item.empty())
        return false;
    const std::unique_ptr<std::string> itemFile = space.mFindItemFile(path, item, WSPART_WORKSHEET);
    const std::string part = itemFile ? filePart(*itemFile) : std::string();
    bool reopened = false;
    if (!part.empty() && !mAskToReopenWorksheet(part, reopened))
        return false;
    const std::unique_ptr<std::string> storageName = space.mFindItemStorage(path, item, WSPART_WORKSHEET);
    if (!storageName)
        return false;
    WorksheetStorages s;
    if (host::openStorageFile(path, kWorksheetsReadMode, &s.root) != host::S_OK ||
        s.root->openStorage("Worksheets", kWorksheetsReadMode, &s.sheets) != host::S_OK ||
        s.sheets->openStorage(*storageName, kWorksheetsReadMode, &s.sheet) != host::S_OK)
        return false;
    CmWorksheet* previous = mGetCurrentWorksheet();
    const bool fresh = !reopened && mShouldOpenNewWorksheet() != 0;
    if (fresh && mOpenNewWorksheet() == 0)
        return false;
    CmWorksheet* target = mGetCurrentWorksheet();
    if (target == nullptr)
        return false;
    INT4 code = 0;
    try {
        code = mReadWorksheetStorage(*target, s.sheet);
    } catch (CmIStreamException& e) {
        e.mHandleException();
        code = 1;
    } catch (const std::bad_alloc&) {
        // Nothing half-read may stay open when memory ran out.
        mGetWorkBook().mCloseAll();
        mQueueMessage(MSG_OUT_OF_MEMORY, ERROR_MSG);
        return false;
    }
    if (code != 0) {
        // A worksheet opened for the item goes away again; the former one stays current.
        if (fresh) {
            mCloseWorksheetWindowNoPrompt(*target);
            if (previous != nullptr)
                mSetCurrentWorksheet(previous->mGetOwner());
        }
        mReportOpenError(code);
        return false;
    }
    if (!part.empty()) {
        target->mSetTitle(part.c_str(), true);
        target->mSetFileName(fileNameInWorkingFolder(part).c_str());
        mSetFrameCaption(target->mGetOwner(), part);
    }
    mSetSavedFormat(target->mGetOwner(), SAVED_COMPOUND);
    target->mClearChanged();
    target->mSetSavedToFile(true);
    space.mSetSavedState(false);
    mPrintSessionLines(zul::formatPrintf(CmString(10078).str(), {path}));
    std::string line;
    mFormatFileTimeLine(static_cast<uint32_t>(target->mGetFileTime()), line, 10079);
    if (!line.empty()) {
        mQueueCommandText(2, line.back() == '\n' ? line : line + '\n');
        mBusyFlag(1);
    }
    mSessionView().mEnterKey(true);
    return true;
}

bool mMergeProjectWorksheet(const std::string& path) {
    CmWorkSpace& space = mGetWorkSpace();
    const std::string item = space.mGetChosenItem();
    if (item.empty())
        return false;
    const bool converted = mConvertProjectWorksheet(path, item, false);
    CmDescriptionInfo description;
    if (CmWorkSpace::mReadWorksheetDescriptionFromProject(path, description, item) == 0) {
        if (CmWorksheet* w = mGetCurrentWorksheet()) {
            if (!description.creator.str().empty())
                w->mAppendCreator(description.creator.c_str());
            if (!description.dates.str().empty())
                w->mAppendDates(description.dates.c_str());
            if (!description.comments.str().empty())
                w->mAppendComments(description.comments.c_str());
        }
    }
    if (!converted)
        return false;
    if (!mFinishConvertedColumns()) {
        mMessageBox(MSG_UNABLE_TO_LOAD_WORKSHEET, CmString(MSG_LOAD_WORKSHEET_CAPTION).c_str(),
                    host::MB_ICONINFORMATION);
        return false;
    }
    return true;
}
