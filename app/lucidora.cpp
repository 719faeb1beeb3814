#include "app/lucidora.h"

namespace {
INT4 g_lastTopic = 0;
} // namespace

void mShowLucidoraTopic(INT4 topic) {
    g_lastTopic = topic;
}

INT4 mLastLucidoraTopic() {
    return g_lastTopic;
}

void mResetLucidora() {
    g_lastTopic = 0;
}
