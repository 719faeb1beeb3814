#include "command/runtime_error_stack.h"

#include "base/assert.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr const char* kCaption = "KESTRIX";

std::vector<INT4> g_codes;
INT4 g_count = 0;
CtrlKeyQuery g_ctrlKey = nullptr;

bool ctrlHeld() {
    return g_ctrlKey != nullptr && g_ctrlKey();
}

std::string text(INT4 id) {
    std::string out;
    host::loadString(static_cast<uint32_t>(id), out);
    return out;
}

} // namespace

INT4 mPushRunTimeError(INT4 code) {
    g_codes.push_back(code);
    return ++g_count;
}

INT4 mGetRunTimeErrorCount() {
    return g_count;
}

void mClearRunTimeErrors() {
    g_codes.clear();
    g_count = 0;
}

bool mGetRunTimeErrorTextIds(INT4 code, INT4& cause, INT4& action) {
    if (code < 0 || code > kLastRunTimeErrorCode)
        return false;
    if (code <= 14)
        cause = 5011 + code;
    else if (code <= 24)
        cause = 5012 + code;
    else if (code == 28)
        cause = 5035;
    else if (code == 36)
        cause = 5016;
    else
        cause = 5006 + code;
    action = code == 36 ? MSG_PASSWORD_PROTECTED : cause + 31;
    return true;
}

void mReportRunTimeErrors() {
    // Boxes dispatch messages while they are open: codes pushed meanwhile are shown too.
    while (!g_codes.empty()) {
        const INT4 code = static_cast<int16_t>(g_codes.back());
        g_codes.pop_back();
        if (ctrlHeld())
            continue;
        INT4 cause = 0, action = 0;
        if (!mGetRunTimeErrorTextIds(code, cause, action)) {
            mAssert("false", "Exception", __LINE__);
            continue;
        }
        const std::string message = "Run-Time Error:\n" + text(cause) + "\n\nACTION:\n" + text(action);
        mMessageBox(message.c_str(), kCaption, host::MB_OK | host::MB_ICONINFORMATION);
    }
    g_count = 0;
}

void mSetCtrlKeyQuery(CtrlKeyQuery query) {
    g_ctrlKey = query;
}
