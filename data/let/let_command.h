// The LET command and the evaluator's entry for statements held in the reader's statement
// buffer: the statement is compiled, run against the current worksheet and its problems reported.
#pragma once
#include "base/types.h"

// Runs the statement in the statement buffer (LET, or a condition keyword). Returns 0 (the
// session goes on) in every case; callers learn of a failure through the message collector's
// error count. A flag of 0 skips the execution or the report.
INT4 mExecuteLetStatement(INT4 execute, INT4 report);

// The dispatcher's routine of LET.
void mExecuteLetCommand(INT4& result);
