// The one ODBC state of the program and the helpers the ODBC sources share.
#pragma once
#include "base/types.h"
#include "files/odbc/odbc_import.h"
#include "host/odbc/odbc_api.h"

#include <cstddef>
#include <string>
#include <vector>

struct OdbcState {
    void* module = nullptr;
    host::odbc::Api api;
    host::odbc::SqlHandle env = nullptr, dbc = nullptr, stmt = nullptr;
    std::string statement;     // the last executed SQL text
    std::string completed;     // the completed connection string of the connection
    std::vector<INT4> targets; // the COLUMN list (empty: new columns after those in use)
    bool commandMode = true;
    ODBCQueryDialog queryDialog = nullptr;
    ODBCConnectionDialog connectionDialog = nullptr;
};
OdbcState& mODBCState();

// A message box with the program's caption and the information icon.
void mODBCMessageBox(const char* text);
// A text the driver gave (UTF-8, else Windows-1252), at most `length` bytes, as the system's text.
std::string mODBCFromDriver(const char* text, std::size_t length);
// Reports the diagnostic records of the handle that failed with `code` (one of the three given):
// gathered and not shown for a warning; else as session error lines in command mode, in message
// boxes otherwise.
void mODBCReportErrors(INT2 code, void* env, void* dbc, void* stmt);
