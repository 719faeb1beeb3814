// The questions about unsaved work when the session is given up: left by STOP, Exit, the main
// window's close box or the end of the system's session, or restarted by RESTART. They are put
// only to a person at the program's windows, while the main window is shown (a print request
// keeps it hidden and closes the program by itself). At the console a message box has nobody to answer
// it and would take its first button, Yes, saving the project unasked at every STOP: there
// nothing is asked and nothing is saved, and the session is given up as before; a RESTART,
// which empties the worksheet, is refused instead while there are unsaved changes.
#pragma once

#include "services/ask_yes_no.h"

// Exit and the close box: offers unsaved work for saving first; false (Cancel) keeps the
// program running. A yes is remembered, so the STOP that Exit queues does not ask again.
bool mConfirmExit();

// The session loop's question (installed as its give-up hook): "STOP" offers the project for
// saving unless Exit has just asked; "Restart" offers the project, then the graphs with unsaved
// changes. True to go on.
bool mConfirmGivingUpSession(const char* title);

// Forgets a yes of Exit that no STOP has used (the engine reset).
void mForgetExitConfirmation();
