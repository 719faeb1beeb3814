#include "graph/brushing_reset.h"

void mResetBrushing() {}
