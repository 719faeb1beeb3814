// Opening and saving the system's own files: projects (KPJ), worksheet files (KSW, compound or
// the old flat form) and portable worksheets (KSP). Every save writes a complete new file first
// and only then puts it in place of the old one, so a failure or a crash never loses the old file.
#pragma once
#include "base/types.h"
#include "worksheet/owner_id.h"

#include <ctime>
#include <string>

// Replace modes of the engine's SAVE: ask, replace, refuse.
enum : INT4 { REPLACE_ASK = 0, REPLACE_ALWAYS = 2, REPLACE_NEVER = 3 };
// Saved-format codes of a worksheet.
enum : INT2 {
    SAVED_COMPOUND = 1,
    SAVED_COMPOUND_12 = 2,
    SAVED_FLAT_DOUBLE = 3,
    SAVED_FLAT_SINGLE = 4,
    SAVED_PORTABLE = 5
};

// ---- engine entries (the file name as engine text and its length) ----
INT4 mEngineRetrieveProject(const char* name, const INT4& length);
INT4 mEngineSaveProject(const char* name, const INT4& length, const INT4& mode, const INT4& worksheetsOnly);
// 1 when the engine name stands for a project file, 2 when no file of that name exists, else 0.
INT4 mEngineIsProject(const char* name, const INT4& length);
INT4 mOpenWorksheetFile(const char* name, const INT4& length, const INT4& mode);
INT4 mReadFlatWorksheet(const char* name, const INT4& length, const INT4& mode);
INT4 mOpenPortableWorksheet(const char* name, const INT4& length, const INT4& mode);
INT4 mEngineIsCompoundWorksheet(const char* name, const INT4& length);
// Whether the file a command is to read (the name, with `extension` added as the reading adds
// it) is something other than a regular file: a named pipe, a device or a folder, which would
// make the reading wait for ever or fail part-way. Then the error line says so, and true.
bool mRefuseNonRegularFile(const char* name, INT4 length, const char* extension);
bool mRefuseNonRegularFile(const std::string& path);
// 0 when saved, 1 when not.
INT4 mEngineSaveWorksheet(const char* name, const INT4& length, const INT4& mode, const INT4& form);
INT4 mEngineSaveFlatWorksheet(const char* name, const INT4& length, const INT4& mode);
INT4 mEngineSaveFlatWorksheetSingle(const char* name, const INT4& length, const INT4& mode);
INT4 mEngineSavePortableWorksheet(const char* name, const INT4& length, const INT4& mode);

// ---- operations on paths ----
int mSaveProject(std::string path, bool worksheetsOnly);
int mOpenProject(const std::string& path, bool closeCurrent);
int mSaveWorksheetFile(std::string path, INT4 form);
bool mSavePortableWorksheet(std::string path);
bool mSaveFlatWorksheet(std::string path, INT4 formFlag);
// The name to write: "TMP<n>" beside the target, claimed for the save (`replaced` says whether
// the target exists); false when the target may not be written.
bool mMakeSafeSaveName(std::string& path, bool& replaced);
// Removes the leftovers of saves killed part-way from `folder`: the temporary files of the save
// ("TMP<n>" with a file kind's extension, and their replace files "<name>.<6 characters>") and
// the replace files of `target` (a file name; without one, the replace files of any name), only
// those no running save holds a lock on.
void mRemoveStaleSaveFiles(const std::string& folder, const std::string& target = "");
// The names of the copies the file commands keep in the program's temporary folder: a project's
// copy taken before a retrieve, and the dialog settings read from a project.
inline constexpr const char* kRetrieveCopyPrefix = "ksxretrieve";
inline constexpr const char* kDialogMemoryPrefix = "ksxdlg";
// The dialog settings file of a session (command/dialog/dialog_memory).
inline constexpr const char* kDialogSettingsPrefix = "MDLG";
// Removes those copies that no running session holds (a session that was killed left them).
void mRemoveStaleTemporaryCopies();
// Puts the written file in place of the target (one atomic rename) and finishes the save.
bool mReplaceWithSavedFile(const std::string& target, const std::string& written, INT4 code, INT2 savedFormat,
                           bool replaced);
// Appends "." and the extension unless the name already ends in it (case ignored) or ends in a
// period, which asks for the name without extension (host::withoutExtensionMark opens it).
bool mAddDefaultExtension(std::string& path, const char* extension);
// 6 for a project file, else 0.
INT4 mCheckProjectFile(const std::string& path);
// 1 for a compound worksheet file of the current form, 3 for the old flat form, else 0.
INT4 mDetectWorksheetForm(const std::string& path);
// The session's error line for a worksheet that could not be opened (a storage result or a
// reader code).
void mReportOpenError(INT4 code);
// The saved-time line of message `id` for a time in seconds (empty for 0).
void mFormatFileTimeLine(uint32_t time, std::string& out, UINT4 id);
// Closes every worksheet and starts the project afresh with one empty worksheet; the session
// and its command files go on.
void mCloseCurrentProject();
// Saves the session into "DODIVOR.KPJ" when memory runs out; true when the file was written.
bool mSaveEmergencyProject();

// The saved-format code of an open worksheet (0 when it has none yet).
INT2 mGetSavedFormat(OwnerId worksheet);
// Stores the saved-format code of an open worksheet (0 for a worksheet read from a foreign file).
void mSetSavedFormat(OwnerId worksheet, INT2 savedFormat);
// Forgets the saved formats and the emergency guard (engine reset).
void mResetFileManager();
