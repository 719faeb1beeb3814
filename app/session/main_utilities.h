// Small services of the main program for class code: message texts with their insert slots,
// grouped string resources, read-only engine constants and switches, text handles that engine
// routines fill, value formatting through the engine, and the stable index sort by keys.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

class CellStore;
struct CmFieldFormat;

// ---- messages ----
// Copies up to four texts into the insert slots that replace ^0 to ^3 in message texts (null
// empties a slot; each is cut to 79 characters).
void mSetMessageInserts(const char* insert0, const char* insert1 = nullptr, const char* insert2 = nullptr,
                        const char* insert3 = nullptr);
// String resource group x 256 + number (the group taken to 24 bits) into `buffer` (256 bytes,
// terminated); false when there is no such string.
bool mGetGroupString(char* buffer, INT4 group, INT4 number);
// The message text of group and number with ^0 to ^3 replaced by the insert slots (a ^ followed
// by anything else stays). With `show` it goes to a box with the product name as caption and
// the exclamation icon; otherwise into `text`. False when there is no such string.
bool mGetMessageText(CmString& text, INT4 group, INT4 number, bool show);
// Queues a numbered message through the engine's message entry.
void mQueueMessageC(INT4 id, INT4 severity);
// The value in decimal into `buffer` (at least 12 bytes); returns the count written.
INT4 mFormatInteger(INT4 value, char* buffer);

// ---- engine constants and switches ----
double mGetPiC();
double mGetEC();
double mGetExpLimitC();  // the guarded exponent limit 86
double mGetCellLimitC(); // 2147000000
bool mIsProfessionalGraphicsC();
INT4 mGetCommandLineWidth();

// ---- text handles for the engine (arguments by reference) ----
// A zero-filled pooled block of length + 1 bytes.
void mAllocTextHandleE(ZHANDLE& handle, const INT4& length);
// Appends the field's text without its trailing blanks; returns the new text length (-1 for a
// null handle). The block grows when the text needs it.
INT4 mAppendTextHandleE(ZHANDLE& handle, const char* field, const INT4& length);
// Frees the block and clears the handle.
void mFreeTextHandleE(ZHANDLE& handle);

// ---- values ----
// Formats entry `entry` of the array at base+1 as a value of the column through the engine
// into a field of textLength - 1 characters and copies it, trailing blanks removed, into
// `text` (terminated).
void mFormatValueC(INT4 column, INT4 entry, INT4 base, INT4 justification, INT4 rejustify,
                   const CmFieldFormat& format, INT4 textLength, char* text);
// The engine's field format of a column of the current worksheet.
void mGetVariableFormatC(INT4 column, CmFieldFormat& format);

// ---- sorting ----
// Stable sort of the n 1-based positions in index(1..n) by keys(index(k)), ascending.
void mSortIndicesByKeyC(const UINT4* keys, INT4 ignored, INT4* index, INT4 n);

// Empties the insert slots (engine reset).
void mResetMessageInserts();
