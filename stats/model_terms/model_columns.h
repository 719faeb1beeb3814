// The column lists of the model commands' subcommands: column lists with ranges, storage
// columns (one per response), single columns (weights, leverages), and the model statement read
// again once a covariate list has said which names are covariates.
#pragma once
#include "base/types.h"

#include <vector>

struct ModelText;

// A list of columns with ranges written C1-C3, at most 50; `covariates` names the list in the
// message of a list too long. False after an error.
bool mReadColumnList(std::vector<INT4>& columns, bool covariates);
// True (after message 193) when a column of the list holds text.
bool mRefuseTextColumns(const std::vector<INT4>& columns);
// The storage columns of a subcommand, one per response, into listAt; `flag` (when given) := 1.
// On error both stay as they were.
void mReadStorageColumns(INT4& listAt, INT4* flag);
// One column; anything else is refused with `message`. With refuseText a text column is refused.
void mReadOneColumn(INT4& column, const char* message, bool refuseText);
// The covariate list of a COVA line: at least one column, none of text. False after an error.
bool mReadCovariateList(std::vector<INT4>& columns);
// Keeps the covariate list as the model's covariates; false when no work area is left.
bool mStoreCovariates(const std::vector<INT4>& columns);
// Reads the model statement `saved` again with the covariates now known; a failure is left in
// the model text's failure word.
void mRereadModel(const ModelText& saved);
