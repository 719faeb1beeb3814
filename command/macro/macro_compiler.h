// The macro compiler: reads the routines of a macro file into statements, checks their block
// structure and turns them into code records with linked jumps, links GOTO to MLABEL and
// resolves the targets of calls (routines of the same file, or further macro files, which are
// added to the program to be compiled in turn).
#pragma once
#include "command/macro/macro_program.h"

#include <functional>
#include <string>
#include <vector>

// Gives the next line of a macro file; false at its end.
using MacroLineSource = std::function<bool(std::string& line)>;

// Compiles every routine of the file that `source` reads into `file.routines`.
void mMacroCompileFile(const MacroLineSource& source, MacroFile& file);

// Turns the statements of one routine (its header first, ENDMACRO last) into code. Writes the
// error line of the open block and macro error 13 at the first statement out of place, and
// returns false then.
bool mMacroCompileBlocks(const std::vector<MacroStatement>& statements, std::vector<MacroRecord>& code);

// Links every GOTO of a routine to its MLABEL (macro errors 38, 39) and checks that no label
// is given twice (macro error 31).
void mMacroLinkLabels(std::vector<MacroRecord>& code);

// Fills in the call targets of the routines of file `index`: 100 x file + routine, a new file
// entry for a macro file not met before. A routine name the file lacks is macro error 18.
void mMacroResolveCalls(MacroProgram& program, INT4 index);

// The file name of a call or invocation line after its keyword: quoted or up to a blank, a
// final "." or ";" ignored.
std::string mMacroReadFileName(const std::string& text);

// What a compiled file takes of its work areas: program words (a 10-word prefix, per routine its
// name word, 9 words of counts, 6 words per template entry and declaration, 3 per default entry
// and its code records, and a directory word) and text characters (the routine's name and every
// stored line, each followed by a separator).
void mMacroFileAreaUse(const MacroFile& file, INT4& programWords, INT4& textChars);
