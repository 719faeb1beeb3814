// %ROBUST: the Taguchi analysis that the Analyze Taguchi Design dialog asks for, supplied by the
// program as a macro of that name (a ROBUST.MAC file found first is run instead). It reads the
// inner array's factor columns (Inner) and the response columns (Response), computes each run's
// statistics (static: S/N ratio by Higher, Lower, Nom1 or Nom2, means, standard deviations;
// dynamic, with the signal column of Dynamic: slopes, intercepts, root mean square errors and the
// dynamic S/N ratio through the reference point Yref/Sref unless NoRef), prints the response
// tables asked for (TSN, Tmeans, Tslopes, Tstds) and stores the run statistics in the columns
// named by Snratio, Lstdevs, Stdevs, Means, Cv, Slopes and Intercepts.
#pragma once
#include <string>
#include <vector>

// Runs the analysis for the invoking statement's lines.
void mRunRobustMacro(const std::vector<std::string>& lines);
// Registers %ROBUST and %PREDICT with the macro invocation.
void mRegisterTaguchiMacros();
