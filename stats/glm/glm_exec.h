// The executor of the GLM command: checks the columns and rows of the model the reader left in
// the model storage and the GLM work state, codes the factors, fits every response and prints
// the factor table, the analysis of variance and coefficient tables and the unusual
// observations, and stores the requested columns.
#pragma once
#include "base/types.h"

void mRunGlm();
