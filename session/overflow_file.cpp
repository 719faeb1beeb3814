#include "session/overflow_file.h"

#include "worksheet/engine_words.h"

bool mChooseOverflowFile(std::string& /*path*/) {
    return mIsInteractive() != 0;
}
