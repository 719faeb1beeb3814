// The conversion interface of the library Ksx13IO: one handle made at start-up, option and state
// records attached to it, a file read cell by cell into a callback or written cell by cell from
// one, and the code of the last error kept on the handle. The file's type is found from its
// content. The program binds these functions by name (see files/conversion/io_binding.h); the
// types of the pointers it binds are given beside each one.
#pragma once
#include "io/io_types.h"

extern "C" {

void* EFileInitialize(const char* applicationName);
bool EFileGetOptionSettings(void* handle, const char* path, _EFILEOPTIONS* options, _PREVIEWINFO* state);
bool EFileGetSaveOptionSettings(void* handle, const char* path, _EFILEOPTIONS* options, _PREVIEWINFO* state);
INT2 EFileDoOptionsDialog(void* handle, void* owner, const char* path, _EFILEOPTIONS* options,
                          EFILE_OPTIONS_DIALOG kind, FILETYPES type);
// `path` is the caller's name; the library never changes it.
bool EFileConvertFrom(IoDateTime* time, void* handle, void* owner, char* path, EFILE_READ_FN read,
                      bool firstPass);
bool EFileConvertTo(IoDateTime* time, void* handle, const char* path, FILETYPES type, EFILE_WRITE_FN write,
                    EFILE_COLINFO_FN columnInfo);
INT2 EFileGetLastError(void* handle);
bool EFileTerminate(void* handle);
// Copy (or, with `append`, add) the file-dialog filter list to `buffer`.
bool EFileGetSupportedFileTypeList(void* handle, std::string* buffer, bool append);
bool EFileGetSupportedFileSaveTypeList(void* handle, std::string* buffer, bool append);
// The file type of the last read or write on the handle.
FILETYPES EFileGetFileType(void* handle);
// The program's help: the options boxes' Help buttons (and F1) call `handler` with the help file
// and topic of the box, so that the page opens in the program's help window. Without a handler
// the library's own help service answers, which has no window to show it in.
typedef void (*EFILE_HELP_FN)(const char* file, UINT4 context);
void EFileSetHelpHandler(EFILE_HELP_FN handler);
}

// The caption of the library's message boxes: the application name given to EFileInitialize.
const char* mIoCaption();

using EFileInitializeFn = decltype(&EFileInitialize);
using EFileGetOptionSettingsFn = decltype(&EFileGetOptionSettings);
using EFileDoOptionsDialogFn = decltype(&EFileDoOptionsDialog);
using EFileConvertFromFn = decltype(&EFileConvertFrom);
using EFileConvertToFn = decltype(&EFileConvertTo);
using EFileGetLastErrorFn = decltype(&EFileGetLastError);
using EFileTerminateFn = decltype(&EFileTerminate);
using EFileGetSupportedFileTypeListFn = decltype(&EFileGetSupportedFileTypeList);
using EFileGetFileTypeFn = decltype(&EFileGetFileType);
using EFileSetHelpHandlerFn = decltype(&EFileSetHelpHandler);
