// The optimization plot's graph window: the picture drawn through the graph engine.
#include "doe/optimizer/mr_opt_plot.h"

void CmMROptPlot::mRenderWindow(bool) {}

void CmMROptPlot::mRedrawWindow() {}
