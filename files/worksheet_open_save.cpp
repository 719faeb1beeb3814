#include "files/worksheet_open_save.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "base/printf_format.h"
#include "base/resource_text.h"
#include "command/dialog/dialog_commands.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/converted_columns.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/foreign_write.h"
#include "files/conversion/io_binding.h"
#include "files/conversion/worksheet_file_options.h"
#include "files/dialogs/file_dialogs.h"
#include "files/dialogs/file_menu.h"
#include "files/dialogs/project_worksheets.h"
#include "files/file_commands.h"
#include "files/file_descriptions.h"
#include "files/file_manager.h"
#include "files/workspace/workspace.h"
#include "host/sys/file_access.h"
#include "host/sys/paths.h"
#include "host/text/cp1252.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "services/session_clock.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_windows.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string filePart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's modification time for the session's time lines; 0 when it is not known.
std::time_t modifiedTime(const std::string& path) {
    const host::FileStatus status = host::fileStatus(path);
    return status.statusError != 0 ? 0 : mSessionFileTime(static_cast<std::time_t>(status.modified));
}

// A comment line for the session, run after the command like a typed line.
// A typed command (WOPEN) is opening the file: its comment lines belong to its output.
bool g_openingForCommand = false;

// A comment line about the file: a menu's open queues it as a command comment (so that the
// history and the journal keep it); a typed command writes it at once, among its output, before
// the next prompt.
void queueComment(const std::string& text) {
    if (text.empty())
        return;
    if (g_openingForCommand) {
        mPrintSessionLines(text);
        return;
    }
    mQueueCommandText(2, text.back() == '\n' ? text : text + '\n');
    mBusyFlag(1);
}

// Frees what a conversion command held and shows its run-time errors.
void endCommand() {
    mFreePreviewStore();
    mReportRunTimeErrors();
}

