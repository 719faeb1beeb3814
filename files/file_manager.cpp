#include "files/file_manager.h"

#include "graphdoc/host_calls.h"
#include "graphdoc/library_frame.h"
#include "host/sys/disk_names.h"

#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_write.h"
#include "files/dialogs/file_dialogs.h"
#include "files/projman/projman_root.h"
#include "files/projman/related_docs.h"
#include "files/projman/report_doc.h"

#include "base/istream.h"
#include "base/printf_format.h"
#include "base/resource_text.h"
#include "dde/dde_links.h"
#include "files/worksheet_file/flat_form.h"
#include "files/worksheet_file/memory_stream.h"
#include "files/worksheet_file/portable_form.h"
#include "files/worksheet_file/worksheet_storage.h"
#include "files/workspace/workspace.h"
#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "host/storage/storage.h"
#include "host/sys/file_access.h"
#include "host/sys/file_claims.h"
#include "host/sys/paths.h"
#include "host/sys/process.h"
#include "host/sys/safe_file.h"
#include "host/sys/temp_files.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/recent_files.h"
#include "services/reported_errors.h"
#include "worksheet/variable.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_windows.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kCreateMode = host::STGM_CREATE | host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kManagerReadMode = host::STGM_READ | host::STGM_SHARE_EXCLUSIVE;
constexpr const char* kCaption = "KESTRIX";

std::map<OwnerId, INT2> s_savedFormats;
bool s_emergencyGuard = true;

std::string managerText(UINT4 id) {
    std::string t;
    host::loadString(id, t);
    return t;
}

std::string format(UINT4 id, const std::string& arg) {
    return zul::formatPrintf(managerText(id), {arg});
}

// Prints a text in the session, one line per "\n".
void printLines(const std::string& t) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = t.find('\n', start);
        mLinePutText(
            std::string_view(t).substr(start, end == std::string::npos ? std::string::npos : end - start));
        mLineEnd();
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

// The same for an error's text, which carries its own "* ERROR * " marks: error lines, which
// count toward the session's errors and reach the terminal whatever the output settings.
void printErrorLines(const std::string& t) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = t.find('\n', start);
        mLinePutText(
            std::string_view(t).substr(start, end == std::string::npos ? std::string::npos : end - start));
        mLineEndAsError();
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

void managerErrorLine(const std::string& t) {
    mPutErrorLine(static_cast<INT4>(t.size()), t);
}

int box(const std::string& t, unsigned type) {
    return host::showMessageBox(host::mainWindow(), t, kCaption, type);
}

std::string managerFileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderPart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
        return path.substr(0, slash + 1);
    return host::currentFolder();
}

bool exists(const std::string& path);

// The file a name to read names: itself when it is there, else the one there in another case
// ("x" finds "x.ksw", as other programs name it, when there is no "x.KSW").
std::string fileToRead(std::string path) {
    if (path.empty() || exists(path))
        return path;
    std::string other = host::existingInOtherCase(path);
    return other.empty() ? path : other;
}

bool exists(const std::string& path) {
    return host::fileExists(path);
}

// Something that is not a regular file (a device, a pipe, a folder) stands under the name: a
// save must not put its file in that place. Says so with an error line.
bool refusedAsNotAFile(const std::string& path) {
    std::error_code ec;
    if (!exists(path) || fs::is_regular_file(host::diskPath(path), ec))
        return false;
    managerErrorLine(mStringText(MSG_FILE_OR_DEVICE_CANNOT_BE_WRITTEN_TO));
    return true;
}

// Refuses an empty name and names holding "?" or "*", with error lines in the session.
bool checkFileName(const std::string& name) {
    if (name.empty()) {
        managerErrorLine(managerText(1425));
        return false;
    }
    // Checked as the name reaches the system: a '?' that stands for a character the user gave
    // (Łódź.KSW typed, shown as ?ód?.KSW) is not one typed.
    if (host::diskPathHasAnyOf(name, "?*")) {
        managerErrorLine(managerText(13098));
        managerErrorLine(managerText(13099));
        return false;
    }
    return true;
}

// The file name of an engine entry with the kind's extension; "" when it is refused.
std::string buildEngineFileName(const char* name, INT4 length, const char* extension, bool project) {
    const std::string fallback = std::string("KESTRIX.") + extension;
    std::string path;
    if (length <= 0 || name == nullptr) {
        path = project && !mGetWorkSpace().mGetFileName().empty() ? mGetWorkSpace().mGetFileName() : fallback;
    } else {
        path.assign(name, static_cast<std::size_t>(length));
        const std::size_t nul = path.find('\0');
        if (nul != std::string::npos)
            path.resize(nul);
        while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back())))
            path.pop_back();
        if (path.empty())
            path = fallback;
        // A name that ends in a folder ("/", "data/", "..") names no file: an extension added to
        // it would make a hidden file of the folder's (SAVE '/' would write "/.KSW").
        const std::string last =
            path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (last.empty() || last == "." || last == "..") {
            managerErrorLine(managerText(10083));
            return std::string();
        }
    }
    mAddDefaultExtension(path, extension);
    path = host::withoutExtensionMark(path);
    return checkFileName(path) ? path : std::string();
}

