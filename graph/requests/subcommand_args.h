// The utilities with which graph subcommand readers turn the arguments of the subcommand just
// read into value lists and label sources, check them, and write what they read as records into
// the graph request's record area; the direction and grouping-column arguments that many graph
// subcommands share; and, at drawing time, the text of one label by position.
//
// Output arrays are 8-byte cells numbered from 1: slot s is out[s - 1]. A value list there is its
// count n in slot B and the bases of its C parallel lists in slots B + 1 .. B + C (value k of a
// list at base b is cell b + k). A label source is three slots: the source (0 none, minus a
// column, plus an integer list of text references), the count and the width.
//
// Readers report a user error by ignoring the subcommand: `ignored` is set, and `abort` when the
// remaining subcommands are skipped too.
#pragma once
#include "base/types.h"

#include <string>

class CellStore;

// ---- records of the parse path: an 80-word area that grows block by block
void mBeginSubcmdRecords(CellStore& store);
void mOpenSubcmdRecord(const INT4& code, const double* body, const INT4& count, CellStore& store);
void mAddSubcmdValue(const double* words, const INT4& count, CellStore& store);
void mCloseSubcmdRecord(CellStore& store);
void mAppendRecordWords(const double* words, const INT4& count, CellStore& store);

// ---- arguments
enum : INT4 { SUBC_VALUES_REAL = 1, SUBC_VALUES_INTEGER = 2 };
void mReadSubcmdLists(const INT4& position, const INT4& slot, const INT4& lists, const INT4& type,
                      const double& lower, const INT4& inclusive, const INT4& maxCount, const INT4& capacity,
                      const INT4& missingAllowed, double* out, INT4& ignored, INT4& abort, CellStore& store);
void mReadSubcmdArgs(const INT4& position, const INT4& slot, const INT4& type, const double& lower,
                     const INT4& inclusive, const INT4& maxCount, const INT4& capacity, double* out,
                     INT4& ignored, INT4& abort, CellStore& store);
// All the subcommand's arguments: count in slot 2, base in slot 3.
void mReadSubcmdValues(const INT4& type, const double& lower, const INT4& inclusive, const INT4& maxCount,
                       const INT4& capacity, double* out, INT4& ignored, INT4& abort, CellStore& store);
void mReadLabelArgs(const INT4& position, const INT4& slot, const INT4& maxCount, const INT4& capacity,
                    double* out, INT4& ignored, INT4& abort, CellStore& store);
void mCheckArgKindsUniform(const INT4& position, INT4& ignored, INT4& abort);
// Direction 1, 2 (3 in a 3-D graph) or minus a data column of the request's graphs.
void mReadDirectionArg(const INT4& argument, INT4& direction, INT4& ignored, INT4& abort, CellStore& store);
// Grouping columns: out[0] their count, out[1] the index of their integer list.
void mReadGroupColumns(INT4 out[2], INT4& ignored, INT4& abort, CellStore& store);
void mCheckGroupColumn(const INT4& column, INT4& ignored, INT4& abort, CellStore& store);
// The text of label i of a label source (cyclic 1: positions past the end wrap round); the
// caller's field is `length` characters, blank-filled; `trimmed` the position of its last
// non-blank character.
void mGetLabelText(const INT4& source, const INT4& position, const INT4& cyclic, char* field,
                   const INT4& length, INT4& trimmed, const CellStore& store);

// Per-graph words the readers consult: variables may not be directions (control charts); the
// graph is a time series plot (its directions need no range check).
extern INT4 g_NoVariableDirections;
extern INT4 g_TimeSeriesPlotFlag;
