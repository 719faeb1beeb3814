// STEP, stepwise regression: the reader of the command line and its subcommands, the question
// " More? (Yes, No, Subcommand, or Help)" between pages of steps, and the executor that hands
// the columns, settings and requests to the selection engine. The command runs in passes: the
// first parses the command line, each later one asks how to go on, until the engine or the
// user ends it.
#pragma once
#include "base/types.h"

// Runs the whole command (all its passes).
void mRunStepwiseCommand(INT4& result);