void reportSaveError(INT4 code) {
    UINT4 id = 10093;
    switch (code) {
    case host::STG_E_FILENOTFOUND:
        id = 10081;
        break;
    case host::STG_E_TOOMANYOPENFILES:
        id = 10092;
        break;
    case host::STG_E_ACCESSDENIED:
        id = 10089;
        break;
    case host::STG_E_INSUFFICIENTMEMORY:
        id = 10090;
        break;
    case host::STG_E_INVALIDNAME:
        id = 10091;
        break;
    case host::STG_E_MEDIUMFULL:
        // A full device or a full quota; a file past the process's size limit is told as such.
        id = host::fileSizeLimitReached(true) ? MSG_SAVE_PAST_FILE_SIZE_LIMIT : MSG_STREAM_MEDIUM_FULL;
        break;
    case host::STG_E_DOCFILETOOLARGE:
        // More than a compound file holds: nothing was written.
        mCountReportedError();
        printErrorLines(zul::formatPrintf(managerText(MSG_PROJECT_TOO_LARGE_FOR_FILE),
                                          {mDigitsWithCommas(host::kMaxLargeCompoundStreams),
                                           mDigitsWithCommas(host::kMaxLargeCompoundStreams)}));
        return;
    default:
        break;
    }
    // Not every text of the table says "* ERROR *" (a missing file's does not): the save failed.
    mCountReportedError();
    printErrorLines(managerText(id));
}

void reportOpenError(INT4 code) {
    UINT4 id = 10085;
    switch (code) {
    case host::STG_E_FILENOTFOUND:
        id = 10081;
        break;
    case host::STG_E_TOOMANYOPENFILES:
        id = 10084;
        break;
    case host::STG_E_ACCESSDENIED:
        id = 10080;
        break;
    case host::STG_E_INSUFFICIENTMEMORY:
        id = 10082;
        break;
    case host::STG_E_INVALIDNAME:
        id = 10083;
        break;
    default:
        break;
    }
    managerErrorLine(managerText(id));
}

// The box of a compound file that could not be created.
void reportCreateFailure(host::HRESULT hr) {
    UINT4 id = 10142;
    switch (hr) {
    case host::STG_E_TOOMANYOPENFILES:
        id = 10092;
        break;
    case host::STG_E_INSUFFICIENTMEMORY:
        id = 10090;
        break;
    case host::STG_E_FILEALREADYEXISTS:
        id = 10087;
        break;
    case host::STG_E_INVALIDNAME:
        id = 10091;
        break;
    default:
        break;
    }
    box(managerText(id), host::MB_OK | host::MB_ICONINFORMATION);
}

// Puts the written file in place of the target in one step: the rename replaces the old file
// atomically, so the target holds either the old or the new contents at every moment. The new
// file keeps the old one's permissions and group, and a symbolic link under the name stays: the
// file it leads to is replaced. The written file's contents are on disk already (each writer
// syncs it once); the folder's sync makes the rename last.
bool putInPlace(const std::string& written, const std::string& target) {
    if (written != target && host::putSavedFileInPlace(written, target) != 0)
        return false;
    return host::syncFolder(target) == 0;
}

// The file a save writes (see mMakeSafeSaveName), held for the whole save. Leftovers of saves
// killed part-way in the target's folder are removed first; the claim on a temporary name ends
// with the object, after the new file was put in place or removed.
class SaveName {
public:
    SaveName(const SaveName&) = delete;
    SaveName& operator=(const SaveName&) = delete;
    explicit SaveName(const std::string& target) : m_target(target), m_written(target) {
        // A file-size limit met by an earlier write is not this save's.
        host::fileSizeLimitReached(true);
        mRemoveStaleSaveFiles(folderPart(target), managerFileNamePart(target));
        m_usable = mMakeSafeSaveName(m_written, m_replaced);
    }
    ~SaveName() {
        if (m_written != m_target)
            host::releaseClaim(m_written, true);
    }
    bool mUsable() const { return m_usable; }
    bool mReplaced() const { return m_replaced; }
    const std::string& mWritten() const { return m_written; }

private:
    std::string m_target, m_written;
    bool m_replaced = false;
    bool m_usable = false;
};

INT4 compressLevel() {
    const std::string value = host::readProfileString("Project", "CompressLevel", "4", "KSX13.INI", 32);
    const long level = std::strtol(value.c_str(), nullptr, 10);
    return level == 4 ? 4 : 0;
}

// Asks before replacing an existing file; true to go on. No is the default: where nobody can
// answer, the file is kept.
bool confirmReplace(const std::string& path, UINT4 captionId) {
    const std::string question = format(10063, path);
    return host::showMessageBox(host::mainWindow(), question, managerText(captionId),
                                host::MB_YESNO | host::MB_ICONEXCLAMATION | host::MB_DEFBUTTON2) ==
           host::IDYES;
}

// Whether a SAVE command may write over an existing file: a person typing the commands (at a
// terminal, in the session window) is asked; a command of a script, an exec file or a macro
// replaces the file, and the save says so ("Existing file replaced."), as the command of a
// scheduled job that runs twice must.
bool commandMayReplace(const std::string& path, UINT4 captionId) {
    return !mInputAtInteractiveTerminal() || confirmReplace(path, captionId);
}

// The common start of the engine's worksheet saves; "" when nothing is to be saved.
std::string worksheetSavePreamble(const char* name, INT4 length, INT4 mode, const char* extension) {
    std::string path = buildEngineFileName(name, length, extension, false);
    if (path.empty())
        return {};
    if (length <= 0 && mode == REPLACE_ASK)
        mode = REPLACE_ALWAYS;
    if (path.find('/') == std::string::npos) {
        std::string cwd = host::currentFolder();
        if (cwd.empty() || cwd.back() != '/')
            cwd += '/';
        path = cwd + path;
    }
    const std::string title = managerFileNamePart(path);
    const OwnerId same = mFindWorksheetByTitle(title.c_str());
    if (same != 0 && !mIsCurrentWorksheet(same)) {
        box(format(10127, title), host::MB_OK | host::MB_ICONEXCLAMATION);
        return {};
    }
    if (refusedAsNotAFile(path))
        return {};
    if (exists(path)) {
        if (mode == REPLACE_NEVER) {
            printErrorLines(managerText(10087));
            return {};
        }
        if (mode != REPLACE_ALWAYS && !commandMayReplace(path, 10064))
            return {};
    }
    return path;
}

