// Text in the cell store and the arguments of the current command as engine routines see them.
//
// A text cell holds 8 characters, blank-padded on the right; a text column row of width w takes
// (w-1)/8+1 cells. The quoted texts of the current command are kept in real work areas: the
// first cell holds the length n as a number, the next ceil(n/8) cells the characters. Such a
// text's argument is a number literal whose value is -1.23456E30 and whose identifier is the
// index of that length cell.
//
// A text reference names a text: a positive value is the index of a quoted text's length cell,
// a negative value -K the text constant K, 0 nothing.
//
// Argument location (mGetArgumentLocation): a stored constant gives its number and flag 0, a
// column or matrix its store offset and flag 1, a number literal 1000 + n and flag 0; 4001 and
// flag 0 once an error is counted.
//
// Inconsistent requests are internal errors of module "BOOK    "; the routine then goes on.
#pragma once
#include "base/types.h"
#include "worksheet/cell_store.h"

#include <cstdint>
#include <string>

inline constexpr INT4 kCharsPerCell = 8;
inline constexpr double kQuotedTextValue = -1.23456E30; // value of a quoted-text literal
inline constexpr INT4 kLiteralLocationBase = 1000;
inline constexpr INT4 kErrorLocation = 4001;

// The 8 bytes of a text cell.
using TextCell = uint64_t;
// A cell of 8 blanks.
inline constexpr TextCell kBlankCell = 0x2020202020202020ULL;

// One cell holding the first n (at most 8) characters of `text`, blank-padded.
TextCell mCharsToCell(const char* text, const INT4& n);
// The first n (at most 8) characters of the cell into `text`.
void mCellToChars(const TextCell& cell, char* text, const INT4& n);
// Packs n characters into the cells after `counter`, advancing it by the cells used.
void mPackTextCells(const char* text, const INT4& n, INT4& counter, CellStore& store);
// Unpacks n characters from the cells after `counter`, advancing it by the cells read.
void mUnpackTextCells(const INT4& n, INT4& counter, char* text, const CellStore& store);
// Four-character words, blank-padded (the engine's keywords).
UINT4 mPackWord4(const char* text, const INT4& n);
void mUnpackWord4(const UINT4& word, char* text, const INT4& n);
// Characters that n cells hold.
INT4 mCharsOfCells(const INT4& n);
// Copies cells source+1 .. source+sourceCount to target+1 .. and blanks the cells from there up
// to target+n.
void mCopyCellsPadded(const INT4& source, const INT4& sourceCount, const INT4& target, const INT4& n,
                      CellStore& store);

// Row r of text column C into a field of L characters: min(L, width) characters, then blanks.
void mGetTextCell(const INT4& row, const INT4& column, const INT4& length, char* text,
                  const CellStore& store);
// The same for a block of rows of width w at `offset`.
void mGetTextAt(const INT4& offset, const INT4& row, const INT4& width, const INT4& length, char* text,
                const CellStore& store);
// Stores min(L, width) characters into row r of text column C; the row's other cells become
// blank.
void mSetTextCell(const INT4& row, const INT4& column, const INT4& length, const char* text,
                  CellStore& store);

// Text comparisons give 0 for equal texts, -1 or 1 for texts that differ only in letter case,
// -2 or 2 for texts that differ otherwise; the sign says which sorts first.
void mCompareTextRows(const INT4& column, const INT4& row1, const INT4& row2, INT4& result,
                      const CellStore& store);
// -1 or 1 as the row's first non-blank character sorts below or above a blank; 0 for a blank row.
void mCompareTextRowWithBlank(const INT4& column, const INT4& row, INT4& result, const CellStore& store);
// Each operand is a store offset (its text in the cells after it) or a negative text reference
// (a text constant), with its cell count.
void mCompareTextOperands(const INT4& operand1, const INT4& cells1, const INT4& operand2, const INT4& cells2,
                          INT4& result, CellStore& store);

// ---- arguments of the current command ----
void mGetArgumentLocation(const INT4& n, INT4& location, INT4& flag);
// 1 for quoted text or a constant holding text, 0 for other literals and constants, -1 for
// other kinds.
INT4 mIsTextArgument(const INT4& n);
// The argument's text reference; 0 when it is not text.
INT4 mGetTextArgumentRef(const INT4& n);
// Length of the referenced text (0 for a bad reference); the capped form gives at most 80.
INT4 mGetTextRefLength(const INT4& ref);
INT4 mGetTextRefLengthCapped(const INT4& ref);
// The referenced text blank-padded into a field of L characters; `used` gets the characters
// copied. The field form takes at most 80 characters of the text.
void mCopyTextRef(const INT4& ref, const INT4& length, char* text, INT4& used);
void mGetTextRefField(const INT4& ref, const INT4& length, char* text, INT4& used);
// The whole text of argument n (a text argument), trailing blanks removed.
std::string mTextArgumentTrimmed(INT4 n);
// 1 when argument n (a literal or a constant) is missing: a text all blank, a number at least
// 1.23456E30.
INT4 mIsArgumentMissing(const INT4& n);
// 1 and the value when argument n is text that reads as a date/time; else 0.
INT4 mParseTimeArgument(const INT4& n, double& value);
// Queues message 4 when the command has fewer than n arguments, message 17 when argument n is
// not a matrix.
void mCheckMatrixArgument(const INT4& n);
