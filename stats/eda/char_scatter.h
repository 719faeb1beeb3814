// The character scatter plots PLOT, LPLO, MPLO and TPLO (character graphs): a grid of print
// positions with a vertical and a horizontal axis, one symbol per occupied position (a count
// where several points meet), titles, labels, footnotes and a summary line.
#pragma once
#include "base/types.h"

class CellStore;

enum : INT4 { CHAR_PLOT = 1, CHAR_LETTER_PLOT = 2, CHAR_MULTIPLE_PLOT = 3, CHAR_THREE_VARIABLE_PLOT = 4 };

INT4 mReadCharPlot(INT4 kind);
INT4 mExecCharPlot();

// The character of a print position: the count of its points from 2 on ("+" from 10), else the
// plot kind's mark for the L-value (the letter, or the class mark of the three-variable plot).
char mChooseCharPlotSymbol(INT4 kind, char symbol, double value, INT4 count);
