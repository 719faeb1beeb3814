// The design menu's entries for a worksheet's mixture design: Analyze Mixture Design (its settings
// kept with the worksheet, the MixRegress commands queued and the model of each response stored
// for the plots and the Response Optimizer), Simplex Design Plot and Response Trace Plot (their
// settings records kept with the worksheet, the plot command queued).
#pragma once

void mDoAnalyzeMixtureDesign();
void mDoMixtureSimplexPlot();
void mDoMixtureTracePlot();
// Contour/Surface (Wireframe) Plots of the worksheet's mixture design.
void mDoMixtureContourSurface();
