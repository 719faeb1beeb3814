// The interval command: the histogram's automatic interval choice over one or more columns, with
// the n + 1 cutpoints stored in an output column.
#pragma once

void mReadIntervalCommand();
void mExecIntervalCommand();
