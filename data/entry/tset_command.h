// TSET: one column of text values typed as a free-format list of double-quoted strings, with
// repeat factors, parenthesised groups (which may span lines) and stored constants holding
// text, until END. The column becomes a text column as wide as the longest string.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <string>
#include <vector>

// One token of TSET's data lines.
struct TsetToken {
    enum Kind : INT4 {
        Value = 1,   // a string (state 4), a number (state 1) or the missing value (state 3)
        Open = 2,    // "(" with the repeat factor written before it
        Close = 3,   // ")" with the repeat factor written after it
        Colon = 4,   // ":" (a thru construct)
        Command = 5, // END or a command line
        Ended = 6,   // the input failed or ended
        Help = 7,    // HELP typed as a data line
        LineEnd = 8, // the end of the line
        Error = 9,   // code and place in `code` and `at`
        TooLong = 10 // a string of more than 80 characters (entry ends)
    };
    INT4 kind = LineEnd;
    INT4 state = 0;          // for Value: 4 string, 1 number, 3 missing value
    std::string text;        // the string of a Value
    double value = 0;        // the number of a Value
    INT4 factor = 1;         // the repeat factor of Open and Close
    bool badFactor = false;  // the factor is no positive whole number below 2,147,000,000
    std::size_t at = 0;      // where the token starts (from 0)
    std::size_t parenAt = 0; // Open: the place of its "("; Close: where its factor starts
    bool parenNotes = false; // Close: other text follows ")" directly (notes 83 and 77)
    INT4 factorCode = 3;     // the error code of a bad factor
    INT4 code = 0;           // Error: the error code (1-11)
};

// Splits TSET's data lines into tokens, one per call; reads the next data line when one is due
// (only when it reads from the input: otherwise a line given by `setLine` ends the tokens).
class TsetTokenizer {
public:
    explicit TsetTokenizer(bool readsInput) : readsInput_(readsInput) {}

    // Starts tokens on `line` at `position` (from 1).
    void setLine(const std::string& line, INT4 position = 1);
    // Drops the rest of the current line: the next call reads a new one.
    void dropLine() { lineDue_ = true; }
    TsetToken mNextTsetToken();

    const std::string& line() const { return line_; }
    // Notes met on the current line since the last call: 77 (text skipped) and 83 (no blank
    // after ")").
    std::vector<INT4> takeNotes();
    void noteParen();

private:
    bool readLine();
    void note(INT4 id);
    TsetToken error(INT4 code, std::size_t at);
    // The repeat factor after ")" at p (moved past it): 1 when a blank, the separator or the
    // end follows, or any other character (noted by the caller); bad for a factor that is no
    // positive whole number or "*".
    void mTsetRepeatAfterParen(TsetToken& token);
    // A stored constant named in the data: true with its text, or with `isNumber` and its
    // value; false with the error in `token`.
    bool mTsetTokenConstant(const std::string& name, bool quoted, bool byNumber, std::string& text,
                            bool& isNumber, double& value, TsetToken& token);
    // The name of a variable at the current place: quoted ('name', up to 31 characters) or bare
    // (a K-number is taken by its number); `end` is the place after it. Code 0, 10 for a quoted
    // name without its closing quote or too long, 8 for a column or matrix number.
    INT4 readName(std::size_t& end, std::string& name, bool& quoted, bool& byNumber) const;

    bool readsInput_;
    bool lineDue_ = true;
    std::string line_;
    std::size_t p_ = 0;
    INT4 lineNumber_ = 0;
    bool textNoted_ = false;
    std::vector<INT4> notes_;
};

// The state of TSET's scanner over the tokens of one command: the strings read and an open
// group.
class TsetScanner {
public:
    enum class Step { More, Error, TooLong };

    // Scans one data line from `position` (from 1). Error: `errorCode` (1-11) and `errorAt` say
    // what and where; the strings before the faulty token are kept. TooLong: a string of more
    // than 80 characters (entry ends).
    Step scanLine(const std::string& line, INT4 position = 1);
    // Takes one value or parenthesis token (Value, Open, Close, Colon, Error, TooLong).
    Step take(const TsetToken& token, TsetTokenizer& tokens);
    // Strings of an open group (at END the caller closes or drops it).
    bool groupOpen() const { return inGroup_; }
    void closeGroup() { flushGroup(1); }
    void dropGroup();

    const std::vector<std::string>& strings() const { return strings_; }
    INT4 widest() const { return widest_; }
    INT4 errorCode() const { return errorCode_; }
    INT4 errorAt() const { return errorAt_; }
    // Notes met on the last line scanned by `scanLine`.
    const std::vector<INT4>& notes() const { return notes_; }

private:
    void push(const std::string& text);
    void flushGroup(INT4 factorAfter);
    Step fail(INT4 code, std::size_t at) {
        errorCode_ = code;
        errorAt_ = static_cast<INT4>(at) + 1;
        return Step::Error;
    }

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
