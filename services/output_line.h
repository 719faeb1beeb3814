// The output line engine. Every textual result of the session is built piece by piece in one
// line buffer of 515 columns and then ended: ending decides whether the line is written at all
// (detail level, user break, a listing stopped at the continue prompt), keeps pages and screens,
// sends the line to the output unit and the session, counts it and clears the buffer.
//
// Columns are numbered from 1; the text of a line runs from the column after the left margin to
// the high-water column. Engine routines take their arguments by reference and text as address
// and length (a string_view): no routine reads past the text it is given.
#pragma once
#include "base/types.h"
#include "services/session_link.h" // where finished session lines go

#include <string>
#include <string_view>
#include <vector>

inline constexpr INT4 kOutputLineColumns = 515;
inline constexpr INT4 kOutputLineLastWritten = 514; // nothing past this column is written out

// The line: columns 1..515 (index 0 unused), the column of the last character put, the last
// column that belongs to the line and the left margin.
extern char g_szOutputLine[kOutputLineColumns + 1];
extern INT4 g_iLinePos;
extern INT4 g_iLineHighWater;
extern INT4 g_iLeftMargin;

// Margin 1, high-water 515, then clear: the whole buffer is blanked.
void mLineReset();
// Blanks the used part of the line; position and high-water become the margin.
void mLineClearBuffer();

// Appends the first `count` characters of `text` (never more than it holds); nothing when the
// count is 0 or less. A put that would pass column 515 stops there.
void mLinePutString(const INT4& count, std::string_view text);
void mLinePutChars(std::string_view text, const INT4& count);
// Appends the first `count` characters up to their last non-blank one; an all-blank text, or a
// count of 0 or less, still appends the first character (a blank for an empty text).
void mLinePutTrimmed(std::string_view text, const INT4& count);
void mLinePutChar(char c);
// Appends a whole text (class code and the collector).
void mLinePutText(std::string_view text);
// Advances the position by `n` columns; the skipped columns stay blank.
void mLineSkip(const INT4& n);
// The next character goes to column margin + n.
void mLineSetPosition(const INT4& n);
// True when `n` more characters fit before the output width.
bool mLineHasRoom(const INT4& n);
// Appends as many characters of `text` as the current file name of the file commands has.
void mLinePutFileName(std::string_view text);
// Appends the output list separator of the locale settings.
void mLinePutListSeparator();

// Flags of mLinePutVarName.
enum : INT4 {
    PUTVAR_CENTRE = 1,
    PUTVAR_RIGHT = 2,
    PUTVAR_BLANK_UNNAMED = 4, // an unnamed variable leaves the field blank
    PUTVAR_NUMBER_FORM = 8,   // always C, K or M and the number
    PUTVAR_LONG = 16,         // names of up to 31 characters instead of 8
};

// The name of variable (kind, number) of the current worksheet, as the engine shows it: its name
// cut to 8 characters (31 with PUTVAR_LONG), else the number form (C1, K2, M3); blank for an
// unnamed variable with PUTVAR_BLANK_UNNAMED. `request` takes the PUTVAR_NUMBER_FORM,
// PUTVAR_BLANK_UNNAMED and PUTVAR_LONG flags above. Empty for a kind that is not a variable kind.
std::string mFormatVarNameText(INT4 kind, INT4 number, INT4 request);

// Where mFormatVarNameText finds the names: the worksheet layer installs a formatter that gives
// the text described there for a variable kind (services/variable_kind.h). Without one (or after
// installing nullptr) no variable has a name: the number form, cut to 8 characters (31 with
// PUTVAR_LONG), or blank for PUTVAR_BLANK_UNNAMED without PUTVAR_NUMBER_FORM.
using VarNameFormatter = std::string (*)(INT4 kind, INT4 number, INT4 request);
void mSetVarNameFormatter(VarNameFormatter formatter);
// While a local macro runs, a worksheet variable without a name of its own is shown by the
// macro's name for it (X, or X.3 for an element of a block), cut to 8 characters, unless the
// number form is asked for. The macro layer installs where that name comes from: false when
// the variable has a name or the macro has none for it.
using MacroVarNameSource = bool (*)(INT4 kind, INT4 number, std::string& name);
void mSetMacroVarNameSource(MacroVarNameSource source);
// Appends a variable's name in a field of `width` columns (0: the name's own length; a longer
// name is cut), left-justified unless the flags centre or right-justify it. `reserved` is not
// used.
void mLinePutVarName(const INT4& kind, const INT4& number, const INT4& reserved, const INT4& width,
                     const INT4& flags);

// The by-variables of the running command and their values in each group.
struct ByGroupTable {
    std::vector<INT4> columns; // column numbers of the by-variables, in the order given
    // The value of by-variable j (from 1) in group g (from 1): values[(g - 1) * columns.size() + j - 1].
    std::vector<double> values;
};
// Appends "name = value" for by-variables `first` to `last` in group `group`, two columns apart,
// starting a new line when fewer than 20 columns are left. A range outside the command's
// by-variables is an internal error; the caption is still written for the part that exists.
void mLinePutByCaption(const INT4& group, const INT4& first, const INT4& last, const ByGroupTable& table);

// Ends the line: writes it unless it is suppressed, with paging, and clears it.
void mLineEnd();
// Ends the line as a forced line: shown even at detail level 0, after a user break and while an
// output file without session echo is current.
void mLineEndAsError();
// Writes the line to `unit` with paging, counted as `lineCount` lines; clears it when
// `clearFlag` is 1.
void mLineWrite(const INT4& unit, const INT4& clearFlag, const INT4& lineCount);
// Writes the text of the line as one record to `unit`; does not clear.
void mLineWriteToUnit(const INT4& unit);
// Page control: n >= 0 keeps the next n lines together; -1 a new page now; -2 the output
// file's page break before a prompt; -3 a forced new page; -4 the same without the prompt.
void mLinePageControl(const INT4& n);

// Ends the current line, then writes "* ERROR * " and the first `count` characters of `text`
// as a forced line, and raises the error state.
void mPutErrorLine(const INT4& count, std::string_view text);
// The same for the whole of `text`.
void mPutErrorLine(std::string_view text);
// Internal-error report of an engine module: appends "* ASSERTION FAILED IN MODULE <module> AT
// LINE <label>" to the line in progress (module of 8 characters, label of 6), ends it as a
// forced line and queues message 63. The caller goes on with a fallback.
void mPutInternalError(std::string_view module, std::string_view label);
// The first 80 characters (blank padded) become the title of the command's output section.
void mSetOutputTitleText(std::string_view text);
// Brings the session window forward when lines reach it.
void mImportantOutput();
