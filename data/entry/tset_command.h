// TSET: one column of text values typed as a free-format list of double-quoted strings, with
// repeat factors, parenthesised groups (which may span lines) and stored constants holding
// text, until END. The column becomes a text column as wide as the longest string.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The state of TSET's scanner over the lines of one command.
class TsetScanner {
public:
    enum class Step { More, Error, TooLong };

    // Scans one data line from `position` (from 1). Error: `errorCode` (1-11) and `errorAt` say
    // what and where; the strings before the faulty token are kept. TooLong: a string of more
    // than 80 characters (entry ends).
    Step scanLine(const std::string& line, INT4 position = 1);
    // Strings of an open group (at END the caller closes or drops it).
    bool groupOpen() const { return inGroup_; }
    void closeGroup() { flushGroup(1); }
    void dropGroup();

    const std::vector<std::string>& strings() const { return strings_; }
    INT4 widest() const { return widest_; }
    INT4 errorCode() const { return errorCode_; }
    INT4 errorAt() const { return errorAt_; }
    // Notes met on the last line: 77 (text skipped) and 83 (no blank after ")").
    const std::vector<INT4>& notes() const { return notes_; }

private:
    void push(const std::string& text);
    void flushGroup(INT4 factorAfter);
    // The repeat factor after ")" at p (moved past it): 1 when a blank, the separator or the
    // end follows, or any other character (noted); false (code 3) for a bad factor or "*".
    bool mTsetRepeatAfterParen(const std::string& line, std::size_t& p, INT4& factor);
    bool fail(INT4 code, std::size_t at) {
        errorCode_ = code;
        errorAt_ = static_cast<INT4>(at) + 1;
        return false;
    }
    // A stored constant named in the data: true with its text, or with `isNumber` and its value.
    bool mTsetTokenConstant(const std::string& name, bool byNumber, std::string& text, bool& isNumber,
                            double& value, std::size_t at);

    std::vector<std::string> strings_;
    std::vector<std::string> group_;
    bool inGroup_ = false;
    INT4 groupFactor_ = 1;
    INT4 widest_ = 0;
    INT4 errorCode_ = 0;
    INT4 errorAt_ = 0;
    std::vector<INT4> notes_;
};

void mReadTsetCommand(INT4& result);
void mTsetColumn(INT4& result);
