#include "session/session_prefs.h"

namespace {

SessionPrefs g_sessionPrefs;

} // namespace

SessionPrefs& mGetSessionPrefs() {
    return g_sessionPrefs;
}

void mResetSessionPrefs() {
    g_sessionPrefs = SessionPrefs{};
}
