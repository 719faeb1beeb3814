// The character contour plot (CONTOUR while character graphs are on) of Z over a regular grid of
// X (down the page) and Y (across), in bands of letters and punctuation; and GRID, which fills
// two columns with the X and Y coordinates of a grid sized to the character page.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mMakeContourGrid(CellStore& store);
INT4 mReadCharContour(CellStore& store);
INT4 mExecCharContour(CellStore& store);

// The axis of a contour grid over minimum..maximum with `positions` positions: the increment,
// the reference value and the first and last position indexes, all inside the range.
void mChooseContourGridAxis(const double& minimum, const double& maximum, const INT4& positions,
                            double& increment, double& reference, INT4& low, INT4& high);
