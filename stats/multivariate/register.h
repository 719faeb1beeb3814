// Registration of the multivariate commands with the dispatcher.
#pragma once

// Registers PCA and DISC; called once at start-up.
void mRegisterMultivariateCommands();
