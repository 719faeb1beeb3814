// The residual graphs of the mixture regression (MIXREG), drawn by the residual-graph object of
// the definition-layer regressions from the fitted values and residuals the mixture regression
// computed. The command layer's mixture regression finds the routine by its exported name.
#pragma once

class CDLCommandBase;
struct MixRegFit;

// Draws the graphs that the command's GHISTOGRAM, GNORMAL, GFITS, GORDER and GVARIABLE
// subcommands ask for (the residual kind of RTYPE), for every response of `fit`. True when
// nothing was asked for or every graph was drawn.
bool mDrawMixtureResidualGraphs(CDLCommandBase* command, const MixRegFit* fit);
