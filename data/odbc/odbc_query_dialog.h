// The ODBC query dialog ("ODBCQUERYDLG") and its row-condition dialog, and the connection dialog
// that stands in for the driver manager's prompt: lists of the data source's tables and fields
// from which an SQL query is built, checked by executing it once on the open connection, and
// queued as an ODBC command when the user accepts it.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Dialog and control ids.
enum : UINT4 {
    IDC_ODBC_TABLES = 6056,
    IDC_ODBC_AVAILABLE = 6064,
    IDC_ODBC_SELECTED = 6062,
    IDC_ODBC_MOVE = 6057,
    IDC_ODBC_MOVE_ALL = 6058,
    IDC_ODBC_BACK = 6059,
    IDC_ODBC_BACK_ALL = 6060,
    IDC_ODBC_USE_ROWS = 6065,
    IDC_ODBC_HELP = 6066,
    IDC_ODBC_CONDITION = 6004,
    IDC_ODBC_CONDITION_FIELDS = 6001,
    IDC_ODBC_CONDITION_SELECT = 6002,
    IDC_ODBC_CONDITION_HELP = 6021,
    IDC_ODBC_SOURCES = 6101,
    IDC_ODBC_CONNECTION = 6102,
};
// The notification of a drop-down list whose selection changed.
inline constexpr UINT4 kSelectionChanged = 1;

// `name` with every dot-separated part enclosed in `quote` (a quote inside a part doubled); as it
// is when the quote is a blank (the source does not quote identifiers).
std::string mQuoteIdentifier(const std::string& name, const std::string& quote);
// "SELECT " + the fields + " FROM " + the table, each name quoted; "" after message box 6074 or
// 6075 when there is no table or no field.
std::string mBuildSelectText(const std::string& table, const std::vector<std::string>& fields,
                             const std::string& quote);

// Runs the query dialog over the main window: 1 (OK; the command is queued), 0 (Cancel), -1 when
// it could not run.
int mRunODBCQueryDialog(const char* connection);
// Runs the connection dialog: the data sources and a connection string; false when cancelled.
bool mRunODBCConnectionDialog(std::string& connection);
// The row condition the dialog remembers for the program run ("" until one is accepted).
std::string& mODBCRememberedCondition();
