#include "services/output_state.h"

OutputState g_OutputState;
