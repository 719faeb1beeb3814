#include "files/dialogs/file_menu.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/printf_format.h"
#include "command/dialog/dialog_commands.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "files/dialogs/file_dialogs.h"
#include "files/dialogs/file_names.h"
#include "files/dialogs/find_dialogs.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/workspace/workspace.h"
#include "host/sys/paths.h"
#include "host/win/msgbox.h"
#include "services/ask_yes_no.h"
#include "services/at_once_reports.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "worksheet/engine_words.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

std::string project(const CmWorkSpace& space) {
    space.mRecallDiskPath();
    std::string folder = space.mGetDirectory();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + space.mGetFileName();
}

bool queueQuoted(const std::string& path, const std::string& word, const std::string& tail, bool guarded) {
    const std::optional<std::string> quoted = mQuoteCommandPath(path);
    if (!quoted) {
        mReportUnquotablePath(path);
        return false;
    }
    const std::string text = word + "  " + *quoted + tail;
    if (guarded)
        mQueueWidthGuardedText(text);
    else
        mQueueCommandText(0, text);
    mBusyFlag(1);
    return true;
}

bool layoutRefused() {
    if (mIsLayoutMode() == 0)
        return false;
    mMessageBox(CmString(10119).c_str(), "KESTRIX", host::MB_OK);
    return true;
}

// Frees what a dialog command held, shows its run-time errors and lets the library go.
void endCommand() {
    mFreePreviewStore();
    mReportRunTimeErrors();
    mUnbindConversionLibrary();
}

} // namespace

bool mQueueRetrieveWorksheet(const std::string& path, bool portable) {
    return queueQuoted(path, "Retrieve", portable ? ";\n   Portable.\n" : ".\n", true);
}

bool mQueueRetrieveProject(const std::string& path) {
    return queueQuoted(path, "Retrieve", ";\n   Project.\n", false);
}

bool mQueueSaveWorksheet(const std::string& path, FILETYPES type) {
    std::string tail;
    switch (type) {
    case FILE_KSP:
        tail = ";\n   Portable;\n";
        break;
    case FILE_KSW12:
        tail = ";\n   Release 12;\n";
        break;
    case FILE_KSW11:
        tail = ";\n   Release 11;\n";
        break;
    case FILE_KSW10:
        tail = ";\n   Release 10;\n";
        break;
    default:
        tail = ";\n";
        break;
    }
    return queueQuoted(path, "Save", tail + "   Replace.\n", true);
}

bool mQueueSaveProject(const std::string& path, bool replace) {
    return queueQuoted(path, "Save", replace ? ";\n   Project;\n   Replace.\n" : ";\n   Project.\n", false);
}

std::size_t mTrimTrailingBackslashes(std::string& path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path.size();
}

bool mNewCommand() {
    const int choice = mShowNewDialog();
    if (choice == 1)
        mQueueCommandText(0, "New.\n");
    else if (choice == 2)
        mQueueCommandText(0, "New;\nProject.\n");
    if (choice == 1 || choice == 2)
        mBusyFlag(1);
    return mBusyFlag(2) != 0;
}

bool mOpenProjectDialog() {
    mClearRunTimeErrors();
    mBindConversionLibrary();
    if (mPreviewInfo().pCInfo == nullptr && !mInitPreviewInfo())
        mPushRunTimeError(8);
    const ConversionLibrary& lib = mIOLibrary();
    if (lib.EFileGetOptionSettings &&
        !lib.EFileGetOptionSettings(mIOHandle(), nullptr, &mWorkingOpenOptions(), &mPreviewInfo()) &&
        lib.EFileGetLastError)
        mPushRunTimeError(mMapConversionError(lib.EFileGetLastError(mIOHandle())));
    _PREVIEWINFO& state = mPreviewInfo();
    state.bMerge = false;
    state.bPreviewOnly = false;
    mOpenChosenType() = FILE_KPJ;
    std::string path = CmString(10097).str();
    if (mShowOpenFileDialog(CmString(10094).str(), CmString(10132).str(), path, true, false)) {
        // A name without a period in its file part gets a final one, so that no extension is added.
        const std::size_t slash = path.find_last_of('/');
        if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
            path += ".";
        mQueueRetrieveProject(path);
    }
    endCommand();
    return false;
}

bool mSaveProjectCommand(bool direct) {
    if (layoutRefused())
        return false;
    CmWorkSpace& space = mGetWorkSpace();
    if (space.mGetFileName().empty())
        return mSaveProjectAsCommand(direct) == 0;
    const std::string path = project(space);
    if (direct)
        return mSaveProject(path, false) == 0;
    return mQueueSaveProject(path, true);
}

