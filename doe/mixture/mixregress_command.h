// The session command MIXREG (command table entry "MIXR"): reads the model and its subcommands
// from the definition-layer command, fits the mixture regression of every response, prints the
// coefficient tables, the fit summary, the analysis of variance and the unusual observations,
// and stores the requested per-observation results and coefficients.
#pragma once

class CDLCommandBase;

bool mExecMixRegress(CDLCommandBase* command);
