// The File menu's project and worksheet commands. For the system's own files they queue the
// session command that does the work (so that it is echoed and kept in the history like a typed
// one); with the direct flag they act at once. Paths are written between double quotes with any
// quote in them doubled; a path that holds a line break or another control character is never
// written into a command.
#pragma once
#include "io/io_types.h"

#include <string>

// The queued texts; false (after an error line) when the path cannot be written into a command.
bool mQueueRetrieveWorksheet(const std::string& path, bool portable);
bool mQueueRetrieveProject(const std::string& path);
bool mQueueSaveWorksheet(const std::string& path, FILETYPES type);
bool mQueueSaveProject(const std::string& path, bool replace);
// Removes trailing slashes while the path is longer than one character; the length left.
std::size_t mTrimTrailingBackslashes(std::string& path);

// File > New: the New dialog's choice queued as "New." or "New;\nProject."; the busy flag.
bool mNewCommand();
// File > Open Project: always false.
bool mOpenProjectDialog();
// File > Save Project: true when saved or queued.
bool mSaveProjectCommand(bool direct);
// File > Save Project As: direct: mSaveProject's result; else 0 when queued, 1 when cancelled.
int mSaveProjectAsCommand(bool direct);
// The worksheet forms that the engine writes (6 portable, 7 release 10, 8 release 11).
int mSaveThroughEngine(const std::string& path, FILETYPES type);
// Empties the data window's find and replace texts and options.
void mResetFindState();
// The question before the project is closed: true when closing may go on. When the session
// cannot answer it, closing goes on without a question and nothing is saved; with
// `noteWhenUnanswered` (RESTART) the session notes, when unsaved changes are dropped, the question
// it did not ask and its answer, No.
bool mAskSaveProjectBeforeClosing(bool noteWhenUnanswered = false);