int mSaveProjectAsCommand(bool direct) {
    if (mIsLayoutMode() != 0) {
        mMessageBox(CmString(10119).c_str(), "KESTRIX", host::MB_OK);
        return 1;
    }
    CmWorkSpace& space = mGetWorkSpace();
    std::string path = space.mGetFileName().empty() ? CmString(10097).str() : project(space);
    mClearRunTimeErrors();
    mBindConversionLibrary();
    if (mPreviewInfo().pCInfo == nullptr && !mInitPreviewInfo()) {
        mPushRunTimeError(8);
        endCommand();
        return 1;
    }
    const ConversionLibrary& lib = mIOLibrary();
    if (lib.EFileGetSaveOptionSettings &&
        !lib.EFileGetSaveOptionSettings(mIOHandle(), nullptr, &mSaveOptions(), &mPreviewInfo())) {
        if (lib.EFileGetLastError)
            mPushRunTimeError(mMapConversionError(lib.EFileGetLastError(mIOHandle())));
        endCommand();
        return 1;
    }
    int index = 1;
    mSaveChosenType() = FILE_KPJ;
    int result = 1;
    if (mShowSaveFileDialog(CmString(10095).str(), CmString(10096).str(), path, index)) {
        if (direct)
            result = mSaveProject(path, false);
        else
            result = mQueueSaveProject(path, true) ? 0 : 1;
    }
    endCommand();
    return result;
}

int mSaveThroughEngine(const std::string& path, FILETYPES type) {
    std::string name = path;
    mAddDefaultExtension(name, type == FILE_KSP ? "KSP" : "KSW");
    const INT4 format = type == FILE_KSP ? 7 : type == FILE_KSW10 ? 8 : 9;
    mEngineSaveFile(name.c_str(), static_cast<INT4>(name.size()), format);
    if (CmWorksheet* current = mGetCurrentWorksheet())
        current->mClearChanged();
    return 0;
}

void mResetFindState() {
    CmWorkBook& book = mGetWorkBook();
    book.mGetFindSettings() = CmFindReplaceSettings{};
    book.mGetReplaceSettings() = CmFindReplaceSettings{};
    mCloseFindDialog();
}

bool mAskSaveProjectBeforeClosing(bool noteWhenUnanswered) {
    // Asked outside a command (File > Exit), a save that fails is told at once in a box: the
    // program stays open, and the user sees why.
    const CmAtOnceReports reports;
    // A session that cannot answer questions closes without one. With `noteWhenUnanswered` the
    // question is put wherever a person answers the questions about unsaved work (the windows,
    // a terminal), even while an exec file runs; where nobody does (a script), closing goes on
    // unsaved and the session notes the question it did not ask.
    const bool answered = noteWhenUnanswered ? mAreWorkQuestionsAnswered() || mInputHoldsReplies()
                                             : mInputAtInteractiveTerminal();
    if (!answered && !noteWhenUnanswered)
        return true;
    if (!answered && !mGetWorkBook().mIsAnyChanged())
        return true;
    if (mIsLayoutMode() != 0) {
        mMessageBox(CmString(10119).c_str(), "KESTRIX", host::MB_OK);
        return false;
    }
    CmWorkSpace& space = mGetWorkSpace();
    if (mGetWorkBook().mIsAnyChanged())
        space.mSetSavedState(false);
    if (space.mIsSaved())
        return true;
    const std::string question = space.mGetFileName().empty()
                                     ? CmString(10152).str()
                                     : zul::formatPrintf(CmString(10098).str(), {space.mGetFileName()});
    if (!answered) {
        mNoteUnaskedQuestion(question, "No", true);
        return true;
    }
    const int answer =
        mMessageBox(question.c_str(), "KESTRIX", host::MB_YESNOCANCEL | host::MB_ICONEXCLAMATION);
    if (answer == host::IDNO)
        return true;
    if (answer != host::IDYES)
        return false;
    if (space.mGetFileName().empty()) {
        if (mSaveProjectAsCommand(true) != 0)
            return false;
    } else {
        std::string folder = space.mGetDirectory().empty() ? host::currentFolder() : space.mGetDirectory();
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        space.mRecallDiskPath();
        if (mSaveProject(folder + space.mGetFileName(), false) != 0)
            return false;
        mResetFindState();
    }
    space.mSetSavedState(true);
    return true;
}
