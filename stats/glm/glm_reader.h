// The reader of the GLM command: the model statement (responses = terms) and the subcommand
// lines, checked and left in the model storage and the GLM work state. A line that fails may be
// typed again at the keyboard; from an exec file or macro the remaining subcommand lines are
// passed over and the command does not run.
#pragma once
#include "base/types.h"

void mReadGlmCommand(INT4& result);
// Runs the command the reader accepted.
void mExecGlm(INT4& result);
// 1 when the last reading ended with ABORT or passed lines over: the command does nothing.
INT4 mGlmCommandAborted();
