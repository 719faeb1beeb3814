// Importing the result set of an SQL query from an ODBC data source into worksheet columns. One
// ODBC state for the program: the driver manager bound by name for each import
// (host/odbc/odbc_api.h), the environment, the connection and the one statement of the query,
// the target columns of the command, and the command-mode flag that says where errors go (the
// session while a command runs the import, message boxes while the query dialog drives it).
//
// Two roads lead here: the ODBC command (Connect, SQLString, COLUMN) and the File menu, which
// connects through the connection dialog, runs the query dialog (both of the data layer,
// reached through hooks) and fetches at once; the dialog then queues the ODBC command, which
// finds command mode off and only reports the data source and releases the connection.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <string>
#include <utility>
#include <vector>

// ---- the state and the connection ----
// Empties every handle and the target list, binds the library and allocates the environment.
bool mODBCInitialize();
// Connects to the data source named by `connection` (case ignored) with an empty user name and
// password, or else uses it as a connection string without prompting; allocates the statement.
bool mODBCConnect(const char* connection);
// The connection dialog in place of the driver manager's prompt: the chosen source or connection
// string is connected by text; `completed` gets the connection string the driver completed (or
// the text chosen). False without a message when the dialog was cancelled.
bool mODBCConnectPrompt(std::string& completed);
// The completed connection string of the last connection.
const std::string& mODBCCompletedConnection();
// The data sources the driver manager knows: name and description (an environment must exist).
std::vector<std::pair<std::string, std::string>> mODBCDataSources();

// ---- statements and listings ----
// Executes the text on the statement as it stands; the statement, or null after the error report.
void* mODBCExecute(const char* sql);
void mODBCCloseStatement();
// Adds one entry per table (qualifier.owner.name, the empty parts left out) to list `id`.
bool mODBCListTables(host::WindowId dialog, UINT4 id);
// Adds one entry per column of `table` to list `id`; with types, each entry starts with "T " for
// text, "D " for date and time and two blanks for numbers.
bool mODBCListColumns(host::WindowId dialog, UINT4 id, const char* table, bool withType);
// The quote that encloses identifiers in the data source's SQL; " " when it has none.
std::string mODBCGetIdentifierQuote();

// ---- fetching ----
bool mODBCFetchIntoWorksheet();
void mODBCReportDataSource();
void mODBCRelease();
void mODBCFinish();
void mODBCSetCommandMode(bool on);
bool mODBCGetCommandMode();
// The flag when it is on; when it is off, sets it on and gives false.
bool mODBCEnterCommandMode();
// Whether the query dialog has imported data whose queued command has not yet finished.
bool mODBCConnectionHeld();

// ---- the two roads ----
bool mODBCImportFromMenu();
void mODBCImportCommand(const char* connection, const char* sql, const INT4* columns, INT4 count,
                        bool& success);
// The query dialog (run with the connection string) and the connection dialog, which the data
// layer installs. The query dialog gives 1 for OK, 0 for Cancel, -1 when it could not run; the
// connection dialog gives false when cancelled.
using ODBCQueryDialog = int (*)(const char* connection);
using ODBCConnectionDialog = bool (*)(std::string& connection);
void mSetODBCDialogs(ODBCQueryDialog query, ODBCConnectionDialog connection);
bool mODBCRunQueryDialog(const char* connection);

// The ODBC command's reader and executor (registered with the file commands).
void mParseODBC();
void mExecODBC();
