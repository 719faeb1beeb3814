// Output units other than the session: formatted sequential files that receive one record per
// output line. The output-file command attaches a file to a unit number; the line engine writes
// records to it. A page break is a record holding the form-feed character.
#pragma once
#include "base/types.h"

#include <cstdio>
#include <string_view>

// Attaches an open file to `unit` (replacing an earlier one; the caller keeps ownership).
void mAttachOutputUnit(INT4 unit, std::FILE* file);
// Detaches the file of `unit`, if any.
void mDetachOutputUnit(INT4 unit);
// Writes `record` and a line end to `unit`. Returns 0, or the system's error code when the
// unit has no file or the write failed.
INT4 mWriteUnitRecord(INT4 unit, std::string_view record);
// Detaches every unit (session start; tests).
void mDetachAllOutputUnits();
