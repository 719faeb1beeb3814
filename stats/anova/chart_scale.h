// The scale of a character interval chart: the value of one chart column, the first labelled
// value and the columns before it, for a range of values and a chart width.
#pragma once
#include "base/types.h"

// lo..hi drawn in about W columns: step (value per column), first label F (labels stand every
// 10 steps) and o, the columns before the first label.
void mChooseChartScale(const double& lo, const double& hi, const INT4& W, double& step, double& F, INT4& o);
