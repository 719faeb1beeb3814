// Finding the Excel version of a file: a plain BIFF2 to BIFF4 worksheet by its first record, or
// the workbook stream "Book" or "Workbook" of a compound file by the first beginning-of-file
// record that names a version. The workbook stream can be copied to a private temporary file,
// which the record reader then reads like a plain file.
#pragma once
#include "io/io_types.h"

#include <string>

namespace kio {

enum BiffVersion : int { BIFF_NONE = 0, BIFF2 = 1, BIFF3 = 2, BIFF4 = 3, BIFF5 = 4, BIFF8 = 5 };

// The version of a plain worksheet file from its first record, or BIFF_NONE.
BiffVersion plainBiffVersion(const char* path);

// The version of the workbook in a compound file, or BIFF_NONE. With `copy` set, the workbook
// stream is copied into a new private temporary file whose path goes to `copy` (the caller
// removes it with host::removeTemporaryFile) and `code` gets 0, or 4 (the stream cannot be read),
// 9 (the copy cannot be made). Compound-file failures are shown to the user and give BIFF_NONE.
BiffVersion workbookBiffVersion(const char* path, std::string* copy, INT2* code);

} // namespace kio