// The saved time kept in a worksheet file's header, 0 when unknown.
std::time_t savedTimeOf(const std::string& path, INT2 savedFormat) {
    std::ifstream in(host::diskPath(path), std::ios::binary);
    std::time_t saved = 0;
    if (!in)
        return 0;
    if (savedFormat == SAVED_PORTABLE) {
        if (CmPortableHeader::mRead(in, saved) != PORTABLE_OK)
            return 0;
    } else if (savedFormat == SAVED_FLAT_DOUBLE || savedFormat == SAVED_FLAT_SINGLE) {
        bool doublePrecision = false, textNames = false;
        if (CmFlatWorksheetHeader::mRead(in, doublePrecision, textNames, saved) != FLAT_OK)
            return 0;
    }
    return saved > 0 ? saved : 0;
}

// After a worksheet was read: its title, file name, saved format, flags and the session lines.
void finishWorksheetRetrieve(CmWorksheet& worksheet, const std::string& path, INT4 code, INT2 savedFormat,
                             std::time_t savedTime) {
    if (code != 0) {
        reportOpenError(code);
        return;
    }
    const std::string title = managerFileNamePart(path);
    worksheet.mSetTitle(title.c_str(), true);
    worksheet.mSetFileName(path.c_str());
    mSetFrameCaption(worksheet.mGetOwner(), title);
    s_savedFormats[worksheet.mGetOwner()] = savedFormat;
    worksheet.mClearChanged();
    worksheet.mSetSavedToFile(true);
    mGetWorkSpace().mSetSavedState(false);
    printLines(format(10078, path));
    std::string line;
    mFormatFileTimeLine(static_cast<uint32_t>(savedTime), line, 10079);
    if (!line.empty())
        printLines(line);
}

// The whole of a worksheet (variables, descriptions, window settings, design) in memory, taken
// before a retrieve reads into it, so that a retrieve that fails puts it back as it was.
class WorksheetSnapshot {
public:
    WorksheetSnapshot(const WorksheetSnapshot&) = delete;
    WorksheetSnapshot& operator=(const WorksheetSnapshot&) = delete;
    explicit WorksheetSnapshot(CmWorksheet& worksheet)
        : m_owner(worksheet.mGetOwner()), m_title(worksheet.mGetTitle().str()),
          m_fileName(worksheet.mGetFileName().str()), m_changed(worksheet.mIsChanged()),
          m_savedToFile(worksheet.mIsSavedToFile()), m_untouched(worksheet.mIsUntouched()) {
        if (!worksheet.mMoveOutOfStoreForWriting())
            return;
        auto* raw = new CmMemoryStream;
        CmIStream out(raw);
        try {
            m_taken = mWriteWorksheetStream(worksheet, &out, 0, WORKSHEET_FILE_13) == 0;
        } catch (const CmIStreamException&) {
            m_taken = false;
        }
        if (m_taken)
            m_bytes = raw->bytes();
    }
    bool mTaken() const { return m_taken; }

    // Empties the worksheet of what the failed retrieve read and reads the copy back, with the
    // title, file name and flags it had.
    void mRestore() const {
        CmWorksheet* worksheet = mFindWorksheet(m_owner);
        if (worksheet == nullptr || !m_taken)
            return;
        worksheet->mDeleteAllVariables();
        CmIStream in(new CmMemoryStream(m_bytes));
        try {
            mReadWorksheetStream(*worksheet, &in);
        } catch (const CmIStreamException&) {
        }
        worksheet->mSetTitle(m_title.c_str(), false);
        worksheet->mSetFileName(m_fileName.c_str());
        worksheet->mClearChanged();
        if (m_changed)
            worksheet->mSetChanged(true);
        worksheet->mSetSavedToFile(m_savedToFile);
        worksheet->mSetUntouched(m_untouched);
    }

private:
    OwnerId m_owner;
    std::string m_title, m_fileName, m_bytes;
    bool m_changed, m_savedToFile, m_untouched;
    bool m_taken = false;
};

// The notice that the file's content is copied into the project, before a worksheet is read
// into it from a file ("ADDDATATOFILE", unless switched off with its check box); false when the
// person cancels. It is the windows' notice, shown only to a person who typed the command there;
// the console and a script are never stopped by it.
bool addDataNoticeAccepted() {
    if (!host::hasDialogResponder() || !mAreWorkQuestionsAnswered() || !mInputAtInteractiveTerminal() ||
        !mNoticeWanted("ADDDATATOFILE"))
        return true;
    if (mShowNoticeDialog("ADDDATATOFILE") == host::IDOK)
        return true;
    printLines(managerText(10120));
    return false;
}

// Decides which worksheet a retrieve fills; false when the retrieve must stop. A worksheet of
// the same title that is reopened is kept in `kept` before it is emptied.
bool prepareRetrieveTarget(const std::string& path, bool& reopen, std::unique_ptr<WorksheetSnapshot>& kept) {
    const std::string title = managerFileNamePart(path);
    const OwnerId same = mFindWorksheetByTitle(title.c_str());
    if (same == 0)
        return addDataNoticeAccepted();
    if (!reopen) {
        const CmWorksheet* open = mFindWorksheet(same);
        if (!mAreWorkQuestionsAnswered() && open != nullptr && !open->mIsChanged()) {
            // Nobody to ask (a script that saved, started anew and reads its file back), and
            // reopening loses nothing: the worksheet is as it was read or saved.
            reopen = true;
        } else if (mInputAtInteractiveTerminal()) {
            // No is the default: where nobody can answer, unsaved changes are kept.
            reopen = box(format(10086, title),
                         host::MB_YESNO | host::MB_ICONEXCLAMATION | host::MB_DEFBUTTON2) == host::IDYES;
        }
        if (!reopen) {
            printErrorLines(managerText(10150));
            printLines(managerText(10120));
            mQueueMessage(0, ERROR_MSG);
            return false;
        }
    }
    mSetCurrentWorksheet(same);
    if (CmWorksheet* w = mFindWorksheet(same)) {
        kept = std::make_unique<WorksheetSnapshot>(*w);
        if (!kept->mTaken()) {
            reportOpenError(host::STG_E_INSUFFICIENTMEMORY);
            return false;
        }
        w->mDeleteAllVariables();
        w->mClearChanged();
    }
    return true;
}

