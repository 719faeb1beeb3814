// NAME: gives names to columns, stored constants and matrices from pairs of a variable and its
// new name in single quotes, read from the command's own text (over continuation lines).
#pragma once
#include "base/types.h"

class CellStore;

INT4 mExecNameVariables(CellStore& store);
