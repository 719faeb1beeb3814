#include "app/startup/app_object_fp.h"

#include "app/preferences/pref_general.h"
#include "base/assert.h"
#include "host/resource/strings.h"
#include "host/sys/fp_signal.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"

namespace {

std::string fpErrorText(UINT4 id) {
    std::string s;
    host::loadString(id, s);
    return s;
}

void onSignal(int subCode) {
    mOnFloatingPointError(subCode);
    // The handler stays installed for the next signal.
}

} // namespace

std::string mFloatingPointErrorText(INT4 subCode) {
    UINT4 id = 850;
    if (subCode >= 129 && subCode <= 136)
        id = 840 + static_cast<UINT4>(subCode - 129);
    else if (subCode == 138 || subCode == 139)
        id = 848 + static_cast<UINT4>(subCode - 138);
    std::string message = fpErrorText(STR_FP_ERROR);
    if (const std::size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, fpErrorText(id));
    return message;
}

void mOnFloatingPointError(INT4 subCode) {
    host::sys::resetFloatingPointUnit();
    if (!mIsFloatTrapOn(subCode))
        return;
    if (mGetMoreNumericalErrorInfo() && mGetFloatingPointError() == 0)
        mMessageBox(mFloatingPointErrorText(subCode).c_str(), fpErrorText(9998).c_str(), host::MB_OK);
    mSetFloatingPointError(subCode);
}

bool mInstallFloatingPointHandler() {
    host::sys::resetFloatingPointUnit();
    const bool installed = host::sys::installFloatingPointHandler(onSignal);
    mSetFloatingPointError(0);
    if (!installed)
        mWriteMessageArgs(g_MessageCollector, MSG_FP_HANDLER_FAILED, MSG_TO_BOX, PLAIN_MSG, {});
    return installed;
}

void mRemoveFloatingPointHandler() {
    host::sys::removeFloatingPointHandler();
}
