// What every writer of the library shares: the file is built in memory and put in place of the
// old one only when it is complete (the old file stays when anything fails), and the loop that
// asks the program's write callback for the cells row by row.
#pragma once
#include "io/io_types.h"

#include <functional>
#include <memory>
#include <string>

// The bytes of a file being written; mCommit puts them in place of `path` in one step.
class IoOutputFile {
public:
    std::string bytes;
    // 0 when the file is in place; 4 when it could not be created, 5 when writing it failed.
    INT2 mCommit(const std::string& path) const;
};

// The writer loop: asks `write` for (row, column) from `firstRow`, column 0, row by row. A cell of
// kind 1 leaves its row out (later rows are numbered one lower in the record); every other cell
// goes to `onCell` with its record's row lowered by the rows left out so far; `onRowEnd` runs
// when a row that had cells ends. The loop ends when the callback has nothing at column 0 of a
// row. A false answer of either function stops the loop with its code in `code`.
struct IoWriterLoopResult {
    UINT4 rowsAsked = 0;   // rows asked for, from firstRow, including those left out
    UINT4 rowsSkipped = 0; // rows left out
    UINT4 widest = 0;      // the most cells of a row
};
IoWriterLoopResult mRunWriterLoop(EFILE_WRITE_FN write, INT4 user, UINT4 firstRow,
                                  const std::function<INT2(_DATATYPE& cell)>& onCell,
                                  const std::function<INT2()>& onRowEnd, INT2& code);

// The whole file, for the readers; 0, or 3 when it cannot be read. The bytes of the file read
// last are kept until mForgetInputFile (the end of the conversion handle), so that the passes of
// one conversion read an unchanged file once.
INT2 mReadInputFile(const char* path, std::shared_ptr<const std::string>& bytes);
void mForgetInputFile();

// Tells the user that the file `path` ends before its end record, so that it may have been cut
// short and only the values up to there were read; once for a file until mForgetInputFile.
void mNoteFileEndsEarly(const char* path);
