#pragma once
// Short names for the session's shared states, for the sources of the command loop that use
// them on nearly every line.
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"

namespace state_names {
inline StatementState& S = g_StatementState;
inline OutputState& O = g_OutputState;
inline SessionControl& C = g_SessionControl;
inline FreeReadState& R = g_FreeReadState;
} // namespace state_names
