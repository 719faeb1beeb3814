#include "files/conversion/worksheet_open_save.h"

#include "base/assert.h"
#include "base/printf_format.h"
#include "command/dialog_commands.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/converted_columns.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/foreign_write.h"
#include "files/conversion/io_binding.h"
#include "files/conversion/worksheet_file_options.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/workspace/workspace.h"
#include "host/sys/file_access.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/output_line.h"
#include "services/run_state.h"
#include "services/session_clock.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_windows.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <ctime>
#include <string>

namespace {

std::string filePart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void printLines(const std::string& text) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos && line.empty())
            return;
        mLinePutText(line);
        mLineEnd();
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

// The file's modification time for the session's time lines; 0 when it is not known.
std::time_t modifiedTime(const std::string& path) {
    const host::FileStatus status = host::fileStatus(path);
    return status.statusError != 0 ? 0 : mSessionFileTime(static_cast<std::time_t>(status.modified));
}

// A comment line for the session, run after the command like a typed line.
void queueComment(const std::string& text) {
    if (text.empty())
        return;
    mQueueCommandText(2, text.back() == '\n' ? text : text + '\n');
    mBusyFlag(1);
}

// An open worksheet whose title is the file's name is reopened only when the user says so (No
// is the default): it becomes current and loses its variables and changed marks. False for No.
bool askToReopen(const std::string& path, bool& reopened) {
    const std::string title = filePart(path);
    const OwnerId same = mFindWorksheetByTitle(title.c_str());
    if (same == 0)
        return true;
    const std::string question = zul::formatPrintf(CmString(10086).str(), {title});
    if (mMessageBox(question.c_str(), "KESTRIX",
                    host::MB_YESNO | host::MB_ICONEXCLAMATION | host::MB_DEFBUTTON2) != host::IDYES)
        return false;
    mSetCurrentWorksheet(same);
    if (CmWorksheet* worksheet = mGetCurrentWorksheet()) {
        worksheet->mDeleteAllVariables();
        worksheet->mClearChanged();
    }
    reopened = true;
    return true;
}

// Frees what a conversion command held and shows its run-time errors.
void endCommand() {
    mFreePreviewStore();
    mReportRunTimeErrors();
}