// The worksheet a retrieve reads into: the reopened one, the untouched current one or a new one.
CmWorksheet* retrieveTarget(bool reopened) {
    if (reopened || mShouldOpenNewWorksheet() == 0)
        return mGetCurrentWorksheet();
    const OwnerId owner = mCreateDeditWindow();
    if (owner == 0)
        return nullptr;
    mSetCurrentWorksheet(owner);
    // The new worksheet's window comes to the top as the active window, as every new one does.
    mBringNewWorksheetWindowToTop(owner);
    return mFindWorksheet(owner);
}

enum class Form { Compound, Flat, Portable };

// A file opened or saved goes to the top of the recent-file list; gives back `result`.
INT4 noteRecentFile(const std::string& path, INT4 result) {
    if (result == 0 && !path.empty()) {
        const std::string absolute = host::absolutePath(path);
        const std::string full = fs::path(absolute).lexically_normal().string();
        const std::string& name = absolute.empty() ? path : full;
        mAddRecentFile(name.c_str(), static_cast<INT4>(name.size()));
    }
    return result;
}

INT4 retrieveWorksheet(Form form, const char* name, INT4 length, INT4 mode) {
    const std::string path =
        fileToRead(buildEngineFileName(name, length, form == Form::Portable ? "KSP" : "KSW", false));
    if (path.empty())
        return 1;
    bool reopen = mode == REPLACE_ALWAYS;
    if (!exists(path)) {
        managerErrorLine(managerText(10081));
        return 1;
    }
    if ((form == Form::Flat && !CmFlatWorksheetHeader::mCheckFile(path)) ||
        (form == Form::Portable && !CmPortableHeader::mCheckFile(path))) {
        // An error, not a note: nothing was retrieved, and a script goes on with the old data.
        mQueueMessageArgsUnique(g_MessageCollector, MSG_UNSUPPORTED_WORKSHEET_FORMAT, MSG_TO_SESSION,
                                ERROR_MSG, {});
        return 1;
    }
    const bool reopenAsked = reopen;
    std::unique_ptr<WorksheetSnapshot> kept;
    if (!prepareRetrieveTarget(path, reopen, kept))
        return 1;
    host::Storage* storage = nullptr;
    if (form == Form::Compound && host::openStorageFile(path, kManagerReadMode, &storage) != host::S_OK) {
        if (kept)
            kept->mRestore();
        reportOpenError(1);
        return 1;
    }
    CmWorksheet* previous = mGetCurrentWorksheet();
    // An untouched empty worksheet that takes the file is kept too: a failure leaves it as it was.
    if (!kept && previous != nullptr && !reopen && mShouldOpenNewWorksheet() == 0)
        kept = std::make_unique<WorksheetSnapshot>(*previous);
    const std::string previousTitle = previous != nullptr ? previous->mGetTitle().str() : std::string();
    CmWorksheet* target = retrieveTarget(reopen);
    if (target == nullptr) {
        if (storage != nullptr)
            storage->release();
        if (kept)
            kept->mRestore();
        return 1;
    }
    INT4 code = 0;
    INT2 savedFormat = SAVED_COMPOUND;
    if (form == Form::Compound) {
        try {
            code = mReadWorksheetStorage(*target, storage);
        } catch (CmIStreamException& e) {
            e.mHandleException();
            code = 1;
        }
        storage->release();
    } else {
        std::ifstream in(host::diskPath(path), std::ios::binary);
        if (!in) {
            code = 1;
        } else if (form == Form::Flat) {
            code = target->mReadFlat(in);
        } else {
            code = mReadPortableForm(*target, in);
            savedFormat = SAVED_PORTABLE;
        }
    }
    const std::time_t saved =
        form == Form::Compound
            ? target->mGetFileTime()
            : savedTimeOf(path, form == Form::Flat ? static_cast<INT2>(SAVED_FLAT_DOUBLE) : savedFormat);
    if (code != 0) {
        // A retrieve that fails opens nothing: a new worksheet goes away again, a reused or
        // reopened one gets back what it held, and the former current worksheet stays.
        if (target != previous) {
            mCloseWorksheetWindowNoPrompt(*target);
            if (previous != nullptr)
                mSetCurrentWorksheet(previous->mGetOwner());
        } else if (kept) {
            kept->mRestore();
        } else {
            target->mDeleteAllVariables();
            target->mSetTitle(previousTitle.c_str(), false);
            target->mClearChanged();
        }
        reportOpenError(code);
        return 1;
    }
    finishWorksheetRetrieve(*target, path, code, savedFormat, saved);
    // The links saved with the worksheet are opened again.
    if (code == 0)
        mDDEReopenReadLinks();
    if (code == 0 && reopen && !reopenAsked)
        printLines(managerText(10153));
    return code == 0 ? noteRecentFile(path, 0) : 1;
}

} // namespace

void mReportOpenError(INT4 code) {
    reportOpenError(code);
}

