// MROptimize: the session command that runs the multiple-response optimizer on fitted models
// (QUADRATICS, FACTORIALS or MODELS coefficient columns), found by the command table under MROP.
#pragma once

class CDLCommandBase;

// Runs the optimizer of the command's model kind; true when the run reached its end.
bool mExecMROptimize(CDLCommandBase* command);
