#include "app/windows/lucidora.h"

#include "app/windows/context_help.h"
#include "host/help/help_service.h"

namespace {
INT4 g_lastTopic = 0;
} // namespace

void mShowLucidoraTopic(INT4 topic) {
    g_lastTopic = topic;
    // The output guide's page of the topic, or its contents for none.
    mWinHelp(topic > 0 ? static_cast<UINT4>(topic) : 0, topic > 0 ? host::HELP_CONTEXT : host::HELP_CONTENTS,
             "KSX13LU.HLP");
}

INT4 mLastLucidoraTopic() {
    return g_lastTopic;
}

void mResetLucidora() {
    g_lastTopic = 0;
}