bool mAddDefaultExtension(std::string& path, const char* extension) {
    // A name ending in a period asks for no extension; the period stays until the file is opened.
    if (host::hasNoExtensionMark(path))
        return false;
    const std::string suffix = std::string(".") + extension;
    if (path.size() >= suffix.size() &&
        strcasecmp(path.c_str() + path.size() - suffix.size(), suffix.c_str()) == 0)
        return false;
    path += suffix;
    return true;
}

bool mMakeSafeSaveName(std::string& path, bool& replaced) {
    replaced = false;
    if (exists(path)) {
        replaced = true;
        if (host::writeAccessError(path) != 0) {
            box(format(10141, path), host::MB_OK | host::MB_ICONEXCLAMATION);
            return false;
        }
    } else {
        const std::string folder = folderPart(path);
        const int folderError = host::writeAccessError(folder);
        if (folderError == EACCES) {
            box(managerText(10142), host::MB_OK | host::MB_ICONINFORMATION);
            return false;
        }
        if (folderError == ENOENT || folderError == ENOTDIR) {
            // Told as what it is, not as a refused access.
            printErrorLines(format(MSG_SAVE_FOLDER_MISSING, folder));
            return false;
        }
    }
    // A new file, too, is written under a temporary name and renamed once complete: a save
    // killed part-way never leaves a damaged file under the name asked for.
    // Each name is claimed by creating it exclusively, and stays locked until the save ends, so
    // two sessions saving in one folder never write the same file and a clean-up of leftovers
    // leaves it alone. A name that cannot be created for another reason is written unclaimed,
    // and the save reports the failure as before.
    const fs::path target(path);
    std::string candidate;
    for (int n = 0;; ++n) {
        fs::path p = target;
        p.replace_filename("TMP" + std::to_string(n) + target.extension().string());
        candidate = p.string();
        if (exists(candidate))
            continue;
        const int error = host::claimNewFile(candidate);
        if (error != EEXIST && error != EAGAIN)
            break;
    }
    path = candidate;
    return true;
}

void mRemoveStaleSaveFiles(const std::string& folder, const std::string& target) {
    std::vector<std::string> targets;
    if (!target.empty())
        targets.push_back(target);
    // Without a target (at start-up) the replace files of any name beside a file this program
    // claimed are leftovers too; one beside another file ("notes.txt.ksxnew-aaaaaa") may be the
    // user's, and the next save of its target removes it when it is a leftover.
    host::removeSaveLeftovers(folder, {"KSW", "KPJ", "KSP"}, targets, target.empty());
}

void mRemoveStaleTemporaryCopies() {
    host::removeTemporaryLeftovers({kRetrieveCopyPrefix, kDialogMemoryPrefix, kDialogSettingsPrefix,
                                    kPreviewStorePrefix, kReportTempPrefix});
}

bool mReplaceWithSavedFile(const std::string& target, const std::string& written, INT4 code, INT2 savedFormat,
                           bool replaced) {
    if (code != 0) {
        reportSaveError(code);
        std::remove(host::diskPath(written).c_str());
        return false;
    }
    if (!putInPlace(written, target)) {
        printErrorLines(format(10144, target));
        if (written != target)
            std::remove(host::diskPath(written).c_str());
        return false;
    }
    if (CmWorksheet* w = mGetCurrentWorksheet()) {
        w->mClearChanged();
        w->mSetSavedToFile(true);
        s_savedFormats[w->mGetOwner()] = savedFormat;
        const std::string title = managerFileNamePart(target);
        w->mSetTitle(title.c_str(), true);
        w->mSetFileName(target.c_str());
        mRenameWorksheet(target, title, 0, 0);
        mSetFrameCaption(w->mGetOwner(), title);
    }
    std::string line = format(10088, target);
    if (replaced)
        line += managerText(10143);
    printLines(line);
    return true;
}

namespace {
int saveProjectAs(const std::string& path, bool worksheetsOnly);
int saveWorksheetFileAs(const std::string& path, INT4 form);
} // namespace

int mSaveProject(std::string path, bool worksheetsOnly) {
    if (path.empty())
        return 1;
    mAddDefaultExtension(path, "KPJ");
    return saveProjectAs(host::withoutExtensionMark(path), worksheetsOnly);
}

namespace {

// Saves the project under `path` as the file is to be named (its extension settled).
int saveProjectAs(const std::string& path, bool worksheetsOnly) {
    const INT4 level = compressLevel();
    const SaveName name(path);
    if (!name.mUsable())
        return 1;
    const std::string& written = name.mWritten();
    const bool replaced = name.mReplaced();
    host::Storage* storage = nullptr;
    const host::HRESULT hr = host::createStorageFile(written, kCreateMode, &storage);
    if (hr != host::S_OK) {
        reportCreateFailure(hr);
        return hr;
    }
    CmWorkSpace& ws = mGetWorkSpace();
    int result = ws.mWrite(storage, level, worksheetsOnly);
    if (result == 0)
        result = storage->commit();
    storage->release();
    if (result != 0) {
        ws.mFlushErrors();
        reportSaveError(result);
        std::remove(host::diskPath(written).c_str());
        return result;
    }
    if (!putInPlace(written, path)) {
        ws.mFlushErrors();
        printErrorLines(format(10144, path));
        if (written != path)
            std::remove(host::diskPath(written).c_str());
        return 1;
    }
    std::string line = format(10088, path);
    if (replaced)
        line += managerText(10143);
    ws.mSetDirectory(folderPart(path).c_str());
    ws.mSetFileName(managerFileNamePart(path).c_str());
    ws.mKeepDiskPath();
    ws.mFlushErrors();
    ws.mSetSavedState(true);
    printLines(line);
    return 0;
}

} // namespace

