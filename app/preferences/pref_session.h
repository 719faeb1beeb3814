// The "Session Window" preference page: output overflow, the command language, the submission
// keys, the three session fonts, the prompt colour and read-only output. The in-effect record is
// the session's own (session/session_prefs.h); this page keeps its edit copy.
#pragma once
#include "app/preferences/preference_pages.h"
#include "session/session_prefs.h"

bool mSessionPrefCallback(PREFMSG message, ZHANDLE store, void* request);

SessionPrefs& mSessionPrefsEdit();
// Copies the in-effect record for the session window's own use.
void mGetSessionPrefs(SessionPrefs& out);
// When the edit copy's save-fonts flag is set, copies the session window's current fonts into it.
void mCaptureSessionFonts();
// Writes the record: the session window's current fonts and prompt colour stand for the
// record's own.
bool mSaveSessionPrefs(ZHANDLE store, const SessionPrefs& prefs);
// Makes the record the session window's settings; the command-language switch only when the
// record was chosen in the page's dialog.
void mPushSessionPrefs(const SessionPrefs& prefs, bool chosenInDialog);

void mResetSessionPrefPage(); // tests
