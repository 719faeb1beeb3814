// RAND: the factors of a model declared random.
#pragma once

// Reads the RAND subcommand's list: every entry a main effect of the model; the random list of
// the model storage then refers to those terms.
void mReadRandomFactors();