namespace {

// A copy of the open project in the program's temporary folder, taken before a retrieve closes
// it, so that a retrieve that fails can put the session back as it was. Every part is copied,
// whatever the save settings say; the copy is removed when the retrieve ends.
class ProjectSnapshot {
public:
    ProjectSnapshot(const ProjectSnapshot&) = delete;
    ProjectSnapshot& operator=(const ProjectSnapshot&) = delete;
    ProjectSnapshot() {
        CmWorkSpace& ws = mGetWorkSpace();
        m_fileName = ws.mGetFileName();
        m_directory = ws.mGetDirectory();
        m_chosenItem = ws.mGetChosenItem();
        m_saved = ws.mIsSaved();
        m_path = host::createTemporaryFile(kRetrieveCopyPrefix);
        if (m_path.empty())
            return;
        host::Storage* storage = nullptr;
        if (host::createStorageFile(m_path, kCreateMode, &storage) != host::S_OK)
            return;
        CmWorkSpaceSwitches& sw = ws.mGetSwitches();
        sw.saveSession = sw.saveGraphs = sw.saveDialogs = sw.saveProjMan = sw.saveUndo = true;
        int result = ws.mWrite(storage, 0, false); // reads the save settings again
        if (result == 0)
            result = storage->commit();
        storage->release();
        m_taken = result == 0;
    }
    ~ProjectSnapshot() {
        if (!m_path.empty())
            host::removeTemporaryFile(m_path);
    }
    bool mTaken() const { return m_taken; }

    // Closes what the failed retrieve opened and reads the copy back, with the project's name,
    // folder and saved state as they were.
    void mRestore() {
        if (!m_taken)
            return;
        mCloseCurrentProject();
        CmWorkSpace& ws = mGetWorkSpace();
        host::Storage* storage = nullptr;
        if (host::openStorageFile(m_path, kManagerReadMode, &storage) == host::S_OK) {
            CmWorkSpaceSwitches& sw = ws.mGetSwitches();
            sw.openSession = sw.openWorksheets = sw.openGraphs = sw.openProjMan = sw.openDialogs =
                sw.openVariables = sw.openDescription = true;
            ws.mRead(storage);
            storage->release();
            ws.mReadOpenSettings();
        }
        ws.mSetDirectory(m_directory.c_str());
        ws.mSetFileName(m_fileName.c_str());
        ws.mSetChosenItem(m_chosenItem.c_str());
        ws.mSetSavedState(m_saved);
    }

private:
    std::string m_path, m_fileName, m_directory, m_chosenItem;
    bool m_saved = true;
    bool m_taken = false;
};

} // namespace

int mOpenProject(const std::string& path, bool closeCurrent) {
    if (path.empty())
        return 1;
    std::unique_ptr<ProjectSnapshot> before;
    if (closeCurrent) {
        // Without a copy to go back to, a failed read would lose the open project: nothing is
        // closed and the retrieve stops.
        before = std::make_unique<ProjectSnapshot>();
        if (!before->mTaken()) {
            reportOpenError(host::STG_E_WRITEFAULT);
            return host::STG_E_WRITEFAULT;
        }
        mCloseCurrentProject();
    }
    CmWorkSpace& ws = mGetWorkSpace();
    host::Storage* storage = nullptr;
    const host::HRESULT hr = host::openStorageFile(path, kManagerReadMode, &storage);
    if (hr != host::S_OK) {
        if (before)
            before->mRestore();
        ws.mFlushErrors();
        return hr;
    }
    const int result = ws.mRead(storage);
    storage->release();
    if (result != 0) {
        // The session is put back first; the messages of the failed read follow it.
        const bool readErrors = ws.mHasErrors();
        if (before)
            before->mRestore();
        reportOpenError(result);
        if (readErrors)
            mFlushMessagesKeepState();
        ws.mFlushErrors();
        return result;
    } else {
        ws.mSetDirectory(folderPart(path).c_str());
        ws.mSetFileName(managerFileNamePart(path).c_str());
        ws.mKeepDiskPath();
        printLines(format(10118, path));
        // The graphs came after the project manager's settings: a Graphs folder shown at once
        // lists them.
        ged::mProjManUpdateGraphInfo();
    }
    ws.mFlushErrors();
    ws.mSetSavedState(true);
    return result;
}

int mSaveWorksheetFile(std::string path, INT4 form) {
    mAddDefaultExtension(path, "KSW");
    return saveWorksheetFileAs(host::withoutExtensionMark(path), form);
}

namespace {

// Saves the current worksheet under `path` as the file is to be named (its extension settled).
int saveWorksheetFileAs(const std::string& path, INT4 form) {
    CmWorksheet* w = mGetCurrentWorksheet();
    if (w == nullptr)
        return 1;
    // The target is checked first (a read-only file or a folder that refuses access is told in
    // its box); then a worksheet the file cannot hold is refused before anything is written.
    const SaveName name(path);
    if (!name.mUsable())
        return 1;
    const WorksheetFilePlan plan =
        mPlanWorksheetFile(*w, form == 12 ? WORKSHEET_FILE_12 : WORKSHEET_FILE_13, mWorksheetSaveLimits());
    if (plan.result != 0) {
        if (plan.result == kWorksheetTooLarge)
            mReportWorksheetTooLarge(plan);
        else
            reportSaveError(plan.result);
        return 1;
    }
    const std::string& written = name.mWritten();
    const bool replaced = name.mReplaced();
    // The file goes to the disk as the records are written, from the columns' own cells; the
    // measured size chooses the form of the compound file.
    INT4 code = 1;
    bool created = false;
    const host::HRESULT hr = host::writeStorageFileInOnePass(
        written,
        [w, form, &code](host::Storage* storage) -> host::HRESULT {
            try {
                if (form == 13)
                    code = mWriteWorksheetStorage(*w, storage, 0, WORKSHEET_FILE_13);
                else if (form == 12)
                    code = mWriteWorksheetStorage(*w, storage, 0, WORKSHEET_FILE_12);
            } catch (CmIStreamException& e) {
                e.mHandleException();
                code = 1;
            }
            return code != 0 ? host::STG_E_WRITEFAULT : host::S_OK;
        },
        &created, plan.bytes);
    if (!created) {
        reportCreateFailure(hr);
        return hr;
    }
    if (code == 0)
        code = hr;
    // A write failure is reported by the replace step and fails the save.
    return mReplaceWithSavedFile(path, written, code, form == 12 ? SAVED_COMPOUND_12 : SAVED_COMPOUND,
                                 replaced)
               ? 0
               : 1;
}

} // namespace

