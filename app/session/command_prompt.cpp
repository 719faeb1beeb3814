#include "app/session/command_prompt.h"

namespace {
CmCommandPrompt s_prompt;
}

CmCommandPrompt& mCommandPrompt() {
    return s_prompt;
}

void mResetCommandPrompt() {
    s_prompt = CmCommandPrompt{};
}
