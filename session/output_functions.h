// The output functions of class code and add-ins: plain functions over the output line engine
// and the number formats, taking their arguments by value. Texts are zero-terminated 8-bit
// strings (null puts nothing); no function reads past the text or the count it is given.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "worksheet/variable_id.h"

#include <string>
#include <string_view>
#include <vector>

void mLineInit();
void mLineClear();
void mPutLine();
void mPutLineAsError();
// Moves the session view's caret to the end, puts the text and ends the line.
void mPutStringAndLine(const char* text);
void mPutTextString(const char* text);
void mPutCmString(const CmString& text);
// Puts the first `count` characters of the text; a count beyond the text is reported and only
// the text's own characters are put.
void mPutNString(const char* text, INT4 count);
// The same, up to the last non-blank of those characters (at least one character).
void mPutTrimString(const char* text, INT4 count);
// Puts string resource `id` (its low 16 bits).
void mPutIDString(UINT4 id);
// Puts as many characters of the text as the current file name has.
void mPutFileName(const char* text);
void mPutSpace(INT4 n);
void mSetPutBufferPointer(INT4 n);
bool mLineCheck(INT4 n);
INT4 mGetOutputWidth();
void mPutListSeparator();

void mFPutData(double value, INT4 width, INT4 decimals);
// mFPutData, but a nonzero value that the decimals would show as 0 gets digits of its own.
void mNPutData(double value, INT4 width, INT4 decimals);
void mGPutData(double value, INT4 width, INT4 digits);
void mGIPutData(double value, INT4 width, INT4 digits);
void mEPutData(double value, INT4 width, INT4 digits);
void mPutInteger(INT4 value, INT4 width);
void mPutDataUsingGranularity(double value, INT4 maxWidth, INT4 digits);
void mFormatNumber(double value, INT4 digits, INT4* integerDigits, INT4* decimals);
// Formats the value into the first `width` bytes of the buffer (which holds width + 1) in
// fixed-point form, in exponent form when it does not fit, and terminates it.
void mFOutData(double value, INT4 width, INT4 decimals, char* buffer);
// One width and number of decimals for the values (those at or above the missing value skipped
// in the largest magnitude).
void mFormatArray(const double* values, INT4 count, INT4 digits, INT4 maxDecimals, INT4 maxWidth, INT4* width,
                  INT4* decimals);

// The name of variable (kind, number) in a field of `width` columns (the VARNAME_ flags of the
// line engine); `reserved` is not used.
void mPutVarLabel(INT4 kind, INT4 number, INT4 reserved, INT4 width, INT4 flags);
void mPutWorkVarLabel(CmVariableId id, INT4 width, INT4 flags);

void mPutPages(INT4 n);
void mWritePutBuffer(INT4 unit, INT4 clearFlag, INT4 lineCount);
// An error line with the whole text.
void mPutErrMsg(const char* text);
// Internal-error report of class code from its source file name and line.
void mPutAssertion(const char* fileName, INT4 line);
void mPutImportant();
// The echo of the pending command text before a command's first line.
void mReadyOutput();
// The first 80 characters become the title of the command's output section.
void mSetOutputTitle(const char* text);

// ---- Program-internal members of the family ----

void mPutCString(std::string_view text);
void mPutResourceString(UINT4 id);
void mPutErrMsgId(UINT4 id);
void mPutErrMsgIdByRef(const INT4& id);
void mReadyOutputWithKind(INT4 kind);
// Exactly `width` characters of the value in `out`.
void mFormatFixedToCString(double value, INT4 width, INT4 decimals, std::string& out);
void mFormatArrayVector(const std::vector<double>& values, INT4 digits, INT4 maxDecimals, INT4 maxWidth,
                        INT4& width, INT4& decimals);
// The smaller of the decimals of the smallest value (at `smallestDigits` significant digits)
// and of the largest (at `largestDigits`) over the range, at most `maximum`. A count of 0 runs
// to the end of the vector.
INT4 mDecimalsForRange(const std::vector<double>& values, INT4 smallestDigits, INT4 largestDigits,
                       INT4 maximum, INT4 startIndex, INT4 count);

// Registers the exported functions under their names for add-ins.
void mRegisterOutputExports();
