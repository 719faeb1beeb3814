// The STACK and UNSTACK commands: groups of columns put one below the other with a subscripts
// column, and the rows of columns spread over groups of columns by subscripts or one per row.
#pragma once

class CDLCommandBase;

bool mExecStack(CDLCommandBase* command);
bool mExecUnstack(CDLCommandBase* command);
