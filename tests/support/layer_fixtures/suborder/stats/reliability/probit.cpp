#include "stats/reliability/probit.h"
#include "stats/regression/logistic.h"
