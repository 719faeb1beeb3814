// The macro statement reader: classifies one line of a macro (a line of a macro file, a
// subcommand or continuation line, or a line typed while a macro is paused) by its first word or
// two into a statement kind and, for control statements, a control code. Operands are neither
// checked nor stored here.
#pragma once
#include "base/types.h"

#include <string>

struct MacroLineInfo {
    INT4 kind = -1;   // statement kind (MSTMT_...), -1 for a session command
    INT4 code = -1;   // control code of kind 2
    INT4 start = 0;   // first non-blank position (1-based)
    INT4 end = 0;     // last position of the statement proper; 0 for a blank line
    INT4 scan = 0;    // position just past the first word
    std::string word; // the first word, upper case
    std::string text; // the line up to end (leading blanks kept)
};

// Classifies `line`. A header (MACRO, GMACRO) sets the macro level; a header of the other kind
// than the level already set reports macro error 28. GOTO and MLABEL have their label checked
// (macro error 53). A statement that takes no operands but has some writes the extra-text
// warning and is cut after its keyword or label. `inSubcommand` is set while the lines of a
// subcommand block are read.
void mMacroClassifyLine(const std::string& line, bool inSubcommand, MacroLineInfo& info);

// The first letters of a text, at most 4, upper-cased and blank-padded to 4.
std::string mMacroCommandWord(const std::string& text);
