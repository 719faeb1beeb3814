#include "command/skip_after_error.h"

#include "command/statement_reader.h"
#include "services/output_line.h"
#include "services/statement_state.h"

#include <string>

namespace {

constexpr int kMaxSkippedLines = 30000;

} // namespace

void mSkipAfterError() {
    StatementState& s = g_StatementState;
    s.iReaderMode = READ_SKIP_AFTER_ERROR;
    int skipped = 0;
    for (int i = 0; i < kMaxSkippedLines; ++i) {
        mReadStatement();
        if (s.bEndOfInput > 0) {
            ++skipped;
            break;
        }
        if (s.iCommandGroup > 0) {
            g_FreeReadState.needNewLine = false;
            break;
        }
        ++skipped;
    }
    if (skipped > 0) {
        mLinePutText("* " + std::to_string(skipped) + " lines bypassed");
        mLineEnd();
    }
    s.iReaderMode = READ_COMMAND;
}
