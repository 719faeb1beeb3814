// Yes/no questions answered on the command line. The asking code decides whether a question is
// put, by the tests of services/output_state.h (the "Continue? " prompt in an interactive
// session, the questions about typed data at an interactive terminal); the reply is then read
// from the terminal input unit, the keyboard, even while an exec or macro file supplies the
// commands.
#pragma once
#include "base/types.h"

#include <string_view>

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
// Whether the console's input is written as typed at a terminal, its replies included
// (--replies-in-input): the save questions of RESTART and NEW; PROJECT, which come in the middle
// of the input, are asked there and read their reply line. (Leaving at STOP, where the input
// ends, asks nothing.)
void mSetInputHoldsReplies(bool holds);
bool mInputHoldsReplies();

// Whether a person answers the questions the session itself types and reads a reply line for:
// "Continue? " of output paging, STEP's "More?", YESNO, the data-entry questions. A person does
// at a terminal and in the windows (the default); where the input is a pipe or a file nobody
// does, and each such question takes its documented default without reading an input line (a
// script's next line is a command, never an answer), with a note in the session. The console
// turns it off for piped input unless told that the input holds the replies.
void mSetTypedQuestionsAnswered(bool answered);
bool mAreTypedQuestionsAnswered();

// Notes in the session that a question was not asked because nobody can answer it, and the
// answer it took: "* NOTE * Not asked, since no one can answer here: <question> Answer taken:
// <answer>." Once per question text in a run of the program. The note is queued and shown with
// the command's other messages, or with `atOnce` written at once (where the question would
// have stood among the command's output).
void mNoteUnaskedQuestion(std::string_view question, std::string_view answer, bool atOnce = false);
// Forgets which questions were noted (a new run of the session).
void mForgetUnaskedQuestions();
