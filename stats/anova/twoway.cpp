#include "stats/anova/twoway.h"

TwoWayState g_TwoWayState;

void mReadTwoWayCommand(INT4&) {}
void mRunTwoWayAnova(INT4&) {}
