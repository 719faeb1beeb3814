#include "stats/model_terms/glm_state.h"

#include "services/output_state.h"

GlmState g_GlmState;

INT4 mGlmDefaultBrief(INT4 sessionLevel) {
    return sessionLevel == 7 || sessionLevel <= 3 ? sessionLevel : 2;
}

void mResetGlmState() {
    g_GlmState = GlmState{};
    g_GlmState.i4Brief = mGlmDefaultBrief(g_OutputState.iDetailLevel);
}
