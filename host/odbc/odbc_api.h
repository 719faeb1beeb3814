// The ODBC driver manager reached by name while the program runs: the call interface's types
// and the table of the 22 functions the import uses, bound from the driver manager library
// ("libodbc.so.2" unless a test names another). The program never links the library, so it runs
// without it; an import then fails with its message.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host::odbc {

// The call interface's types as the driver manager of a 64-bit Linux system defines them.
using SqlHandle = void*;
using SqlReturn = int16_t;
using SqlSmall = int16_t;
using SqlUSmall = uint16_t;
using SqlInteger = int32_t;
using SqlLen = int64_t;
using SqlULen = uint64_t;
using SqlChar = unsigned char;

// Return codes.
inline constexpr SqlReturn SQL_SUCCESS = 0, SQL_SUCCESS_WITH_INFO = 1, SQL_NO_DATA = 100, SQL_ERROR = -1,
                           SQL_INVALID_HANDLE = -2;
inline constexpr SqlSmall SQL_NTS = -3;
inline constexpr SqlLen SQL_NULL_DATA = -1, SQL_NO_TOTAL = -4;
// SQLFreeStmt options, SQLDataSources directions, SQLDriverConnect completions.
inline constexpr SqlUSmall SQL_CLOSE = 0, SQL_DROP = 1;
inline constexpr SqlUSmall SQL_FETCH_NEXT = 1, SQL_FETCH_FIRST = 2;
inline constexpr SqlUSmall SQL_DRIVER_NOPROMPT = 0;
// C types of bound values.
inline constexpr SqlSmall SQL_C_CHAR = 1, SQL_C_SHORT = 5, SQL_C_DOUBLE = 8, SQL_C_TIMESTAMP = 11;
// SQLGetInfo items.
inline constexpr SqlUSmall SQL_DATA_SOURCE_NAME = 2, SQL_DATABASE_NAME = 16, SQL_DBMS_NAME = 17,
                           SQL_DBMS_VER = 18, SQL_IDENTIFIER_QUOTE_CHAR = 29;

// The timestamp structure of bound date, time and timestamp values.
struct SqlTimestamp {
    int16_t year;
    uint16_t month, day, hour, minute, second;
    uint32_t fraction; // billionths of a second
};
static_assert(sizeof(SqlTimestamp) == 16);

// The bound functions, in the order they are looked up.
struct Api {
    SqlReturn (*SQLAllocEnv)(SqlHandle* env) = nullptr;
    SqlReturn (*SQLError)(SqlHandle env, SqlHandle dbc, SqlHandle stmt, SqlChar* state, SqlInteger* native,
                          SqlChar* text, SqlSmall textMax, SqlSmall* textLength) = nullptr;
    SqlReturn (*SQLFreeStmt)(SqlHandle stmt, SqlUSmall option) = nullptr;
    SqlReturn (*SQLFreeConnect)(SqlHandle dbc) = nullptr;
    SqlReturn (*SQLFreeEnv)(SqlHandle env) = nullptr;
    SqlReturn (*SQLFetch)(SqlHandle stmt) = nullptr;
    SqlReturn (*SQLDisconnect)(SqlHandle dbc) = nullptr;
    SqlReturn (*SQLColumns)(SqlHandle stmt, SqlChar* catalog, SqlSmall catalogLength, SqlChar* schema,
                            SqlSmall schemaLength, SqlChar* table, SqlSmall tableLength, SqlChar* column,
                            SqlSmall columnLength) = nullptr;
    SqlReturn (*SQLAllocStmt)(SqlHandle dbc, SqlHandle* stmt) = nullptr;
    SqlReturn (*SQLAllocConnect)(SqlHandle env, SqlHandle* dbc) = nullptr;
    SqlReturn (*SQLDriverConnect)(SqlHandle dbc, void* window, SqlChar* in, SqlSmall inLength, SqlChar* out,
                                  SqlSmall outMax, SqlSmall* outLength, SqlUSmall completion) = nullptr;
    SqlReturn (*SQLGetData)(SqlHandle stmt, SqlUSmall column, SqlSmall type, void* value, SqlLen valueMax,
                            SqlLen* indicator) = nullptr;
    SqlReturn (*SQLBindCol)(SqlHandle stmt, SqlUSmall column, SqlSmall type, void* value, SqlLen valueMax,
                            SqlLen* indicator) = nullptr;
    SqlReturn (*SQLExecDirect)(SqlHandle stmt, SqlChar* text, SqlInteger length) = nullptr;
    SqlReturn (*SQLNumResultCols)(SqlHandle stmt, SqlSmall* count) = nullptr;
    SqlReturn (*SQLGetInfo)(SqlHandle dbc, SqlUSmall item, void* value, SqlSmall valueMax,
                            SqlSmall* length) = nullptr;
    SqlReturn (*SQLDescribeCol)(SqlHandle stmt, SqlUSmall column, SqlChar* name, SqlSmall nameMax,
                                SqlSmall* nameLength, SqlSmall* type, SqlULen* size, SqlSmall* decimals,
                                SqlSmall* nullable) = nullptr;
    SqlReturn (*SQLTables)(SqlHandle stmt, SqlChar* catalog, SqlSmall catalogLength, SqlChar* schema,
                           SqlSmall schemaLength, SqlChar* table, SqlSmall tableLength, SqlChar* type,
                           SqlSmall typeLength) = nullptr;
    SqlReturn (*SQLConnect)(SqlHandle dbc, SqlChar* source, SqlSmall sourceLength, SqlChar* user,
                            SqlSmall userLength, SqlChar* password, SqlSmall passwordLength) = nullptr;
    SqlReturn (*SQLDataSources)(SqlHandle env, SqlUSmall direction, SqlChar* name, SqlSmall nameMax,
                                SqlSmall* nameLength, SqlChar* description, SqlSmall descriptionMax,
                                SqlSmall* descriptionLength) = nullptr;
    SqlReturn (*SQLNativeSql)(SqlHandle dbc, SqlChar* in, SqlInteger inLength, SqlChar* out,
                              SqlInteger outMax, SqlInteger* outLength) = nullptr;
    SqlReturn (*SQLGetTypeInfo)(SqlHandle stmt, SqlSmall type) = nullptr;
    // Looked up but not required: the drivers registered with the driver manager (odbcinst), by
    // which a connection string's driver is checked. Null when the library lacks it.
    SqlReturn (*SQLDrivers)(SqlHandle env, SqlUSmall direction, SqlChar* description, SqlSmall descriptionMax,
                            SqlSmall* descriptionLength, SqlChar* attributes, SqlSmall attributesMax,
                            SqlSmall* attributesLength) = nullptr;
};
inline constexpr int kApiEntryCount = 22;

// Why binding failed.
enum class BindResult { bound, noLibrary, missingEntry };

// Loads the driver manager library (once: it stays loaded for the rest of the process, see
// odbc_api.cpp) and looks up every entry point, stopping at the first that is missing. On
// success `module` holds the library (give it back with unloadLibrary); on failure `api` is
// empty.
BindResult bindLibrary(Api& api, void*& module);
void unloadLibrary(Api& api, void*& module);

// The settings of the data source `name` as the driver manager and its driver read them from
// the data source's entry (the user's and the system's odbc.ini, through the installer
// library): each key with its value. Empty when the installer library or the entry is missing.
std::vector<std::pair<std::string, std::string>> sourceEntry(const std::string& name);

// The file name of the driver manager library (tests name a missing one).
std::string libraryName();
void setLibraryName(const std::string& name); // "" restores the default

} // namespace host::odbc
