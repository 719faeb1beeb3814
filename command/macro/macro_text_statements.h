// Statements that exist only in macros and fill stored constants: KKSET (text), KKNAME (the
// name of a variable), KKCAT (two texts joined) and MTYPE (the kind of a variable). Each reads
// its operands from the statement's line; names resolve through the running macro's names, then
// the worksheet's.
#pragma once
#include <string>

void mExecKkset(const std::string& line);
void mExecKkname(const std::string& line);
void mExecKkcat(const std::string& line);
void mExecMtype(const std::string& line);
