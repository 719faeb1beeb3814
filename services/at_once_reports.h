// What a user's action taken while no command runs reports for the session. A close question's
// save that fails writes its error lines and queues its messages as a command does; left there
// they would wait in the session's pending output and in the queue for the next command's output
// (and never show when no command follows), and the user would see the close stop for no reason.
// While a CmAtOnceReports lives, opened while no command runs, the error lines written for the
// session are kept aside; its end shows them, then the messages queued meanwhile, each in a
// message box, and puts the collector's counts back, so that the next command is not refused for
// them. Other lines (the note of a save that worked) go to the session as before, and messages
// queued before the scope (a dialog's notes for its command) stay for the command. Scopes nest,
// each showing what came while it lived; one opened while a command runs, or where nobody answers
// the program's boxes (mAreWorkQuestionsAnswered), does nothing.
#pragma once
#include "services/ksx_message.h"

#include <string_view>

class CmAtOnceReports {
public:
    CmAtOnceReports();
    ~CmAtOnceReports();
    CmAtOnceReports(const CmAtOnceReports&) = delete;
    CmAtOnceReports& operator=(const CmAtOnceReports&) = delete;

private:
    bool active_ = false;
    KsxMessageMark mark_;
};

// The output line asks at each line for the session: true when `text`, an error line (a forced
// line), was kept aside by an open scope and is not to be written.
bool mKeepAtOnceErrorLine(std::string_view text);
// No scope open and nothing kept (engine reset).
void mResetAtOnceReports();
