#include "stats/regression/logistic.h"
#include "numeric/levels.h"
#include "stats/reliability/probit.h"
