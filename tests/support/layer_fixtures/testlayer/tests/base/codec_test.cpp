#include "worksheet/cells.h"
