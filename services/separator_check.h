// The check of the decimal and list separators the user chose against the characters the engine
// can use, and its warning. The separators are the program's own setting (the General
// preferences' "Decimal Separator" and "List Separator", "." and "," unless set), never the
// desktop's numeric locale: that is set for every program at once, and the command language and
// the scripts people exchange keep "." as the decimal point whatever the desktop's language.
#pragma once
#include "base/types.h"

#include <string>

// The separators the engine takes for a system list separator `list` and decimal separator
// `decimal`, the warning code (bits 1-256, see mSeparatorWarningText), and the characters the
// warning names.
struct SeparatorChoice {
    char list = ',', decimal = '.';
    INT4 code = 0;
    char badList = 0, badDecimal = 0;
    bool operator==(const SeparatorChoice&) const = default;
};
SeparatorChoice mChooseSeparators(char list, char decimal);

// The check with the given system separators: at start-up (or while the decimal separator in use
// is the system's) the engine's input and output decimal separators and its output list
// separator become the chosen ones; later a
// changed decimal separator only gives code 512. The first call remembers the start-up pair.
// Returns the code, which is kept for mShowSeparatorWarning.
INT4 mCheckSeparatorsWith(char list, char decimal, bool atStartup);
// The separators of the program's setting (read with the General preferences).
void mSetSeparatorSetting(char list, char decimal);
// The check with the separators of the program's setting.
INT4 mCheckSeparators(bool atStartup);
// The kept code.
INT4 mGetSeparatorWarningCode();
// The text of the warning for a code: the messages of its bits in order.
std::string mSeparatorWarningText(INT4 code, char badList, char badDecimal);
// When the warning switch is on and a code is kept: one message box (the program's title as
// caption) with the warning text; then the code is cleared.
void mShowSeparatorWarning();

void mResetSeparatorCheck(); // tests
