// BLOG, OLOG and NLOG, binary, ordinal and nominal logistic regression: the reader of the model equation
// (response = terms) and of the subcommands, the data checks, the response order and reference levels, the
// patterns of the usable rows, and the executor that fits the model and writes the report.
#pragma once
#include "base/types.h"

void mReadBinaryLogistic(INT4& result);
void mReadOrdinalLogistic(INT4& result);
void mReadNominalLogistic(INT4& result);
void mExecLogistic(INT4& result);
