// Simple correspondence analysis of a two-way contingency table: the table from raw categories
// or given as columns, its profiles, expected frequencies, distances and inertias, the principal
// axes with the contributions of rows and columns, supplementary points and stored coordinates.
#pragma once
#include "base/types.h"

void mParseCA();
void mExecCA();
