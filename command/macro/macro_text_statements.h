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
// TSTMNX c k: writes the column that lies k elements after column c among the running routine's
// columns (-1 when there is none).
void mExecTstmnx(const std::string& line);
// MTITL 'text' [n]: writes the text (at most 80 characters) into the session as a title line of
// attribute n (0 when none), and into an open journal between two blank records.
void mExecMtitl(const std::string& line);
