// The frame element subcommands AXIS, TICK, GRID and REFERENCE: each becomes a record of the
// graph command's record area, followed by the items of its attribute sub-subcommands (line,
// label and text attributes, SIDE, and TICK's own NUMBER, NMAJOR, NMINOR, ORIENT and LENGTH);
// and the XYSAME level of the scatter plot.
#pragma once
#include "base/types.h"

class CellStore;

void mReadAxisSubcmd(INT4& ignored, INT4& abort, CellStore& store);
void mReadTickSubcmd(INT4& ignored, INT4& abort, CellStore& store);
void mReadGridSubcmd(INT4& ignored, INT4& abort, CellStore& store);
void mReadReferenceSubcmd(INT4& ignored, INT4& abort, CellStore& store);
// Sets the XY-same flag and reads XYMIN and XYMAX lines in a level of their own.
void mReadXYSameLevel(INT4& ignored, INT4& abort);

// The direction of a frame element from argument 1 (1 and 2 exchanged in a transposed graph
// when given as numbers), with the matrix plot's and time series plot's checks; false when the
// subcommand was ignored.
bool mReadFrameDirection(INT4& direction, INT4& ignored, INT4& abort, CellStore& store);
// Whether a frame direction is a categorical axis; `counts` also takes the time-scale directions
// 11 to 13 as categorical (tick counts are refused there).
bool mIsCategoricalDirection(INT4 direction, bool counts);
