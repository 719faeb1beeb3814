// Brushing state that the data window keeps for the graph engine.
#pragma once

// Clears the data window's brushing switch after the worksheet's variables were reset. The
// data window keeps no brushing switches yet, so there is nothing to clear.
void mResetBrushing();
