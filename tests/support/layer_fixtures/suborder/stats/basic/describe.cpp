#include "stats/regression/logistic.h"
#include "stats/reliability/probit.h"
