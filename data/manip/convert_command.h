// The CONVERT command: translates a data column through a conversion table held in two columns.
#pragma once
#include "base/types.h"

// CONVERT F T D O: each value of D found in F becomes the value in the same row of T.
void mConvertCommand(INT4& result);
