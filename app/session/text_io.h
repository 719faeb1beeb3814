// Plain text files read and written line by line. Reading assembles logical lines: it can cut
// a comment marker and what follows it, join physical lines that end in a continuation
// character, turn characters that do not print into blanks, and skip lines that end up blank.
// Physical lines longer than 999 characters are read in pieces of 999, each taken as a line.
// Bytes are passed through as they are. Nothing throws: an unopened file fails every call.
#pragma once
#include "base/cmstring.h"

#include <cstddef>
#include <cstdio>
#include <string>

class CmTextIO {
public:
    // Opens `path` for reading, or for writing (created or emptied). An empty comment marker
    // means no comment removal; a blank continuation character means none.
    CmTextIO(const char* path, const char* commentMarker, char continuation, bool readMode);
    virtual ~CmTextIO();
    CmTextIO(const CmTextIO&) = delete;
    CmTextIO& operator=(const CmTextIO&) = delete;

    // The next logical line into `buffer` of `size` bytes (cut to size - 1 characters and
    // terminated). False when the file did not open, is open for writing, or ended before a
    // complete logical line (what was joined so far stays in the out argument).
    virtual bool mReadLine(char* buffer, std::size_t size, bool stripComments, bool commentAnywhere,
                           bool skipBlank, bool replaceNonPrintable);
    virtual bool mReadLine(CmString& line, bool stripComments, bool commentAnywhere, bool skipBlank,
                           bool replaceNonPrintable);
    // The text and a line feed / the text alone. False when the file did not open, is open for
    // reading, or the write failed.
    virtual bool mWriteLine(const char* text);
    virtual bool mWriteText(const char* text);

    bool mIsOpen() const { return bOpened; }
    bool mIsReadMode() const { return bReadMode; }

private:
    bool readLogicalLine(std::string& out, bool stripComments, bool commentAnywhere, bool skipBlank,
                         bool replaceNonPrintable);
    bool write(const char* text, bool lineFeed);

    bool bReadMode = true;
    bool bOpened = false;
    std::FILE* pFile = nullptr;
    CmString sCommentMarker;
    char cContinuation = ' ';
};
