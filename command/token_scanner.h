// The token scanner: cuts the text of a statement line into tokens (numbers, variable
// references and names, quoted texts, function constructs, single characters and the statement
// end). It reads the reader's line buffer from its scan position and follows continuation lines
// (a final "&" or "++") by itself. Results are left in the reader state: tokenKind and
// tokenValue (see the token kinds below).
#pragma once
#include "base/types.h"
#include "worksheet/text_cells.h" // kCharsPerCell

#include <string>
#include <string_view>

// Token classes and types.
enum : INT4 { TOKEN_VALUE = 1, TOKEN_CHARACTER = 2 };
enum : INT4 {
    TOKEN_END = 1,
    TOKEN_CONTINUED = 2,
    TOKEN_VARIABLE = 3,
    TOKEN_FUNCTION = 4,
    TOKEN_NUMBER = 5,
    TOKEN_TEXT = 6,
    TOKEN_MISSING = 7,
};
// tokenKind of a quoted text; tokenValue then holds the index of its work area.
inline constexpr INT4 kTextTokenKind = 11;

// Scan contexts: normal; graph lists (function constructs and "*" between variables); model
// terms ("+", "=", "|" and "*" end a name).
enum : INT4 { SCAN_NORMAL = 0, SCAN_GRAPH_LIST = 1, SCAN_MODEL = 2 };
extern INT4 g_iScanContext;
// Exponents read since the data entry commands last set it to 0.
extern INT4 g_iExponentCount;

// Limits of variable numbers and texts.
inline constexpr INT4 kMaxColumnNumber = 4000;
inline constexpr INT4 kMaxConstantNumber = 1000;
inline constexpr INT4 kMaxMatrixNumber = 100;
inline constexpr INT4 kMaxNameLength = 31;
inline constexpr INT4 kMaxQuotedText = 260;

// The next token; a function construct in graph-list context is read at once.
void mScanArgument(INT4& tokenClass, INT4& tokenType, char& character);
// The next token with its kind and value; tokenKind, tokenValue and the scan position are then
// put back (after a continuation line the position becomes 1).
void mPeekArgument(INT4& tokenClass, INT4& tokenType, char& character, INT4& kind, double& value);
// The tokenizer behind both.
void mNextToken(INT4& tokenClass, INT4& tokenType, char& character);
// Reads the number whose first digit stands at `position`; the characters before it give its
// sign and prefix. Sets tokenKind and tokenValue and moves the position past the number.
void mParseNumber(INT4& position);
// Reads a word that starts with a letter at the scan position.
void mParseVariableWord(INT4& tokenType);
// Reads a quoted text or quoted name that starts at the scan position.
void mParseQuoted(INT4& tokenType);
// Reads a function construct such as MEAN(C1) at the scan position.
void mParseFunctionConstruct();

// Stores a text in a new work area of the cell store (cell 1 the length, then 8 characters a
// cell); with `collapseQuotes` the second of each pair of `quote` characters is dropped. The
// index of the work area, 0 when the store could not give one.
void mStoreTextAsWords(std::string_view text, bool collapseQuotes, char quote, INT4& index);
// Copies a stored text back into `buffer` (at most `length` characters; `length` returns the
// count copied) and returns the stored length; -1 for an index that holds no text.
INT4 mLoadTextFromWords(const INT4& index, char* buffer, INT4& length);
// The stored text as a string (empty for a bad index).
std::string mLoadTextFromWords(INT4 index);

// The scanners' reads of the current worksheet. No worksheet: nothing is named or defined.
// The kind (2, 3, 4) and number of the variable named `name` (compared in upper case, columns
// first, then constants, then matrices); kind 0 when there is none.
INT4 mScanFindVariableName(std::string_view name, INT4& number);
// The value of stored constant `number`; the empty marker when it is undefined.
double mScanConstantValue(INT4 number);
// True when the variable holds text.
bool mScanVariableHoldsText(INT4 kind, INT4 number);
// Rows of a column (0 when it has none).
INT4 mScanColumnRows(INT4 number);
// Value of row `row` of a column.
double mScanColumnValue(INT4 number, INT4 row);

// Scanner state back to its start (session start; tests).
void mResetTokenScanner();
