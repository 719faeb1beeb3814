// RSMOOTH: splits a sequence into smooth + rough with the 3RSSH or the 4253H compound smoother
// of running medians, each applied twice.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mReadResistantSmooth(CellStore& store);
INT4 mExecResistantSmooth(CellStore& store);
