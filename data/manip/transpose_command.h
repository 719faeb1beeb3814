// The TRANSPOSE command: k columns of n rows (or a matrix) become n columns of k rows (or a
// matrix), by default in a new worksheet with a column of labels naming each output row.
#pragma once

class CDLCommandBase;

bool mExecTranspose(CDLCommandBase* command);
