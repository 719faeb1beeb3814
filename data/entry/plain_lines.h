// The quick way through a data file of plain numbers: its lines are read in large blocks and
// lines that hold nothing but numbers (and the missing-value mark) are converted at once,
// without the statement reader. Any other line is left in the file for the statement reader,
// which keeps every message and line number of its own.
#pragma once
#include "base/types.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Reads the lines of an input unit in blocks. Whatever is not taken stays in the file: when the
// reader is done, the file stands at the first line it did not hand out.
class PlainLineReader {
public:
    // `maxLength`: a line longer than this is not handed out (the statement reader cuts it and
    // says so).
    PlainLineReader(INT4 unit, std::size_t maxLength);
    ~PlainLineReader();
    PlainLineReader(const PlainLineReader&) = delete;
    PlainLineReader& operator=(const PlainLineReader&) = delete;

    // False when the unit cannot be set back (a pipe): then nothing may be read this way.
    bool usable() const { return usable_; }
    // The next line without its end; false at the end of the file, at a line too long, at an
    // end-of-file mark or after a read error. The line stays valid until the next call.
    bool next(std::string_view& line);
    // The line last handed out is given back: it is the first line left in the file.
    void giveBack();

private:
    bool fill();

    INT4 unit_;
    std::size_t maxLength_;
    bool usable_ = false;
    bool eof_ = false;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // first byte not handed out
    std::size_t end_ = 0;   // bytes in the buffer
    std::size_t last_ = 0;  // start of the line last handed out
    std::int64_t base_ = 0; // file position of buffer_[0]
};

// Reads one number of a plain data line at `p` (advanced past it): an optional sign, digits
// with an optional `decimal` character, an optional exponent E or e with an optional sign. The
// value is the correctly rounded double. False (p unchanged) when the text is not such a
// number, or is one the command reader would refuse or read otherwise (too many digits, an
// exponent out of the engine's range), so that the line goes to the command reader instead.
bool mParsePlainNumber(const char*& p, const char* end, char decimal, double& value);

// Splits a plain data line into its values: numbers and "*" (the missing value), separated by
// blanks or one `separator`. False when the line holds anything else; `values` then holds
// nothing useful.
bool mParsePlainLine(std::string_view line, char decimal, char separator, std::vector<double>& values);
