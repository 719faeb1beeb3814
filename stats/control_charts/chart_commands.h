// The control chart commands XBAR, SCHA, RCHA, PCHA, NPCH, UCHA, CCHA, MACH, ICHA, MRCH and
// EWMA (one reader and one executor each, shared by the graphics and the character version) and
// the test defaults command.
#pragma once
#include "base/types.h"

// Reads the arguments and subcommands of a chart of the given kind into g_ControlChartSettings.
void mReadControlChart(INT4 kind);
// Runs the chart the reader prepared.
void mExecControlChart(INT4 kind);
// Reads the subcommand lines of a chart command; false when reading was aborted or stopped.
bool mReadControlChartSubcommands();
// The (test, K) pairs of the current statement applied to the 8 values of `target`, which keeps
// its values unless every pair is valid. `subcommand`: the DEFT subcommand, else the command.
bool mParseTestParameters(bool subcommand, double* target);
// DEFT: the session's default test parameters (no arguments: back to 3, 9, 6, 14, 2, 4, 15, 8).
void mExecTestDefaults();