namespace {

template <class Writer> bool saveTextForm(std::string path, INT2 savedFormat, Writer writer) {
    CmWorksheet* w = mGetCurrentWorksheet();
    if (w == nullptr)
        return false;
    const SaveName name(path);
    if (!name.mUsable())
        return false;
    const std::string& written = name.mWritten();
    const bool replaced = name.mReplaced();
    INT4 code = 0;
    {
        std::ofstream out(host::diskPath(written), std::ios::binary | std::ios::trunc);
        // A file that cannot be made (a folder that does not exist or refuses writing) is told
        // in the same box as for the compound forms; the save fails.
        if (!out) {
            reportCreateFailure(host::STG_E_ACCESSDENIED);
            return false;
        }
        errno = 0;
        code = writer(*w, out);
        out.flush();
        // A failed write of the stream is the cause, whatever the writer made of it: a full
        // device (or quota, or the process's file-size limit) is told apart by the error number.
        if (!out)
            code = errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? host::STG_E_MEDIUMFULL
                                                                        : host::STG_E_WRITEFAULT;
    }
    if (code == 0 && host::syncContents(written) != 0)
        code = host::STG_E_WRITEFAULT;
    return mReplaceWithSavedFile(path, written, code, savedFormat, replaced);
}

} // namespace

bool mSavePortableWorksheet(std::string path) {
    // A column or matrix of more values than a record's header can count is refused before
    // anything is written: the file saved before stays as it was.
    if (const CmWorksheet* w = mGetCurrentWorksheet()) {
        int64_t values = 0;
        if (const CmVariable* variable = mFindPortableOverflow(*w, values)) {
            CmString name;
            variable->mFormatName(31, name, 0, 0);
            mWriteMessageArgs(g_MessageCollector, MSG_PORTABLE_TOO_MANY_VALUES, MSG_TO_SESSION, ERROR_MSG,
                              {name.str(), mDigitsWithCommas(static_cast<uint64_t>(values)),
                               mDigitsWithCommas(kPortableMostValues)});
            return false;
        }
    }
    const bool saved = saveTextForm(std::move(path), SAVED_PORTABLE, [](CmWorksheet& w, std::ostream& out) {
        return mWritePortableForm(w, out);
    });
    if (saved)
        mNoteDateTimesOfForm(true);
    return saved;
}

bool mSaveFlatWorksheet(std::string path, INT4 formFlag) {
    const bool saved =
        saveTextForm(std::move(path), formFlag == 1 ? SAVED_FLAT_DOUBLE : SAVED_FLAT_SINGLE,
                     [formFlag](CmWorksheet& w, std::ostream& out) { return w.mWriteFlat(out, formFlag); });
    if (saved && formFlag != 1)
        mNoteDateTimesOfForm(false);
    return saved;
}

INT4 mCheckProjectFile(const std::string& path) {
    if (g_pWorkSpace == nullptr)
        return 0;
    return host::isStorageFile(path) == host::S_OK && CmWorkSpace::mIsProjectFile(path) ? 6 : 0;
}

INT4 mDetectWorksheetForm(const std::string& path) {
    if (host::isStorageFile(path) == host::S_OK) {
        host::Storage* storage = nullptr;
        if (host::openStorageFile(path, kManagerReadMode, &storage) != host::S_OK)
            return 0;
        host::Stream* stream = nullptr;
        const bool hasStream = storage->openStream("Worksheet", kManagerReadMode, &stream) == host::S_OK;
        if (hasStream)
            stream->release();
        storage->release();
        return hasStream ? 1 : 0;
    }
    return CmFlatWorksheetHeader::mCheckFile(path) ? 3 : 0;
}

void mFormatFileTimeLine(uint32_t time, std::string& out, UINT4 id) {
    out.clear();
    if (time == 0)
        return;
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return;
    // The fixed English form: weekday, month, day and year (the time of day is left out).
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    out = zul::formatPrintf(managerText(id),
                            {kDays[local.tm_wday], kMonths[local.tm_mon], std::to_string(local.tm_mday),
                             std::to_string(local.tm_year + 1900)});
}

bool mSaveEmergencyProject() {
    if (!s_emergencyGuard) {
        box(managerText(MSG_LOW_MEMORY_NOT_SAVED), host::MB_OK | host::MB_ICONSTOP);
        std::_Exit(1);
    }
    s_emergencyGuard = false;
    std::string path = host::currentFolder();
    if (path.empty() || path.back() != '/')
        path += '/';
    path += "DODIVOR.KPJ";
    bool saved = false;
    if (!exists(path) || confirmReplace(path, 10154))
        saved = mSaveProject(path, false) == 0;
    s_emergencyGuard = true;
    return saved;
}

// ---- engine entries ----

INT4 mEngineRetrieveProject(const char* name, const INT4& length) {
    const std::string path = buildEngineFileName(name, length, "KPJ", true);
    if (path.empty())
        return 0;
    return noteRecentFile(path, mOpenProject(path, true));
}

