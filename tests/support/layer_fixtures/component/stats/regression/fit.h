#include "numeric/levels.h"
#include "stats/fitting/links.h"
#include "worksheet/cells.h"
