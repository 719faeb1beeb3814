// SQLite's extension loading, kept from queries. The SQLite ODBC driver lets the SQL function
// load_extension() load any library into the program; the guard replaces that function, on every
// SQLite connection opened in this process from now on, by one that refuses.
#pragma once

namespace host {

// Installs the guard once (the SQLite library is loaded for it when it is not already, so that
// the driver loaded later uses the same one). False when there is no SQLite library or it
// refuses; nothing else changes then.
bool guardSqliteExtensionLoading();

} // namespace host
