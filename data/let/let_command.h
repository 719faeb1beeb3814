// The LET command and the evaluator's entry for statements held in the reader's statement
// buffer: the statement is compiled, run against the current worksheet and its problems reported.
#pragma once
#include "base/types.h"

#include <string>

// Runs the statement in the statement buffer (LET, or a condition keyword). Returns 0 (the
// session goes on) in every case; callers learn of a failure through the message collector's
// error count. A flag of 0 skips the execution or the report.
INT4 mExecuteLetStatement(INT4 execute, INT4 report);

// The dispatcher's routine of LET.
void mExecuteLetCommand(INT4& result);

// The Calculator names a new column for its result in a NAME command queued before its LET. The
// next LET run erases that column again when it is still empty afterwards (the LET
// failed) and still bears the name, so that a failed calculation leaves no empty column behind.
void mEraseColumnUnlessLetFills(INT4 column, const std::string& name);
