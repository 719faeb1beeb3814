#include "services/session_link.h"

#include "services/engine_support.h"
#include "services/output_state.h"
#include "services/yield_loop.h"

namespace {

CapturedSessionLink g_captured;
SessionLink* g_link = &g_captured;

} // namespace

void CapturedSessionLink::appendPendingOutput(std::string_view text, bool lineEnd) {
    if (!lineEnd) {
        partial += text;
        prompts.emplace_back(text);
        return;
    }
    std::string line = std::move(partial);
    partial.clear();
    line += text;
    lines.push_back({std::move(line), g_OutputState.bForceLine != 0});
}

void CapturedSessionLink::collectErrorText(std::string_view text, bool lineEnd) {
    errorText += text;
    if (lineEnd)
        errorText += '\n';
}

bool CapturedSessionLink::yieldAndCheckBreak() {
    mYieldLoop();
    return mGetUserBreak() != 0;
}

bool CapturedSessionLink::readReplyLine(std::string& reply) {
    // The typed reply ends the prompt's line in the session.
    partial.clear();
    if (replies.empty())
        return false;
    reply = std::move(replies.front());
    replies.pop_front();
    return true;
}

SessionLink& mSessionLink() {
    return *g_link;
}

void mSetSessionLink(SessionLink* link) {
    g_link = link != nullptr ? link : &g_captured;
}

CapturedSessionLink& mCapturedSessionLink() {
    return g_captured;
}

const std::vector<OutputLine>& mGetPendingOutput() {
    return g_captured.lines;
}

void mClearPendingOutput() {
    g_captured = CapturedSessionLink{};
}
