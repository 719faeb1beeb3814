#include "stats/fitting/links.h"
#include "numeric/levels.h"
#include "stats/regression/fit.h"
#include "worksheet/cells.h"
