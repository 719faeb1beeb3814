// The order of the rows of a table of keys: the rows (numbers from 1) sorted by keys[k][row], the
// first key most significant, rows whose keys are all equal (==) kept in their given order, as
// a stable sort comparing with < gives them. The logistic regressions group equal predictor
// patterns by it.
#pragma once
#include "base/types.h"

#include <vector>

// Orders `rows` by ranking each key's distinct values (a hash of the values, a sort of the
// distinct ones) and sorting by the ranks with one stable counting pass per key, the last key
// first. No key of the rows may be a NaN (< does not order it).
void mOrderRowsByKeys(const std::vector<std::vector<double>>& keys, std::vector<INT4>& rows);

// The plain way: a stable sort of the rows comparing their keys with <.
void mOrderRowsByKeysComparing(const std::vector<std::vector<double>>& keys, std::vector<INT4>& rows);
