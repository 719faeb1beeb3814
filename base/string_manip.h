// Text manipulation in place on zero-terminated buffers: trimming, justification, formatting to a
// width, comment removal, quote-aware token splitting and number-range validation. A null text is
// reported by the library assertion and treated as empty.
#pragma once
#include "base/types.h"

class CmString;

// Flags of mFormatString.
enum : LONG32 {
    FMT_LEFT = 0x1,
    FMT_CENTER = 0x2,
    FMT_RIGHT = 0x4,
    FMT_UPPER = 0x8,
    FMT_LOWER = 0x10,
    FMT_PAD = 0x20,
};

// Length of the text without its trailing white space.
LONG32 mLastNonblank(const char* text);
// Index of the last character that is neither a blank nor the character of code 20, or -1.
LONG32 mGetLastNonblank(const char* text);
// Remove leading blanks and tabs; return the new length.
LONG32 mStripLeadingBlanks(char* text);
LONG32 mLeftJustify(char* text);
// Remove trailing white space; return the new length.
LONG32 mStripTrailingWhiteSpace(char* text);
LONG32 mTrim(char* text);
// Moves the text right within its own length: trailing white space becomes leading blanks.
void mRightJustify(char* text);
// Replaces every character that mIsPrint rejects by a blank.
void mReplaceNonPrintableChars(char* text);
// Justifies and cases the text within `width` characters (FMT_ flags); `keep` keeps its own
// blanks. A text longer than `width` is left as it is. The buffer must hold width + 1 bytes.
void mFormatString(char* buffer, LONG32 width, LONG32 flags, bool keep);
// Trims the text in place; when it holds only digits and signs, stores its leading integer and
// returns true when that is not 0.
bool mStringToNum(char* text, LONG32* value);
// mIsNumber without missing-value texts: "*" is no number here.
bool mIsNumeric(const char* text);
// Cuts the line at the leftmost `marker` outside quotes (anywhere, with `anywhere`); a line that
// starts with the marker becomes empty. Returns the new length.
LONG32 mUncomment(const char* marker, bool anywhere, char* line);
LONG32 mUncomment(const char* marker, CmString& line, bool anywhere);
// Splits the first token off `line` at the delimiter text (outside quotes unless `anywhere`):
// leading delimiters are dropped, the token and its delimiter leave the line. Returns the token's
// length; the first form hands the token over in a new pooled block (pool 9; none when empty).
LONG32 mGetToken(const char* delimiter, bool anywhere, bool removeQuotes, bool leftJustify, char* line,
                 ZHANDLE* token);
LONG32 mGetToken(const char* delimiter, bool anywhere, bool removeQuotes, bool leftJustify, char* line,
                 CmString& token);
// Reads "low" or "low..high" (either may be `openEnd`, meaning `maximum`); every value must lie in
// [minimum, maximum] and low must not exceed high.
bool mValidateNumberRange(const char* text, double minimum, double maximum, const char* openEnd, double* low,
                          double* high);
