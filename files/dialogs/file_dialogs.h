// The Open and Save file dialogs of the worksheet and project commands: the common dialogs with
// the extra controls Preview, Options, Description and the Merge/Open choice, and the hooks
// that enable them by the chosen file and type, preview or describe a file, pick a worksheet out
// of a project, and check a name before a save (release notices, read-only files, the replace
// question, descriptions a foreign type cannot keep). Also the notices with a
// do-not-show-again box.
#pragma once
#include "io/io_types.h"

#include <string>

// Extra controls of the templates.
enum : uint32_t {
    IDC_FILE_PREVIEW = 10028,
    IDC_FILE_OPTIONS = 10029,
    IDC_FILE_DESCRIPTION = 10030,
    IDC_FILE_MERGE = 10103,
    IDC_FILE_OPEN = 10104,
    IDC_NOTICE_NO_MORE = 10038,
};

// The type chosen in the open and the save dialog (FILETYPES codes); they live for the run.
FILETYPES& mOpenChosenType();
FILETYPES& mSaveChosenType();

// The kind of a file for the dialogs: 6 project, 1 to 3 native worksheet forms, 5 portable
// worksheet, 0 anything else (or a file that cannot be read).
int mFileKind(const std::string& path);
// Reads the description texts of a file of kind 1 to 3, 5 or 6; false when it has none.
bool mReadFileDescription(const std::string& path, int kind, CmDescriptionInfo& info);
// True when the file's creator, dates or comments text is not empty.
bool mFileHasDescription(const std::string& path, int kind);

// The open dialog: true when a file was chosen and its name passed the check; `path` gets it.
// `projectForm` selects the project defaults; `mergeChoice` shows the Merge/Open buttons.
bool mShowOpenFileDialog(const std::string& title, const std::string& filter, std::string& path,
                         bool projectForm, bool mergeChoice);
// The save dialog: `path` holds the initial name and gets the chosen one; `filterIndex` is
// handed in and back.
bool mShowSaveFileDialog(const std::string& title, const std::string& filter, std::string& path,
                         int& filterIndex);

// Where merged columns start when a file of `columns` columns goes after column `offset`: a
// merge that would run past column 4000 is moved back to end there, and `notice` gets the text
// of message 10071 that says which columns are overwritten ("" when none are).
INT4 mMergeColumnOffset(INT4 offset, INT4 columns, std::string& notice);

// The notices "KSX10_FILTERMSG", "KSX11_FILTERMSG", "KSX12_FILTERMSG", "ADDDATATOFILE" and
// "ADDGRAPHTOFILE" (the last on the "ADDDATATOFILE" template): IDOK or IDCANCEL; OK keeps the
// state of the do-not-show-again box in the form's key of section "General".
int mShowNoticeDialog(const std::string& form);
// Whether a form's notice is still to be shown (its key in section "General").
bool mNoticeWanted(const std::string& form);

// Forgets the remembered filter indexes and the chosen types (tests).
void mResetFileDialogs();