bool convertInto(const std::string& path) {
    const _PREVIEWINFO& state = mPreviewInfo();
    const bool ok =
        state.bColumnsPrepared ? mConvertPreparedFile(path.c_str()) : mConvertFileIn(path.c_str(), false);
    if (!ok)
        return false;
    if (!mFinishConvertedColumns()) {
        mMessageBox(MSG_UNABLE_TO_LOAD_WORKSHEET, CmString(MSG_LOAD_WORKSHEET_CAPTION).c_str(),
                    host::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

bool openNative(const std::string& path, INT4 nativeKind) {
    // The program reads its own worksheets through the engine's retrieve entry.
    std::string name = path;
    if (filePart(name).find('.') == std::string::npos)
        name += ".";
    if (nativeKind == 0) {
        mEngineRetrieveFile(2, 10, name.c_str(), static_cast<INT4>(name.size()));
    } else {
        mEngineRetrieveFile(1, 2, name.c_str(), static_cast<INT4>(name.size()));
    }
    return true;
}

} // namespace

bool mOpenWorksheetDialog(bool direct, CmOpenFileOptions* source) {
    mDiscardWorkingOptions();
    mClearRunTimeErrors();
    if (!mBindConversionLibrary())
        return false;
    ConversionLibraryScope library;
    _PREVIEWINFO& state = mPreviewInfo();
    mWorkingOpenOptions() = mKeptOpenOptions();
    const ConversionLibrary& lib = mIOLibrary();
    if (mKeptOpenOptions().i2Separator == 0)
        lib.EFileGetOptionSettings(mIOHandle(), nullptr, &mWorkingOpenOptions(), &state);
    state.i4ColumnOffset = 0;
    state.bMerge = false;
    state.bPreviewOnly = false;
    state.bColumnsPrepared = false;
    std::string path;
    if (!source) {
        // The file dialogs belong to the windows; without them nothing is chosen.
        endCommand();
        return false;
    }
    // The system's own worksheets are opened by the file manager and take no conversion options.
    const bool portable = lib.IsKestrixPortableWks(source->sFileName.c_str());
    const INT4 worksheetForm = portable ? 0 : lib.IsKestrixWks(source->sFileName.c_str());
    const bool native = portable || worksheetForm != 0 || mDetectWorksheetForm(source->sFileName) != 0 ||
                        source->enFileType == FILE_KSP;
    if (native && !source->bMerge) {
        path = source->sFileName;
        const bool isPortable = portable || source->enFileType == FILE_KSP;
        const bool ok = openNative(path, isPortable ? 0 : 1);
        endCommand();
        return ok && direct;
    }
    if (!source->mFillOpenOptions(mWorkingOpenOptions(), path, state)) {
        endCommand();
        return false;
    }
    bool ok = false;
    if (state.bMerge) {
        ok = convertInto(path);
        if (ok) {
            const std::time_t modified = modifiedTime(path);
            if (modified != 0) {
                queueComment(zul::formatPrintf(CmString(MSG_MERGING_WORKSHEET_WITH_FILE).str(), {path}));
                std::string line;
                mFormatFileTimeLine(static_cast<uint32_t>(modified), line, 10041);
                queueComment(line);
            } else {
                mPushRunTimeError(2);
            }
        }
    } else {
        bool reopened = false;
        if (!askToReopen(path, reopened)) {
            endCommand();
            return false;
        }
        const bool reuse = reopened || mShouldOpenNewWorksheet() == 0;
        if (!reuse && !mOpenNewWorksheet()) {
            endCommand();
            return false;
        }
        ok = convertInto(path);
        CmWorksheet* target = mGetCurrentWorksheet();
        if (ok && target) {
            const std::string title = filePart(path);
            target->mSetTitle(title.c_str(), true);
            target->mSetFileName(path.c_str());
            mRenameWorksheet(path, title, 0, 0);
            mSetFrameCaption(target->mGetOwner(), title);
            const std::time_t modified = modifiedTime(path);
            if (modified == 0) {
                mPushRunTimeError(2);
                ok = false;
            } else {
                printLines(zul::formatPrintf(CmString(10078).str(), {path}));
                std::string line;
                mFormatFileTimeLine(static_cast<uint32_t>(modified), line, 10079);
                queueComment(line);
                mSetSavedFormat(target->mGetOwner(), 0);
                target->mClearChanged();
                target->mSetSavedToFile(true);
                mGetWorkSpace().mSetSavedState(false);
            }
        }
        if (!ok && target && !reuse)
            mCloseWorksheetWindowNoPrompt(*target);
    }
    endCommand();
    return ok;
}

bool mSaveWorksheetAs(CmSaveFileOptions* source, bool direct) {
    mClearRunTimeErrors();
    if (!mBindConversionLibrary())
        return false;
    ConversionLibraryScope library;
    const ConversionLibrary& lib = mIOLibrary();
    _EFILEOPTIONS& options = mSaveOptions();
    lib.EFileGetSaveOptionSettings(mIOHandle(), nullptr, &options, &mPreviewInfo());
    if (!source) {
        endCommand();
        return false;
    }
    std::string path;
    FILETYPES type = FILE_KSW;
    source->mFillSaveOptions(options, path, type);
    if (path.empty()) {
        endCommand();
        return false;
    }
    bool ok = false;
    switch (type) {
    case FILE_KSP:
    case FILE_KSW10:
    case FILE_KSW11: {
        std::string name = path;
        mAddDefaultExtension(name, type == FILE_KSP ? "KSP" : "KSW");
        const INT4 format = type == FILE_KSP ? 7 : type == FILE_KSW10 ? 8 : 9;
        ok = mEngineSaveFile(name.c_str(), static_cast<INT4>(name.size()), format) == 0;
        break;
    }
    case FILE_KSW12:
    case FILE_KSW: {
        std::string name = path;
        mAddDefaultExtension(name, "KSW");
        ok = mSaveWorksheetFile(name, type == FILE_KSW12 ? 12 : 13) == 0;
        break;
    }
    default: {
        // Anything else is a foreign form, written by the conversion library.
        if (!mConvertFileOut(path, type))
            break;
        ok = true;
        if (CmWorksheet* current = mGetCurrentWorksheet()) {
            const std::string title = filePart(path);
            if (mFindWorksheetByTitle(title.c_str()) == 0) {
                current->mSetTitle(title.c_str(), true);
                current->mSetFileName(path.c_str());
                mRenameWorksheet(path, title, 0, 0);
                mSetFrameCaption(current->mGetOwner(), title);
            }
        }
        if (direct)
            printLines(zul::formatPrintf(CmString(MSG_SAVING_WORKSHEET_IN_FILE).str(), {path}));
        break;
    }
    }
    endCommand();
    return ok;
}
