// The description texts (creator, dates, comments) of worksheet, portable worksheet and project
// files, as the file dialogs show them, and the descriptions a merged file adds to the current
// worksheet's.
#pragma once
#include "base/types.h"
#include "io/io_types.h"

#include <string>

// Each sets the three texts empty first. Compound worksheet of the current form: 0 or the
// storage's or the description reader's code.
INT4 KsxGetWKSDescription(const char* path, CmDescriptionInfo* description);
// Old flat worksheet and portable worksheet, read by the conversion library (bound for the call
// when it is not): the library's code, 0 when it cannot be bound.
INT4 KsxGetWKSDescription_11(const char* path, CmDescriptionInfo* description);
INT4 KsxGetKSPDescription(const char* path, CmDescriptionInfo* description);
// Project file: 0 (texts left empty when it has no description) or the storage's code.
INT4 KsxGetPRJDescription(const char* path, CmDescriptionInfo* description);

// Appends each non-empty description text of the file being merged to the current worksheet's
// (unless its reader answers 7 or 10). The reader's code; 0 for a file that is neither a native
// nor a portable worksheet.
INT4 mAddFileDescriptions(const std::string& path);

// Registers the four description readers under their names for the file dialogs and add-ins.
void mRegisterFileDescriptionExports();
