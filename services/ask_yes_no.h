// Yes/no questions answered on the command line. The asking code decides whether a question is
// put, by the tests of services/output_state.h (the "Continue? " prompt in an interactive
// session, the questions about typed data at an interactive terminal); the reply is then read
// from the terminal input unit, the keyboard, even while an exec or macro file supplies the
// commands.
#pragma once
#include "base/types.h"

// Reads one reply line and classifies it by its first non-blank character: Y or y 1, N or n 0,
// ?, H or h -2 (help), any other -3, an empty reply (or no input left) -1. With `echo` 1 the
// reply is written into the session.
void mAskYesNo(INT4& reply, const INT4& echo);

// Whether a person at the program's windows answers the questions about unsaved work (set while
// the window front end runs; tests set it to play that person). At the console, and by default,
// nobody does: a message box there would take its first button, so nothing is asked and nothing
// is saved or dropped unasked.
void mSetWorkQuestionsAnswered(bool answered);
bool mAreWorkQuestionsAnswered();
