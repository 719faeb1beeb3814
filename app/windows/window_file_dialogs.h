// The file and print dialogs of a session with windows: the window model's open and save dialogs
// and the print dialog are shown by the front end as the window system's own dialogs.
#pragma once
#include "host/front/front_end.h"

// Installs the front end's dialogs as the answer to every file and print dialog; null removes
// them (the dialogs are cancelled again, and printing without asking writes a PDF file).
void mSetWindowFileDialogs(host::front::WindowFrontEnd* frontEnd);