bool convertInto(const std::string& path) {
    _PREVIEWINFO& state = mPreviewInfo();
    // Columns not prepared yet (the Open dialog without its preview) are prepared as WOPEN
    // prepares them: each column's kind from the rows of the preview, not from its first value.
    if (!state.bColumnsPrepared) {
        const bool merge = state.bMerge;
        if (!mConvertFileIn(path.c_str(), true))
            return false;
        mPrepareConvertedColumns();
        state.bPreviewOnly = false;
        state.bColumnsPrepared = true;
        state.bMerge = merge;
    }
    if (!mConvertPreparedFile(path.c_str()))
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

// Converts a foreign file into the current worksheet (merge) or into a worksheet of its own.
bool convertForeign(const std::string& path) {
    _PREVIEWINFO& state = mPreviewInfo();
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
        if (!mAskToReopenWorksheet(filePart(path), reopened)) {
            return false;
        }
        const bool reuse = reopened || mShouldOpenNewWorksheet() == 0;
        if (!reuse && !mOpenNewWorksheet()) {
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
                mPrintSessionLines(zul::formatPrintf(CmString(10078).str(), {path}));
                // A foreign file was never saved as a worksheet: its time is when it was last
                // modified, as a merge says.
                std::string line;
                mFormatFileTimeLine(static_cast<uint32_t>(modified), line, 10041);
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
    return ok;
}

// A native worksheet is opened by the engine's retrieve (queued as a command unless `direct`).
bool openNativeFile(std::string path, bool direct) {
    if (filePart(path).find('.') == std::string::npos)
        path += ".";
    if (!direct)
        return mQueueRetrieveWorksheet(path, false);
    mEngineRetrieveFile(1, 2, path.c_str(), static_cast<INT4>(path.size()));
    return true;
}

// A portable worksheet is opened only when its 80-character header line ends in a line end
// (carriage return and line feed, or a line feed alone); other forms can only be merged.
bool openPortableFile(std::string path, bool direct) {
    if (filePart(path).find('.') == std::string::npos)
        path += ".";
    std::ifstream in(host::diskPath(host::withoutExtensionMark(path)), std::ios::binary);
    if (!in) {
        const std::string text = zul::formatPrintf(CmString(10039).str(), {filePart(path)});
        mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
        return false;
    }
    char bytes[82] = {};
    in.read(bytes, sizeof bytes);
    // The header line ends in a carriage return, or in a line feed alone (at either place).
    if (bytes[80] != '\r' && bytes[80] != '\n' && bytes[81] != '\n') {
        mMessageBox(CmString(10038).c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
        return false;
    }
    if (!direct)
        return mQueueRetrieveWorksheet(path, true);
    mEngineRetrieveFile(2, 10, path.c_str(), static_cast<INT4>(path.size()));
    return true;
}

// Open Worksheet from the menu: the file and the Merge/Open choice come from the Open dialog.
bool openFromDialog(bool direct) {
    const ConversionLibrary& lib = mIOLibrary();
    std::string filter;
    if (!lib.EFileGetSupportedFileTypeList(mIOHandle(), &filter, false)) {
        if (const INT2 code = lib.EFileGetLastError(mIOHandle()); code != 0)
            mPushRunTimeError(mMapConversionError(code));
        return false;
    }
    std::string path;
    if (!mShowOpenFileDialog(CmString(10046).str(), filter, path, false, true))
        return false;
    const bool project = mCheckProjectFile(path) == 6;
    if (mPreviewInfo().bMerge) {
        if (project) {
            mMergeProjectWorksheet(path);
            return true;
        }
        mAddFileDescriptions(path);
        return convertForeign(path);
    }
    if (project) {
        mOpenProjectWorksheet(path);
        return true;
    }
    if (lib.IsKestrixWks(path.c_str()) != 0 || mDetectWorksheetForm(path) != 0)
        return openNativeFile(path, direct);
    if (lib.IsKestrixPortableWks(path.c_str()))
        return openPortableFile(path, direct);
    return convertForeign(path);
}

// The current worksheet takes the saved file's name as its title, unless another open worksheet
// has that title.
void retitleCurrent(const std::string& chosen) {
    const std::string path = host::withoutExtensionMark(chosen);
    CmWorksheet* current = mGetCurrentWorksheet();
    const std::string title = filePart(path);
    if (!current || mFindWorksheetByTitle(title.c_str()) != 0)
        return;
    current->mSetTitle(title.c_str(), true);
    current->mSetFileName(path.c_str());
    mRenameWorksheet(path, title, 0, 0);
    mSetFrameCaption(current->mGetOwner(), title);
}

// Save Worksheet As from the menu: the name and type come from the Save dialog.
// False when no name was chosen; `cancelled` is set when the user cancelled the dialog or gave
// it no name.
bool saveNameFromDialog(std::string& path, FILETYPES& type, bool& cancelled) {
    const ConversionLibrary& lib = mIOLibrary();
    std::string filter;
    if (!lib.EFileGetSupportedFileSaveTypeList(mIOHandle(), &filter, false)) {
        if (const INT2 code = lib.EFileGetLastError(mIOHandle()); code != 0)
            mPushRunTimeError(mMapConversionError(code));
        return false;
    }
    const CmWorksheet* current = mGetCurrentWorksheet();
    path = current && !current->mGetFileName().str().empty() ? current->mGetFileName().str() : "KESTRIX";
    int index = 1;
    if (!mShowSaveFileDialog(CmString(10047).str(), filter, path, index) || path.empty()) {
        cancelled = true;
        return false;
    }
    type = mSaveChosenType();
    return true;
}

} // namespace

bool mOpenWorksheetDialog(bool direct, CmOpenFileOptions* source) {
    const SessionTimePattern pattern;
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
    state.bTextNamed = false;
    std::string path;
    if (!source) {
        const bool ok = openFromDialog(direct);
        endCommand();
        return ok;
    }
    struct CommandOpen {
        CommandOpen() { g_openingForCommand = true; }
        ~CommandOpen() { g_openingForCommand = false; }
    } commandOpen;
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
    const bool ok = convertForeign(path);
    endCommand();
    return ok;
}

bool mSaveWorksheetAs(CmSaveFileOptions* source, bool direct, bool* cancelled) {
    bool dialogCancelled = false;
    if (cancelled != nullptr)
        *cancelled = false;
    mClearRunTimeErrors();
    if (!mBindConversionLibrary())
        return false;
    ConversionLibraryScope library;
    const ConversionLibrary& lib = mIOLibrary();
    _EFILEOPTIONS& options = mSaveOptions();
    lib.EFileGetSaveOptionSettings(mIOHandle(), nullptr, &options, &mPreviewInfo());
    std::string path;
    FILETYPES type = FILE_KSW;
    if (source) {
        source->mFillSaveOptions(options, path, type);
    } else if (!saveNameFromDialog(path, type, dialogCancelled)) {
        if (cancelled != nullptr)
            *cancelled = dialogCancelled;
        endCommand();
        return false;
    }
    if (path.empty()) {
        endCommand();
        return false;
    }
    if (!direct && !source && type >= FILE_KSP && type <= FILE_KSW) {
        // The system's own forms are saved by the session command, queued like a typed one.
        retitleCurrent(path);
        const bool queued = mQueueSaveWorksheet(path, type);
        endCommand();
        return queued;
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
        // Anything else is a foreign form, written by the conversion library. WSAVE over an
        // existing file asks a person typing the commands; in a script, an exec file or a macro
        // it replaces the file and says so, as SAVE does.
        if (mSaveFormRefused(path))
            break;
        const bool existed = source != nullptr && host::fileExists(path);
        std::error_code typeError;
        if (existed && !std::filesystem::is_regular_file(host::diskPath(path), typeError)) {
            // A device, a pipe or a folder is never written over (the new file would take its
            // place).
            mPutErrorLine(mStringText(MSG_FILE_OR_DEVICE_CANNOT_BE_WRITTEN_TO));
            break;
        }
        if (existed && mInputAtInteractiveTerminal() && mConfirmReplaceFile(path) == 0)
            break;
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
            mPrintSessionLines(zul::formatPrintf(CmString(MSG_SAVING_WORKSHEET_IN_FILE).str(), {path}) +
                               (existed ? "* NOTE  * Existing file replaced." : ""));
        else
            queueComment(zul::formatPrintf(CmString(MSG_SAVING_WORKSHEET_IN_FILE).str(), {path}));
        break;
    }
    }
    endCommand();
    return ok;
}

bool mAskToReopenWorksheet(const std::string& title, bool& reopened) {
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

void mPrintSessionLines(const std::string& text) {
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