INT4 mEngineSaveProject(const char* name, const INT4& length, const INT4& mode, const INT4& worksheetsOnly) {
    const std::string path = buildEngineFileName(name, length, "KPJ", true);
    if (path.empty() || refusedAsNotAFile(path))
        return 1;
    if (exists(path)) {
        if (mode == REPLACE_NEVER) {
            printErrorLines(managerText(10087));
            return 1;
        }
        if (mode != REPLACE_ALWAYS && !commandMayReplace(path, 10154))
            return 1;
    }
    return noteRecentFile(path, saveProjectAs(path, worksheetsOnly == 1) == 0 ? 0 : 1);
}

INT4 mEngineIsProject(const char* name, const INT4& length) {
    const std::string path = buildEngineFileName(name, length, "KPJ", true);
    // Missing: neither the project's name nor the name as typed (a worksheet file named with its
    // own extension is a file of another kind) is there.
    std::string typed =
        name != nullptr && length > 0 ? std::string(name, static_cast<std::size_t>(length)) : "";
    while (!typed.empty() && typed.back() == ' ')
        typed.pop_back();
    if (!path.empty() && !exists(path) && (typed.empty() || !exists(typed)))
        return 2;
    return !path.empty() && mCheckProjectFile(path) == 6 ? 1 : 0;
}

INT4 mOpenWorksheetFile(const char* name, const INT4& length, const INT4& mode) {
    return retrieveWorksheet(Form::Compound, name, length, mode);
}

INT4 mReadFlatWorksheet(const char* name, const INT4& length, const INT4& mode) {
    return retrieveWorksheet(Form::Flat, name, length, mode);
}

INT4 mOpenPortableWorksheet(const char* name, const INT4& length, const INT4& mode) {
    return retrieveWorksheet(Form::Portable, name, length, mode);
}

bool mRefuseNonRegularFile(const std::string& path) {
    // Only the file's status is asked for: opening a named pipe would wait for a writer.
    std::error_code ec;
    const fs::file_status status = fs::status(host::diskPath(path), ec);
    if (ec || status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular)
        return false;
    managerErrorLine(mFormatMessagePlaceholders(mStringText(MSG_NOT_A_FILE_FOLDER_DEVICE_OR_PIPE), {path}));
    return true;
}

bool mRefuseNonRegularFile(const char* name, INT4 length, const char* extension) {
    const std::string path = buildEngineFileName(name, length, extension, false);
    std::string typed =
        name != nullptr && length > 0 ? std::string(name, static_cast<std::size_t>(length)) : "";
    while (!typed.empty() && typed.back() == ' ')
        typed.pop_back();
    return (!path.empty() && mRefuseNonRegularFile(path)) ||
           (!typed.empty() && typed != path && mRefuseNonRegularFile(typed));
}

INT4 mEngineIsCompoundWorksheet(const char* name, const INT4& length) {
    const std::string path = fileToRead(buildEngineFileName(name, length, "KSW", false));
    return !path.empty() && mDetectWorksheetForm(path) == 1 ? 1 : 0;
}

INT4 mEngineSaveWorksheet(const char* name, const INT4& length, const INT4& mode, const INT4& form) {
    const std::string path = worksheetSavePreamble(name, length, mode, "KSW");
    if (path.empty())
        return 1;
    return noteRecentFile(path, saveWorksheetFileAs(path, form) == 0 ? 0 : 1);
}

INT4 mEngineSaveFlatWorksheet(const char* name, const INT4& length, const INT4& mode) {
    const std::string path = worksheetSavePreamble(name, length, mode, "KSW");
    return !path.empty() && mSaveFlatWorksheet(path, 1) ? 0 : 1;
}

INT4 mEngineSaveFlatWorksheetSingle(const char* name, const INT4& length, const INT4& mode) {
    const std::string path = worksheetSavePreamble(name, length, mode, "KSW");
    return !path.empty() && mSaveFlatWorksheet(path, 0) ? 0 : 1;
}

INT4 mEngineSavePortableWorksheet(const char* name, const INT4& length, const INT4& mode) {
    const std::string path = worksheetSavePreamble(name, length, mode, "KSP");
    return !path.empty() && mSavePortableWorksheet(path) ? 0 : 1;
}

void mCloseCurrentProject() {
    // The project's graphs go with it: a new or opened project starts with its own graphs only.
    ged::mRestartGraphics();
    // What was remembered for the project closing goes with it.
    mGetWorkBook().mStartNewNumber();
    std::vector<CmWorksheet*> open;
    mGetWorkBook().mForEach([&open](CmWorksheet& w) { open.push_back(&w); });
    for (CmWorksheet* w : open)
        mCloseWorksheetWindowNoPrompt(*w);
    // Closing the last window may already have opened the empty worksheet a project starts with.
    CmWorksheet* left = mGetCurrentWorksheet();
    const OwnerId fresh = left != nullptr ? left->mGetOwner() : mCreateDeditWindow();
    if (fresh != 0)
        mSetCurrentWorksheet(fresh);
    CmWorkSpace& ws = mGetWorkSpace();
    ws.mSetRestarting(true);
    ws.mReset();
    // The new project's report holds its title only; it has no related documents; the project
    // manager takes its settings from the INI file.
    mGetRelatedDocs().mClear();
    mGetReportDoc().mStartNewReport();
    mProjManLoadSettings();
    ws.mSetRestarting(false);
    // The new report's title is no change: the new project has nothing to save.
    ws.mSetSavedState(true);
}

INT2 mGetSavedFormat(OwnerId worksheet) {
    const auto it = s_savedFormats.find(worksheet);
    return it == s_savedFormats.end() ? 0 : it->second;
}

void mSetSavedFormat(OwnerId worksheet, INT2 savedFormat) {
    s_savedFormats[worksheet] = savedFormat;
}

void mResetFileManager() {
    s_savedFormats.clear();
    s_emergencyGuard = true;
}
