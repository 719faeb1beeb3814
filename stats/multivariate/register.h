// Registration of the multivariate commands with the dispatcher.
#pragma once

// Registers PCA, DISC and FACT; called once at start-up.
void mRegisterMultivariateCommands();
