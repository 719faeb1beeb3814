// Checked string operations, comparisons, character classes and case mapping of the system's
// single-byte text (Windows-1252), the four number-punctuation characters of the session and the
// variable abbreviation letters.
//
// Comparisons and case mapping do not depend on the machine's locale: letters are those of
// Windows-1252 (ASCII letters, the accented Latin letters 0xC0-0xFF and the few letters of
// 0x80-0x9F such as Š, Œ, Ž, Ÿ); upper and lower case are paired within that set. The
// case-sensitive comparison orders texts by their unsigned bytes; the comparison that ignores
// case orders them by their bytes after each letter has been mapped to lower case.
#pragma once
#include "base/types.h"

// Checked operations: a null pointer raises the library assertion with the caller's position and
// the function returns the value its description gives.
char* mStrCopyInternal(char* dest, const char* source, const char* file, LONG32 line);
// Copies up to n characters and zero-fills the rest of the n bytes: the destination is
// terminated only when the source is shorter than n.
char* mStrNCopyInternal(char* dest, const char* source, LONG32 n, const char* file, LONG32 line);
char* mStrCatInternal(char* base, const char* add, const char* file, LONG32 line);
char* mStrNCatInternal(char* base, const char* add, LONG32 n, const char* file, LONG32 line);
LONG32 mStrLenInternal(const char* text, const char* file, LONG32 line);
char* mStrUpperInternal(char* text, const char* file, LONG32 line);
char* mStrLowerInternal(char* text, const char* file, LONG32 line);

#define mStrCopy(d, s) mStrCopyInternal((d), (s), __FILE__, __LINE__)
#define mStrNCopy(d, s, n) mStrNCopyInternal((d), (s), (n), __FILE__, __LINE__)
#define mStrCat(d, s) mStrCatInternal((d), (s), __FILE__, __LINE__)
#define mStrNCat(d, s, n) mStrNCatInternal((d), (s), (n), __FILE__, __LINE__)
#define mStrLen(s) mStrLenInternal((s), __FILE__, __LINE__)
#define mStrUpper(s) mStrUpperInternal((s), __FILE__, __LINE__)
#define mStrLower(s) mStrLowerInternal((s), __FILE__, __LINE__)

// Comparisons: less than, equal to or greater than zero. A null text compares as empty. The forms
// taking a string id compare with that string's text (empty when it is missing).
int mStrCompare(const char* a, const char* b);
int mStrCompare(const char* a, int stringId);
int mStrCompareIgnore(const char* a, const char* b);
int mStrCompareIgnore(const char* a, int stringId);
// The same on the first n characters of each text.
int mStrNCompare(const char* a, const char* b, LONG32 n);
int mStrNCompare(const char* a, int stringId, LONG32 n);
int mStrNCompareIgnore(const char* a, const char* b, LONG32 n);
int mStrNCompareIgnore(const char* a, int stringId, LONG32 n);

// Character classes.
bool mIsCharAlpha(char c);
bool mIsCharAlphaNumeric(char c);
bool mIsCharUpper(char c);
bool mIsCharLower(char c);
bool mIsCharDigit(char c);
// Blank, tab, line feed, vertical tab, form feed and carriage return; never a byte of 0x80 or more.
bool mIsSpace(char c);
// Visible characters of ASCII, and every byte of 0x80 or more.
bool mIsGraph(char c);
// 0x20 to 0x7E, and every byte of 0x80 or more.
bool mIsPrint(char c);
bool mIsCharColumnAbbr(char c);
bool mIsCharMatrixAbbr(char c);
bool mIsCharKonstantAbbr(char c);

char mToUpper(char c);
char mToLower(char c);
// Convert in place and return the text; null stays null.
char* mStringToUpper(char* text);
char* mStringToLower(char* text);

// The variable abbreviation letters.
char mGetColumnAbbr();
char mGetMatrixAbbr();
char mGetKonstantAbbr();

// Number punctuation of the session (process-wide).
char mGetInputDecimal();
void mSetInputDecimal(char c);
char mGetOutputDecimal();
void mSetOutputDecimal(char c);
char mGetInputListSeparator();
void mSetInputListSeparator(char c);
// `c` separates values as the command and data readers read them: the input list separator, or,
// while that is the blank (blanks always separate values), the comma, unless the comma is the
// input decimal character.
bool mIsInputListSeparator(char c);
char mGetOutputListSeparator();
void mSetOutputListSeparator(char c);
// Puts the four characters back to their defaults (".", ".", blank, ","). For tests.
void mResetNumberPunctuation();
