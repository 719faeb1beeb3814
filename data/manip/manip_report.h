// Error reports shared by the data manipulation commands.
#pragma once
#include <string_view>

// Writes "* ERROR * " and the text as a forced error line; when no error-grade message is queued
// yet, queues "Completion of computation impossible." so that the command counts as failed.
void mManipErrorLine(std::string_view text);
// Queues "Completion of computation impossible." unless an error-grade message is queued.
void mManipFailed();

// Makes the argument scanner start after the command word of the statement in the reader's
// buffer (leading blanks and the word's letters skipped), for commands that read their own text.
void mScanAfterCommandWord();
