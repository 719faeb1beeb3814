// The temporary column that a design plot keeps while it is drawn (the evaluated model of a
// mixture or design plot): remembered when the plot text is built, erased when the plot command
// has run. The refit that fills the column makes it an ordinary column, so the erase removes it
// whatever its mark: a user's worksheet never keeps a column from drawing a plot. The mark
// belongs to the run of queued commands that holds the plots (command/command_feed.h): once that
// run is over, whether its plots ran or not, the mark is forgotten and erases nothing.
#pragma once
#include "base/types.h"

// Remembers `column` as the design plot's temporary column for one more queued plot (contour
// and surface plots of one dialog share the column); 0 forgets the column and every pending plot.
void mSetDesignTempColumn(const INT4& column);
// The remembered column, 0 when none (or when the run that queued its plots is over).
INT4 mDesignTempColumn();
// After a plot command: erases the remembered column, if any plot is still pending, and forgets
// it after the last pending plot; returns 1.
INT4 mEraseDesignTempColumn();
