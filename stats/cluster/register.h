#pragma once

// The clustering commands: of observations, of variables, and k-means.
void mRegisterClusterCommands();
