// BLOG, binary logistic regression: the reader of the model equation (response = terms) and of
// the subcommands, the data checks, the response order and reference levels, the patterns of the
// usable rows, and the executor that fits the model and writes the report.
#pragma once
#include "base/types.h"

void mReadBinaryLogistic(INT4& result);
void mExecLogistic(INT4& result);
