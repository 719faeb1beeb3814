// The design menu's entries for a worksheet's mixture design: Analyze Mixture Design (its settings
// kept with the worksheet, the MixRegress commands queued and the model of each response stored
// for the plots and the Response Optimizer).
#pragma once

void mDoAnalyzeMixtureDesign();
