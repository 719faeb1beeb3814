// Variable names as engine routines use them: names and identifiers (C12, K3, M1) formatted into
// fixed-length fields for output, lookup by name, names set and cleared by commands with their
// checks, and the change notice that tells the worksheet, the data window and the DDE links that
// a variable changed. Engine texts are blank-padded fields of a given length.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <string>

// Flags of mFormatVarName.
enum : INT4 {
    VARNAME_FORCE_ID = 0x1,    // the identifier even for a named variable
    VARNAME_ALLOW_EMPTY = 0x2, // an unnamed variable gives blanks instead of its identifier
    VARNAME_LEFT = 0x4,        // trailing blanks dropped
    VARNAME_RIGHT = 0x8,       // text moved to the end of the field
    VARNAME_LONG = 0x10        // 31 characters instead of 8
};

// The name into `field` of `length` characters (blank-padded); with label flag 0x20 a temporary
// variable gives blanks. Returns the name's length.
INT4 mGetVarName(INT4 kind, INT4 number, INT4 labelFlags, char* field, INT4 length);
// The variable's name; a name-suppressed variable gives the empty name unless forced.
CmString mGetVarNameString(INT4 kind, INT4 number, bool force);
// The name or the identifier in a field of `fieldSize` (at least 9, 32 in the long form);
// `length` receives the characters used.
void mFormatVarName(INT4 kind, INT4 number, INT4 flags, char* field, INT4 fieldSize, INT4& length);
// The field of `width` characters used in output lines. Kind 1 is a number literal; form 0 the
// identifier, 1 the name or identifier, 2 the name or blanks; justification 1 right, 0 left,
// -1 none. Returns the length used.
INT4 mGetVarNameField(INT4 kind, INT4 number, char* field, INT4 width, INT4 form, INT4 justification,
                      INT4& length);
// The 8-character field of output lines holding a column's name, or its identifier when it has
// none (mGetVarNameField, form 1); blank-padded, justification as there.
std::string mColumnNameField(INT4 column, INT4 justification);
// Class-code form: flags 8 the identifier, 4 blanks for unnamed variables; 2 right, 1 left. The
// text ends with NUL; returns its length without trailing blanks.
INT4 mGetVarNameText(INT4 kind, INT4 number, INT4 flags, char* buffer, INT4 size);
// Named columns, then constants, then matrices, each from the lowest number in use; kind and
// number 0 when no name matches (letter case ignored).
void mFindVarByName(const char* name, INT4 length, INT4& kind, INT4& number);

// A name given by a command: checked (messages 38, 50, 73), set, then the change notice.
void mSetVarNameText(INT4 kind, INT4 number, const char* text, INT4 length);
void mValidateVarNameText(INT4 kind, INT4 number, const char* text, INT4 length, INT4 flags);
// Flags bit 1: set without checks; bit 2 with it: also mark it a macro name.
void mSetVarNameFromText(INT4 kind, INT4 number, const char* text, INT4 length, INT4 flags);
void mClearVarName(INT4 kind, INT4 number, bool noNotice);
// The syntax check, then the name must not belong to another variable (box 4110). 1 when valid.
INT4 mValidateNewVarName(INT4 kind, INT4 number, const char* name);

// The change notice of a variable of the current worksheet.
void mNoteVarChanged(INT4 kind, INT4 number);
// The same for a constant of which only the value changed (its name, kind and format stay).
void mNoteConstantValueChanged(INT4 number);
// Whether mNoteVarChanged marks the variable changed and sends its notices: it exists, and is not
// a running local macro's own.
bool mIsVarChangeNoticed(INT4 kind, INT4 number);
void mMarkWorksheetModified();
void mMarkWorksheetUnmodified();
// Whether a new worksheet may be opened for the command titled `title` (at most 13
// characters): 1 when memory suffices for one; otherwise "* NOTE * Command canceled." is
// written as a forced line and the answer is 0.
INT4 mConfirmNewWorksheet(const char* title, INT4 length, INT4& answer);
