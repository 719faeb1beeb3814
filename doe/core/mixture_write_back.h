// What a mixture design command, queued by a design dialog, writes back into the worksheet's
// stored design: the component bounds and linear constraints it finally used (possibly adjusted
// from the dialog's), so that the dialog shows them when it opens again. A typed command and a
// custom design leave the record alone. Also the check of the number of blocks two columns make.
#pragma once
#include "base/types.h"
#include "worksheet/doe_obj.h"

#include <vector>

class CmGrouping;

// Each returns true when it changed the record: only while the running design command came from
// a design dialog and the design state holds a design that is not a custom one. The forms without
// a design state work on the current worksheet's.
bool mStoreComponentLows(CmDOEObj& doe, const std::vector<double>& lows);
bool mStoreComponentHighs(CmDOEObj& doe, const std::vector<double>& highs);
// `values` holds `count` constraints of (components + 2) values each: the lower bound, one
// coefficient per component, the upper bound. The constraints the design had beyond `count` are
// zeroed.
bool mStoreLinearConstraints(CmDOEObj& doe, INT4 count, const std::vector<double>& values);
bool mStoreComponentLows(const std::vector<double>& lows);
bool mStoreComponentHighs(const std::vector<double>& highs);
bool mStoreLinearConstraints(INT4 count, const std::vector<double>& values);

// Groups the rows of the current worksheet by the two columns (0: no column) into `grouping`;
// true when there are at most 64 groups, else "The maximum number of blocks is 64." is queued
// as an error with the given delivery mode and false returned.
bool mCheckBlockCount(INT4 firstColumn, INT4 secondColumn, INT4 delivery, CmGrouping& grouping);
