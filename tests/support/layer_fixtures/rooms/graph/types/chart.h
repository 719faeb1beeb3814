#pragma once
#include "graph/kit/wrap.h"
#include "worksheet/cells.h"
