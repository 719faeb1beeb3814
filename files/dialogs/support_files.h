// Small file services of the file commands and dialogs: filter texts, the test that a name can
// become a compound file, support files beside the program, the macros folder, and the entries
// the engine calls with a file name as engine text (address and length).
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The filter text of string `id` split at its separator (the text's last character): pairs of
// description and pattern. The length of the text, 0 when it is missing.
INT4 mLoadFilterString(UINT4 id, std::vector<std::string>& parts);
// True when a compound file of this name (its name and extension, in the temporary folder) can
// be made, or exists already; false for an empty or unusable name.
bool mCanCreateCompoundFile(const std::string& name);
// The program's folder with a trailing separator; "" when unknown.
std::string mGetProgramFolder();
// The name and extension of `path` placed in the program's folder, or in the temporary folder.
void mMakeSupportFilePath(std::string& path);
void mMakeTempFolderPath(std::string& path);
// True when the file exists and opens for reading.
bool mCanOpenForReading(const std::string& path);
// The box "File not found" (or the long form naming the folders searched), the name as caption.
void mReportFileNotFound(const std::string& name, bool longForm);

// ---- engine entries: texts by address and length (lengths by reference) ----
INT4 mIsReservedDeviceNameText(const char* name, const INT4& length);
// A new empty temporary file "ksx..." (made so no one else takes the name); its name fills
// `out` (up to `capacity` characters, blank-padded) and `length`; length 0 on failure.
void mGetEngineTempFileName(char* out, const INT4& capacity, INT4& length);
void mDeleteNamedFile(const char* name, const INT4& length);
// True when the file opens for reading, or when it does not exist; false for any other failure.
bool mIsFileReadableOrAbsent(const char* name, const INT4& length);
// The name in the program's macros folder ("MACROS"); the text is rewritten in place (at most
// `capacity` characters) and `length` updated; length 0 when the path would be too long (the
// name and the program folder together 62 characters or more).
void mGetMacroPath(char* name, const INT4& capacity, INT4& length);
// The design catalogue names "KSX13FF.DES" and "KSX13PB.DES" into `out`.
void mGetFFCatalogueName(char* out, const INT4& capacity, INT4& length);
void mGetPBCatalogueName(char* out, const INT4& capacity, INT4& length);
