#include "session/output_state.h"

OutputState g_OutputState;
