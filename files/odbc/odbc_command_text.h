// The session text of an ODBC command that a dialog queues: ODBC; then the Connect and
// SQLString subcommand lines. Texts are quoted so that nothing in them can end the quoted text
// or begin a new line of the command, long texts are continued on further lines, and the
// password of a connection string is masked, so that it never reaches the session, the history,
// the journal or a saved project.
#pragma once

#include <string>
#include <vector>

// The connection string with the value of every PWD or PASSWORD attribute replaced by asterisks.
std::string mMaskConnectionPassword(const std::string& connection);
// `text` as it stands inside a command's double quotes: each double quote doubled, line breaks
// and other control characters made blanks.
std::string mQuoteCommandText(const std::string& text);
// The lines (each with two blanks in front and a line feed at the end) of subcommand `name` with
// `text`, ended by ";" or, for the last subcommand, ".".
std::vector<std::string> mSubcommandTextLines(const std::string& name, const std::string& text, bool last);
// The whole command: "ODBC;\n", Connect (password masked) and SQLString.
std::vector<std::string> mODBCCommandLines(const std::string& connection, const std::string& sql);
// Queues the command's lines to be run and sets the busy flag.
void mQueueODBCCommand(const std::string& connection, const std::string& sql);
