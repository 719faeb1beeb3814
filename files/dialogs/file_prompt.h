// The file-name prompt that generated dialogs and the session use (exported as "GetFileName"),
// the session's Save Session As prompt, the search for a file on the path, and the current
// worksheet's file name as the file commands ask about it.
#pragma once
#include "base/types.h"

#include <string>

// Size of the name buffer of the exported prompt, its terminator included.
inline constexpr std::size_t kFileNamePromptBuffer = 260;

// Asks for a file name starting from `name`: the open form (`open`) wants an existing file, the
// save form asks before replacing one unless `noReplaceQuestion`. A name with an extension that
// holds "*" offers the 1-2-3 files of the "Lotus Extension" preference. True when a name was
// chosen; `name` then holds it (a name without extension gets a final "."; in the save form a
// name typed with a final "." gets a second one). A project file chosen in the open form has one
// of its graphs opened and gives false.
bool mPromptFileName(std::string& name, bool open, const std::string& title, bool noReplaceQuestion);
// The exported form: `name` is a buffer of kFileNamePromptBuffer characters, in and out.
INT4 GetFileName(char* name, INT4 open, const char* title, INT4 noReplaceQuestion);
// Registers GetFileName under its name.
void mRegisterFilePromptExport();

// The session's Save Session As prompt: only in an interactive session; the path is reduced to
// its name and extension first. True when a name was chosen (`path` holds it).
bool mPromptSessionFileName(std::string& path);

// Looks for an existing file in the current folder, the program's folder and the folders of
// PATH (a name with a folder part only where it points); the full path replaces the name.
bool mFindFileOnPath(std::string& name);

// The current worksheet has a file name; empties it.
bool mHasCurrentWorksheetFileName();
void mClearCurrentWorksheetFileName();
