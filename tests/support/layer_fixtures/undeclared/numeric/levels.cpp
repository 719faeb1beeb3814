#include "services/messages.h"
#include "worksheet/cells.h"
