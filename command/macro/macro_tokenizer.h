// The macro tokenizer and the small text routines that go with it. The macro processor reads its
// statements, declarations and command arguments with them, and so do other engine readers (the
// expression reader of LET among them): they behave the same whether or not a macro runs, except
// that outside a macro the input list separator also ends a name.
//
// Engine convention: arguments by reference, text as a character array with its length,
// positions 1-based (text[p - 1] is the character at p).
#pragma once
#include "base/types.h"

#include <string_view>

// Token types of mMacroNextToken.
enum : INT4 { MACRO_TOKEN_END = -99, MACRO_TOKEN_CHAR = -1, MACRO_TOKEN_NUMBER = 1, MACRO_TOKEN_NAME = 234 };

// Reads the next token of text(position..end). On return position is just past the token; token
// holds its characters blank-padded to capacity, tokenLength the number copied (at most
// capacity), value the number of a type-1 token (0 otherwise).
void mMacroNextToken(const char* text, INT4& position, const INT4& end, INT4& type, char* token,
                     INT4& tokenLength, const INT4& capacity, double& value);
// Reads a run of decimal digits from position; value is the run's value (the empty marker when
// the first character is no digit). position ends on the first non-digit or at end + 1.
void mMacroReadDigits(INT4& position, const char* text, const INT4& end, double& value);
// Splits a name token at its first ".": name length, suffix length and the suffix (0 none, the
// number for X.12, -1 for a variable suffix X.I). A bad suffix reports macro error 3.
void mMacroParseVariable(const char* text, const INT4& length, INT4& nameLength, INT4& suffixLength,
                         INT4& suffix);
// Recognises C5, K12, M2 and the indirect forms CK5, KK5, MK5: kind 3, 2 or 4, the global number
// and the local number (global + 4000, 1000 or 100). All three are -1 for any other text.
void mMacroParseVariableLiteral(const char* text, const INT4& length, INT4& kind, INT4& localNumber,
                                INT4& globalNumber);
// First non-blank position, last position of the statement proper (comment and trailing blanks
// removed; 0 when nothing is left) and last non-blank position of the whole line.
void mMacroTrimStatement(const char* text, const INT4& length, INT4& first, INT4& last, INT4& lastNonBlank);
// Upper-cases the letters of text(first..last).
void mMacroUpperCaseText(char* text, const INT4& length, const INT4& first, const INT4& last);
// target := the first count characters of source, blank-padded to targetLength.
void mMacroCopyText(const char* source, const INT4& length, char* target, const INT4& targetLength,
                    const INT4& count);
// The character at start opens a quoted text; closing := the position of its matching quote (a
// doubled quote stands for one) or -1.
void mFindClosingQuote(const char* text, const INT4& length, const INT4& end, const INT4& start,
                       INT4& closing);
// Copies source(1..count) to target writing one quote for each doubled quote; resultLength is the
// number of characters written. More than capacity characters reports macro error 55.
void mMacroCollapseQuotes(const char* source, const INT4& length, const INT4& count, char* target,
                          const INT4& targetLength, INT4& resultLength, const INT4& capacity);

// How the indirect literal forms read a stored constant: 1 and the value when constant k holds a
// number; the start-up hooks install it (app/hooks/macro_hooks.cpp). Without one, every constant reads as
// empty.
using MacroConstantReader = INT4 (*)(INT4 k, double& value);
void mSetMacroConstantReader(MacroConstantReader reader);
