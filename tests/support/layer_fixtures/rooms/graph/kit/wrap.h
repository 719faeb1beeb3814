#pragma once
#include "graph/types/chart.h"
#include "worksheet/cells.h"
