// The order of the rows of a table of keys: the rows (numbers from 1) sorted by keys[k][row], the
// first key most significant, rows whose keys are all equal (==) kept in their given order, as
// a stable sort comparing with < gives them. The logistic regressions group equal predictor
// patterns by it.
#pragma once
#include "base/types.h"

#include <cstdint>
#include <vector>

// A key's value as an unsigned number in the same order as < orders the doubles (no NaN): the
// sign bit flipped for the positives, every bit flipped for the negatives; -0 is taken as +0.
uint64_t mPatternKeyBits(double v);

// Orders `rows` by sorting them on the first key and each run of rows tied on it by the next key,
// ties of every key by their given place. No key of the rows may be a NaN (< does not order it).
// keys[k] points at the values of key k, indexed by row number.
void mOrderRowsByKeys(const std::vector<const double*>& keys, std::vector<INT4>& rows);
void mOrderRowsByKeys(const std::vector<std::vector<double>>& keys, std::vector<INT4>& rows);

// The plain way: a stable sort of the rows comparing their keys with <.
void mOrderRowsByKeysComparing(const std::vector<std::vector<double>>& keys, std::vector<INT4>& rows);
