#include "session/output_line.h"

#include "command/ksx_message.h"

namespace {

constexpr INT4 kSystemError = 63; // "Error in Kestrix system.  Please send ..."

std::vector<OutputLine> g_pendingOutput;

} // namespace

void mPutInternalError(std::string_view module, std::string_view label) {
    std::string line = "* ASSERTION FAILED IN MODULE ";
    line += module;
    line += " AT LINE ";
    line += label;
    g_pendingOutput.push_back({std::move(line), true});
    mQueueMessage(kSystemError, ERROR_MSG);
}

const std::vector<OutputLine> &mGetPendingOutput() {
    return g_pendingOutput;
}

void mClearPendingOutput() {
    g_pendingOutput.clear();
}
