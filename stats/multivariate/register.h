// Registration of the multivariate commands with the dispatcher.
#pragma once

// Registers PCA; called once at start-up.
void mRegisterMultivariateCommands();
