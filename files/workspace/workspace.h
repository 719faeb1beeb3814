// The project object: writes everything open in the session (worksheets, session, history,
// description, engine state) into one compound file and reads it back, one part per entry of
// the file's "Index" stream. One object serves the whole program (g_pWorkSpace).
#pragma once
#include "base/types.h"
#include "io/io_types.h"

#include <memory>
#include <string>
#include <vector>

namespace host {
class Storage;
}
class CmWorkSpacePart;

// Error codes of project reading and writing; each queues one message.
enum : UINT4 {
    WSERR_IO = 1,
    WSERR_SESSION_COMPRESSION = 2,
    WSERR_HISTORY_COMPRESSION = 4,
    WSERR_NO_PERMISSION = 16,
    WSERR_NO_WORKSHEET = 32,
    WSERR_NO_MEMORY = 64,
    WSERR_INVALID_NAME = 128,
    WSERR_TOO_MANY_FILES = 256,
    WSERR_READ_WORKSHEET = 512,
    WSERR_READ_GRAPH = 1024,
    WSERR_READ_PROJECT = 2048,
    WSERR_WRITE_WORKSHEET = 4096,
    WSERR_WRITE_GRAPH = 8192,
    WSERR_WRITE_PROJECT = 0x4000,
    WSERR_READ_ABORTED = 0x8000,
    WSERR_SAVE_ABORTED = 0x10000,
    WSERR_TOO_MANY_GRAPHS = 0x20000,
};

// The class id and user type of project files.
inline constexpr const char* kProjectClassId = "{DE9268E3-30F8-11D0-9A73-00A024C92FF4}";

struct CmWorkSpaceSwitches {
    bool saveSession = true, saveGraphs = true, saveDialogs = true, saveProjMan = true, saveUndo = true;
    bool openSession = true, openWorksheets = true, openGraphs = true, openProjMan = true, openDialogs = true,
         openVariables = true, openDescription = true;
};

class CmWorkSpace {
public:
    CmWorkSpace();
    virtual ~CmWorkSpace();
    CmWorkSpace(const CmWorkSpace&) = delete;
    CmWorkSpace& operator=(const CmWorkSpace&) = delete;

    // Writes the open project into an empty storage; 0 on success, else a storage result or 1.
    // With `worksheetsOnly` only the worksheets are written.
    virtual int mWrite(host::Storage* storage, INT4 level, bool worksheetsOnly);
    // Reads a project from a storage into the running session; 0 or the failing result.
    virtual int mRead(host::Storage* storage);

    void mReset();
    void mReadSaveSettings();
    void mReadOpenSettings();

    INT4 mSetFileName(const char* text);
    INT4 mSetDirectory(const char* text);
    INT4 mSetCreator(const char* text);
    INT4 mSetDates(const char* text);
    INT4 mSetComments(const char* text);
    INT4 mSetChosenItem(const char* text);
    // The project file's path (folder and name) is kept as the system names it when the project
    // is saved or opened; given back to the host layer before a save by the folder and name, a
    // name with characters outside Windows-1252 reaches the same file however many names of its
    // '?' form were typed since.
    void mKeepDiskPath();
    void mRecallDiskPath() const;
    const std::string& mGetFileName() const { return m_fileName; }
    const std::string& mGetDirectory() const { return m_directory; }
    const std::string& mGetCreator() const { return m_creator; }
    const std::string& mGetDates() const { return m_dates; }
    const std::string& mGetComments() const { return m_comments; }
    const std::string& mGetChosenItem() const { return m_chosenItem; }

    void mSetSavedState(bool saved);
    bool mIsSaved() const { return m_saved; }
    bool mIsRestarting() const { return m_restarting; }
    void mSetRestarting(bool restarting) { m_restarting = restarting; }
    CmWorkSpaceSwitches& mGetSwitches() { return m_switches; }

    // Writes the queued messages to the session when an error was reported.
    void mFlushErrors();
    // Sets the error flag and queues the code's message (once; a repeat raises its count).
    // `name` fills the messages of codes 512, 1024, 4096 and 8192.
    int mReportError(UINT4 code, const char* name = nullptr);
    bool mHasErrors() const { return m_error; }

    // True when the file is a compound file with a stream "Index".
    static bool mIsProjectFile(const std::string& path);
    // Reads UI/Description of an open project into the three texts (left alone on failure).
    static int mReadProjectDescription(host::Storage* storage, std::string& creator, std::string& dates,
                                       std::string& comments);
    // Appends the title of every entry of the type (3 worksheets; 7, 12, 18-20 graphs).
    static int mListItems(const std::string& path, std::vector<std::string>& list, INT4 type);
    // The storage name (or file name) of the entry whose "Label: 'title'" text equals `item`.
    std::unique_ptr<std::string> mFindItemStorage(const std::string& path, const std::string& item,
                                                  INT4 type) const;
    std::unique_ptr<std::string> mFindItemFile(const std::string& path, const std::string& item,
                                               INT4 type) const;

    // Feeds the worksheet item `item` ("Worksheet: 'title'") of the project file to `read` cell
    // by cell, as a worksheet file would be fed (merge and preview from a project). 0 when the
    // item is not found, else the converter's answer (true: converted).
    static bool mReadWorksheetFromProject(const std::string& path, const std::string& item,
                                          EFILE_READ_FN read, _EFILEOPTIONS& options, bool reportIgnored);
    // The description texts of the last worksheet entry whose title occurs in `item`, with the
    // entry's file name (its title when it has none) as name and the project path as location.
    // 0, 1 when no entry matches, else the storage result.
    static int mReadWorksheetDescriptionFromProject(const std::string& path, CmDescriptionInfo& description,
                                                    const std::string& item);

    bool bListWorksheets = false;
    bool bListGraphs = false;

private:
    // Stores a description text and tells the project manager (hint 10).
    INT4 setDescription(std::string& field, const char* text);
    int writeParts(host::Storage* storage, INT4 level);
    void buildSaveParts(bool worksheetsOnly);
    int readParts(host::Storage* storage);

    std::string m_fileName, m_directory, m_creator, m_dates, m_comments, m_chosenItem;
    std::string m_keptPath, m_keptDiskPath; // the folder and name when kept, and their name on disk
    bool m_saved = true;
    bool m_error = false;
    bool m_restarting = false;
    CmWorkSpaceSwitches m_switches;
    std::vector<std::unique_ptr<CmWorkSpacePart>> m_parts;
};

// The program's project object: start-up makes it (mGetWorkSpace), shut-down destroys it.
extern CmWorkSpace* g_pWorkSpace;
CmWorkSpace& mGetWorkSpace();
// Destroys the project object (shut-down; tests).
void mDeleteWorkSpace();
