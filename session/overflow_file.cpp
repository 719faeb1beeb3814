#include "session/overflow_file.h"

#include "worksheet/engine_words.h"

namespace {
constinit OverflowFilePrompt s_prompt = nullptr;
} // namespace

void mSetOverflowFilePrompt(OverflowFilePrompt prompt) {
    s_prompt = prompt;
}

bool mChooseOverflowFile(std::string& path) {
    if (mIsInteractive() == 0)
        return false;
    return s_prompt == nullptr || s_prompt(path);
}
